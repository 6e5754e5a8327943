#include "runtime/shell/screen_menus.h"

#include "runtime/shell/app_menu.h"
#include "runtime/shell/default_menu.h"
#include "runtime/system/current_login.h"
#include "runtime/shell/main_window.h"
#include "runtime/menus/menu_bar_model.h"
#include "runtime/menus/tool_bar_model.h"

namespace kodavi {

namespace {

// The screen's own entries go under the "Vn_actions" popup, after the fixed
// entries, when the installed menu has that popup.
void AddOwnEntries(MenuBarModel& mbr, const Screen& screen) {
    const int actions = mbr.GetLevel("Vn_actions");
    if (actions <= 0) return;
    int index = mbr.ItemTotal();
    for (const std::string& entry : screen.OwnMenuEntries())
        mbr.AddMnu(actions, ++index, entry, entry, false, true, true, false, false);
}

void Contribute(Screen& screen, bool activation) {
    MenuBarModel& mbr = AppMenuBar();
    MainWindow* main = CurrentMainWindow();
    MenuBarTarget* menuTarget = main ? main->MenuTarget() : nullptr;
    ToolBarTarget* toolTarget = main ? main->ToolTarget() : nullptr;
    const int reserved = screen.ReservedMenuEntries();

    mbr.SaveStatus(mbr.CurrentForm);
    const MenuStyle style = screen.Menu();
    if (style == MenuStyle::None) {
        // Dialogs keep the menu of the screen beneath them and do not take
        // its commands over.
        mbr.ClearOptions();
        AddOwnEntries(mbr, screen);
        mbr.CurrentForm = screen.Name();
        mbr.SetUserForm(&screen);
        return;
    }

    if (main) main->SetMenuVisible(true);
    if (style == MenuStyle::Default) {
        default_menu::BuildMenu(mbr, menuTarget, reserved);
    } else {
        app_menu::BuildMenu(mbr, menuTarget, reserved);
    }
    mbr.ClearOptions();
    AddOwnEntries(mbr, screen);
    mbr.CurrentForm = screen.Name();
    mbr.SetEventsForm(&screen);
    mbr.SetUserForm(&screen);
    if (activation) mbr.LoadStatus(screen.Name());
    if (style == MenuStyle::Default) {
        default_menu::BuildToolBar(AppToolBar(), toolTarget);
    } else {
        app_menu::BuildToolBar(AppToolBar(), toolTarget);
    }
}

}  // namespace

void RemoveMenus(const std::string& screenName) {
    MenuBarModel& mbr = AppMenuBar();
    mbr.SaveStatus(mbr.CurrentForm);
    if (!InstalledMenu().empty()) {
        mbr.ClearMenu(false);
        InstalledMenu().clear();
    }
    if (!InstalledToolbar().empty()) {
        AppToolBar().ClearToolBar();
        InstalledToolbar().clear();
    }
    if (MainWindow* main = CurrentMainWindow()) {
        main->SetMenuVisible(false);
        main->SetToolbarVisible(false);
    }
    mbr.CurrentForm = screenName;
}

bool RemovesMenus(const Screen& screen) {
    return screen.Name() == kLoginScreen || screen.Name() == kHolderUserScreen;
}

void ScreenMenuEvent(Screen& screen, ScreenEvent event) {
    if (event != ScreenEvent::Loaded && event != ScreenEvent::Activated) return;
    // Until someone has logged in, no screen brings the menus back: the
    // welcome, the holder-user registration and the start-up import run
    // before the credentials are asked for.
    if (RemovesMenus(screen) || !CurrentLogin::LoggedIn()) {
        RemoveMenus(screen.Name());
        return;
    }
    Contribute(screen, event == ScreenEvent::Activated);
}

}  // namespace kodavi
