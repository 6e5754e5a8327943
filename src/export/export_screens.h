#pragma once
namespace kodavi {
// Registers the screens of the declarations' export and maintenance that the
// menus open by name, and the menu's agent deletion.
void RegisterExportScreens();
}  // namespace kodavi
