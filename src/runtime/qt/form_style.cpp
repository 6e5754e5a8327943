#include "runtime/qt/form_style.h"

#include <QApplication>
#include <QStyleFactory>

#include "runtime/reports/font_faces.h"

namespace kodavi {

void InstallFormStyle() {
    InstallFaceSubstitutions();
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
    // The main window, title bars and messages in a face named outright: the
    // desktop's generic "Sans Serif" is whatever face the system prefers.
    QFont chrome(QStringLiteral("Liberation Sans"));
    chrome.setPointSizeF(9);
    chrome.setStyleHint(QFont::SansSerif);
    QApplication::setFont(chrome);
}

QFont FormFont() {
    QFont f(kFormFace);
    f.setPointSizeF(kFormPointSize);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

}  // namespace kodavi
