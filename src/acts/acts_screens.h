#pragma once

namespace kodavi {

// Registers the screens of the acts subsystem that are opened by name.
void RegisterActsScreens();

}  // namespace kodavi
