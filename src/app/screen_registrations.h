#pragma once
// Every screen of the program is made known to the screen registry here, in
// one place, before the main window opens.
namespace kodavi {

void RegisterProgramScreens();

}  // namespace kodavi
