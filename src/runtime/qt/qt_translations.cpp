/*
 * Loads Qt's Spanish catalogue from Qt's installed translations folder and installs it into the
 * running application, parented to the application object.
 */
#include "runtime/qt/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kodavi {

QTranslator* InstallQtSpanish() {
    auto* app = QCoreApplication::instance();
    if (!app) return nullptr;
    auto* translator = new QTranslator(app);
    if (!translator->load(QStringLiteral("qtbase_es"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        // A failed load or install leaves the translator unused, so it is freed here.
        delete translator;
        return nullptr;
    }
    return translator;
}

}  // namespace kodavi
