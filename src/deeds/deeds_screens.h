#pragma once

namespace kodavi {

// Registers the screens of the declarations that menus and other subsystems
// open by name: the deed panel DeedPanel (args: the declaration's key as
// an amount and the mode text "A", "M" or "V"; both come back) and the
// declarations administrator DeclarationsAdministrator (args: the agent; the agent
// in force comes back).
void RegisterDeedsScreens();

}  // namespace kodavi
