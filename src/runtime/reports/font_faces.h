#pragma once
// The faces the forms and documents name (Windows faces) and the installed
// faces that stand in for them. Liberation Mono, Serif and Sans have the
// widths of Courier New, Times New Roman and Arial letter for letter, so a
// text laid out for those takes the same room here. MS Sans Serif and
// Verdana have no twin of the same widths: Liberation Sans, narrower than
// the system's default sans face, takes their place, and the forms are
// measured in it.
#include <QString>

namespace kodavi {

// Makes Qt resolve every face the program names to its stand-in
// (QFont::insertSubstitution), once; later calls do nothing.
void InstallFaceSubstitutions();

// The face, size and style the screens' forms are designed for.
inline const QString kFormFace = QStringLiteral("MS Sans Serif");
inline constexpr double kFormPointSize = 8;

}  // namespace kodavi
