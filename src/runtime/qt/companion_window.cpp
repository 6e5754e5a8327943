/*
 * Ends a companion program. ReportOutcome prints the outcome's message, then starts a QApplication
 * only if the outcome asks for a window and CanShowWindows finds a display that is not Qt's
 * offscreen or minimal platform. In that case it blocks on the window from MakeOutcomeWindow until
 * the user closes it. It returns the outcome's exit code either way.
 */
#include "runtime/qt/companion_window.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdlib>
#include <iostream>
#include <string>

#include "runtime/qt/qt_translations.h"

namespace kodavi::companion {

namespace {

// True only when the variable exists and is non-empty, so an empty DISPLAY counts as no display.
bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

std::unique_ptr<QMessageBox> MakeOutcomeWindow(const Outcome& outcome) {
    auto box = std::make_unique<QMessageBox>();
    box->setObjectName("CompanionOutcome");
    box->setWindowTitle(QStringLiteral("Kodavi"));
    box->setIcon(outcome.Succeeded() ? QMessageBox::Information : QMessageBox::Warning);
    box->setText(QString::fromStdString(outcome.message));
    box->setStandardButtons(QMessageBox::Ok);
    return box;
}

bool CanShowWindows() {
    if (Set("QT_QPA_PLATFORM")) {
        const std::string platform = std::getenv("QT_QPA_PLATFORM");
        return platform.rfind("offscreen", 0) != 0 && platform.rfind("minimal", 0) != 0;
    }
    return Set("DISPLAY") || Set("WAYLAND_DISPLAY");
}

int ReportOutcome(const Outcome& outcome, int& argc, char** argv) {
    (outcome.Succeeded() ? std::cout : std::cerr) << outcome.message << std::endl;
    if (outcome.ShowsWindow() && CanShowWindows()) {
        QApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Kodavi"));
        InstallQtSpanish();
        MakeOutcomeWindow(outcome)->exec();
    }
    return outcome.ExitCode();
}

}  // namespace kodavi::companion
