/*
 * Registers, once per process, a Qt font substitution for each Windows face the program names, so
 * that Qt resolves that face to an installed Liberation face instead. A function-local static set
 * by a lambda makes every call after the first return without doing the work again.
 */
#include "runtime/reports/font_faces.h"

#include <QFont>

namespace kodavi {

void InstallFaceSubstitutions() {
    // The language runs this initialiser only on the first call, even when several threads make
    // that call at the same time.
    static const bool installed = [] {
        struct Face {
            const char* asked;
            const char* used;
        };
        static constexpr Face kFaces[] = {
            {"MS Sans Serif", "Liberation Sans"}, {"MS Reference Sans Serif", "Liberation Sans"},
            {"Verdana", "Liberation Sans"},
            {"Arial", "Liberation Sans"},         {"Arial TUR", "Liberation Sans"},
            {"Courier New", "Liberation Mono"},   {"Consolas", "Liberation Mono"},
            {"Times New Roman", "Liberation Serif"},
        };
        for (const Face& f : kFaces) {
            // Only the stand-in: Qt's own fallbacks after it would hide a
            // missing face behind another one.
            QFont::removeSubstitutions(QString::fromLatin1(f.asked));
            QFont::insertSubstitution(QString::fromLatin1(f.asked), QString::fromLatin1(f.used));
        }
        return true;
    }();
    (void)installed;
}

}  // namespace kodavi
