#pragma once
// The one look of the program's windows, the same off screen and on a
// desktop: the Fusion style whatever the desktop's own, and the forms'
// faces resolved to their installed stand-ins (runtime/reports/font_faces.h).
// Called once, right after the QApplication is made.
#include <QFont>

namespace kodavi {

void InstallFormStyle();

// The font of a screen's form: the face and size the forms are designed for.
QFont FormFont();

}  // namespace kodavi
