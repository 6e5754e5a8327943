#include "runtime/qt/form_style.h"

#include <QApplication>
#include <QStyleFactory>

#include "runtime/reports/font_faces.h"

namespace kodavi {

void InstallFormStyle() {
    InstallFaceSubstitutions();
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
}

QFont FormFont() {
    QFont f(kFormFace);
    f.setPointSizeF(kFormPointSize);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

}  // namespace kodavi
