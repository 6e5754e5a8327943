#pragma once
// Makes the screens of this folder known to the screen registry.
namespace kodavi {

// "UKODAVI" (no arguments) and "WMENUESCRIBANOS" (the agent id as an
// amount, 0 for the administrator; it comes back as the panel's agent id).
void RegisterAgentsScreens();

}  // namespace kodavi
