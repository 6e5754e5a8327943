#pragma once
// Qt's own texts (the buttons of the standard dialogs, the file and folder
// choosers, the print preview, the context menu of a text box) in Spanish,
// from the translations installed with Qt.
class QTranslator;

namespace kodavi {

// Installs Qt's Spanish translation into the running application. Returns
// the translator (owned by the application), or nullptr when the
// translation is not installed: Qt's texts then stay as they are.
QTranslator* InstallQtSpanish();

}  // namespace kodavi
