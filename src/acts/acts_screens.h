#pragma once

namespace kodavi {

// Registers the screens of the acts subsystem (the capacity prompt WVN0060).
void RegisterActsScreens();

}  // namespace kodavi
