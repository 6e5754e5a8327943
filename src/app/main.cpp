// Kodavi: start-up of the desktop program.
#include <QApplication>
#include <QEventLoop>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "agents/admin_password_change.h"
#include "agents/exit_routine.h"
#include "agents/active_agent_id.h"
#include "agents/login_window.h"
#include "app/screen_registrations.h"
#include "parameters/version_record.h"
#include "runtime/shell/app_menu.h"
#include "runtime/database/error_translation.h"
#include "runtime/database/program_state.h"
#include "runtime/qt/report_prompt_dialog.h"
#include "runtime/qt/form_style.h"
#include "runtime/qt/main_form.h"
#include "runtime/qt/qt_translations.h"
#include "runtime/qt/report_viewer.h"
#include "runtime/qt/subfile_view.h"
#include "runtime/qt/window_placement.h"
#include "runtime/screens/screen_registry.h"
#include "runtime/shell/program_start.h"
#include "runtime/shell/screen_dispatch.h"
#include "runtime/values/field_text.h"
#include "runtime/screens/about_windows.h"

namespace {

// Wires the services the runtime's menus and windows take from the other
// parts of the program.
void WireServices() {
    using namespace kodavi;
    app_menu::Hooks().exitRoutine = [](Database& db) { exit_routine::Execute(db); };
    app_menu::Hooks().currentUser = [](Database& db, Money& agent) {
        active_agent_id::Execute(db, agent);
    };
    SetVersionSource([](std::string& version, std::string& parmDate) {
        if (auto& db = Program().database) version_record::Execute(*db, version, parmDate);
    });
    // Waits (the final wait of the program end, a row locked by another
    // program) keep the windows responsive.
    auto responsiveWait = [](int milliseconds) {
        QEventLoop loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec();
    };
    field_text::SetSleepHandler(responsiveWait);
    lock_wait::SetLockWaitHook([responsiveWait](std::chrono::milliseconds wait) {
        responsiveWait(static_cast<int>(wait.count()));
    });
}

// One line of standard input; from a terminal it is read without echo.
bool ReadSecretLine(const char* prompt, std::string& line) {
    const bool terminal = isatty(STDIN_FILENO) != 0;
    termios saved{};
    if (terminal) {
        std::cerr << prompt << std::flush;
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    const bool read = static_cast<bool>(std::getline(std::cin, line));
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::cerr << '\n';
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return read;
}

// kodavi --clave-administrador: sets the administrator's password (settings
// and database) without opening a window.
int ChangeAdministratorPassword() {
    using namespace kodavi;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) std::filesystem::current_path(exe.parent_path(), ec);
    LoadProgramSettings();
    std::string first, second;
    if (!ReadSecretLine("Nueva contraseña del administrador: ", first) ||
        !ReadSecretLine("Repita la contraseña: ", second)) {
        std::cerr << "No se leyeron las dos contraseñas. No se cambió nada.\n";
        return 1;
    }
    const auto outcome = admin_password_change::Change(first, second);
    (outcome.changed ? std::cout : std::cerr) << outcome.message << '\n';
    return outcome.changed ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kodavi;
    if (argc == 2 && std::strcmp(argv[1], "--clave-administrador") == 0)
        return ChangeAdministratorPassword();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kodavi"));
    InstallFormStyle();
    // The standard dialogs, choosers and context menus speak Spanish too.
    InstallQtSpanish();

    // A picture of the main window for the documentation: --screenshot FILE.
    QString screenshot;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--screenshot") == 0) screenshot = QString::fromLocal8Bit(argv[i + 1]);

    // The program folder is the current folder from here on.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    LoadProgramSettings();

    screen_dispatch::InstallShellHooks();
    WireServices();
    RegisterProgramScreens();

    MainForm mainForm;  // installs the screen host: messages have a parent from here on
    InstallQtReportOutput();
    InstallAskDia2();
    InstallGridWidgets();

    // A database or data folder this user cannot write is said at once,
    // before the lock is made there: its first write would fail late.
    if (!program_start::DatabaseCanBeWritten()) return 1;
    // One copy per data folder: a copy that cannot take the lock never opens
    // the database.
    if (!LoginWindow::TakeProgramLock()) return 1;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    program_start::RemoveLeftovers();
    // A damaged database is refused before anything is written to it.
    if (!program_start::DatabaseIsSound()) {
        QApplication::restoreOverrideCursor();
        return 1;
    }
    if (!OpenProgramDatabase()) {
        // The path and the reason have been shown; nothing can work without it.
        QApplication::restoreOverrideCursor();
        return 1;
    }

    // The size the window returns to when it is no longer maximised (and
    // keeps without a window manager): most of the screen, centred, its
    // whole frame on the screen.
    if (QScreen* screen = mainForm.screen()) {
        const QRect available = screen->availableGeometry();
        FitOnScreen(&mainForm, QSize(available.width() * 9 / 10, available.height() * 9 / 10));
    }
    mainForm.showMaximized();
    QApplication::processEvents();

    if (!screenshot.isEmpty()) {
        QTimer::singleShot(1500, &mainForm, [&mainForm, screenshot] {
            mainForm.grab().save(screenshot);
            screen_dispatch::EndAtOnce();
        });
    }

    // The count stays above zero while the login window loads; the login
    // window counts itself while it is open.
    int16_t delta = +1;
    screen_dispatch::AddObjectRef(delta);
    OpenScreen("UKODAVI");
    QApplication::restoreOverrideCursor();
    delta = -1;
    screen_dispatch::AddObjectRef(delta);

    return app.exec();
}
