#pragma once

namespace kodavi {

// Registers the screens of the persons, currencies and code tables, so that
// menus and panels open them by name.
void RegisterRegistriesScreens();

}  // namespace kodavi
