#pragma once
// What a screen does with the menu bar and the toolbar when it is loaded and
// each time it is activated: the state of the screen it takes over from is
// saved, its menu is installed (the application menu, the default menu, or
// none for dialogs), its own entries are added where the menu has a
// "Vn_actions" popup, it becomes the current screen of the menu bar, its
// saved state comes back (on activation) and the toolbar is installed. The
// login window removes the menu bar and the toolbar instead, and so does
// every screen shown before a login has succeeded.
#include <string>

#include "runtime/screens/screen.h"

namespace kodavi {

void ScreenMenuEvent(Screen& screen, ScreenEvent event);

// Removes the installed menu bar and toolbar and hides both; `screenName`
// becomes the current screen of the menu bar.
void RemoveMenus(const std::string& screenName);

// The screens that remove the menus when they are shown and activated: the
// login window and the holder-user registration. Their keys reach no
// application shortcut either.
inline constexpr const char* kLoginScreen = "UKODAVI";
inline constexpr const char* kHolderUserScreen = "WINSUSUARIO";
bool RemovesMenus(const Screen& screen);

}  // namespace kodavi
