// BVNM_MOD — the default menu
#pragma once
// The default menu "VNDefMenu" of the few screens with the standard menu, its
// toolbar, and the standard commands: identifiers whose first two letters are
// "VN" in any case.
#include <string>

#include "runtime/menus/menu_bar_model.h"
#include "runtime/menus/tool_bar_model.h"

namespace kodavi::default_menu {

inline constexpr const char* kName = "VNDefMenu";
inline constexpr int kFixedEntries = 32;

void BuildMenu(MenuBarModel& mbr, MenuBarTarget* target, int reserved);
void BuildToolBar(ToolBarModel& tb, ToolBarTarget* tbar);

// Carries out a standard command on the main window and the active screen.
void DoStandardCommand(const std::string& id);

// The key handler of the login window and the default-menu screens: nothing.
inline void HandleKey(int /*keyCode*/, int /*shift*/) {}

}  // namespace kodavi::default_menu
