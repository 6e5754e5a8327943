#pragma once

namespace kodavi {

// Registers the screens of the declarations' export and maintenance that the
// menus and other screens open by name (WEXPORTAR, WESTADOS, WBORRATEMP,
// WRESET), and the menu's agent deletion.
void RegisterExportScreens();

}  // namespace kodavi
