#include "runtime/shell/screen_dispatch.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>

#include "runtime/shell/app_menu.h"
#include "runtime/shell/default_menu.h"
#include "runtime/system/current_login.h"
#include "runtime/shell/main_window.h"
#include "runtime/database/program_state.h"
#include "runtime/screens/screen.h"
#include "runtime/screens/screen_host.h"
#include "runtime/shell/screen_menus.h"
#include "runtime/menus/menu_bar_model.h"
#include "runtime/reports/report_bridge.h"

namespace kodavi::screen_dispatch {

namespace {

void DefaultEnder(int code) {
    std::fflush(nullptr);
    std::_Exit(code);
}

ProcessEnder& Ender() {
    static ProcessEnder ender = DefaultEnder;
    return ender;
}

}  // namespace

ProcessEnder SetProcessEnder(ProcessEnder ender) {
    ProcessEnder previous = Ender();
    Ender() = ender ? std::move(ender) : ProcessEnder(DefaultEnder);
    return previous;
}

void EndProcess(int code) { Ender()(code); }

bool OpenScreensAgreeToEnd() {
    ScreenHost* host = CurrentScreenHost();
    if (!host) return true;
    // The newest window first: the one the user is looking at.
    const std::vector<Screen*> open = host->OpenScreens();
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        Screen* screen = *it;
        if (!screen->Loaded() || screen->DoneEvent) continue;
        if (!screen->MayClose(UnloadMode::MainWindowClosing)) return false;
    }
    return true;
}

void EndAtOnce() {
    CloseProgramDatabases();
    EndProcess(0);
}

void AddObjectRef(int16_t& delta) {
    ProgramState& p = Program();
    p.ObjectCount = static_cast<int16_t>(p.ObjectCount + delta);
    if (p.ObjectCount != 0) return;
    CloseProgramDatabases();
    CloseAllForms();
    EndProcess(0);
}

void CloseAllForms() {
    MainWindow* main = CurrentMainWindow();
    if (main) main->HideAllWindows();
    // At least one step, so that pending window messages are handled; then
    // as long as the report viewer is still open.
    do {
        if (main) {
            main->WaitForEvents(800);
        } else {
            ProcessPendingEvents();
        }
    } while (ReportBridge::Instance().IsAlive() > 0);
}

int ToolbarDockSide(float x, float y, float width, float height) {
    if (y < 2000) return 1;
    if (y + 2000 > height) return 2;
    if (x < 2000) return 3;
    if (x + 2000 > width) return 4;
    return 0;
}

void RouteCommand(const std::string& id) {
    // No menu or toolbar is installed before a login; a command that still
    // arrives then (a late click, a shortcut) is dropped.
    if (!CurrentLogin::LoggedIn()) return;
    try {
        if (id.size() >= 2 && std::toupper(static_cast<unsigned char>(id[0])) == 'V' &&
            std::toupper(static_cast<unsigned char>(id[1])) == 'N') {
            default_menu::DoStandardCommand(id);
            return;
        }
        ScreenHost* host = CurrentScreenHost();
        Screen* active = host ? host->ActiveScreen() : nullptr;
        if (!active) return;  // no screen to receive it: dropped
        active->UserMenu(id);
    } catch (const std::exception& e) {
        std::cerr << "Kodavi: la orden " << id << " no se pudo completar: " << e.what() << '\n';
    }
}

void MenuClick(int element) { RouteCommand(AppMenuBar().VNMnuId(element)); }

void ToolbarClick(const std::string& key) { RouteCommand(key); }

void InstallShellHooks() {
    ShellHooks& hooks = Shell();
    hooks.addObjectRef = [](int delta) {
        int16_t d = static_cast<int16_t>(delta);
        AddObjectRef(d);
    };
    hooks.screenEvent = [](Screen& screen, ScreenEvent event) { ScreenMenuEvent(screen, event); };
    hooks.dispatchMenu = [](Screen&, const std::string& id) { app_menu::DispatchMenu(id); };
    // The default-menu screens and the screens that remove the menus use the
    // default key handler (no shortcut); every other screen, also one that
    // installs no menu of its own, keeps the application's shortcuts.
    hooks.appKey = [](Screen& screen, int keyCode, int shift) {
        if (screen.Menu() == MenuStyle::Default || RemovesMenus(screen)) {
            default_menu::HandleKey(keyCode, shift);
        } else {
            app_menu::HandleKey(screen, keyCode, shift);
        }
    };
}

}  // namespace kodavi::screen_dispatch
