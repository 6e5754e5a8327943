#pragma once

namespace kodavi {

// Registers the screens of the declarations that menus and other subsystems
// open by name.
void RegisterDeedsScreens();

}  // namespace kodavi
