#pragma once
// Makes the screens of this folder known to the screen registry.
namespace kodavi {

// "UKODAVI" (no arguments), "WMENUESCRIBANOS" (the agent id as an amount,
// 0 for the administrator; it comes back as the panel's agent id),
// "WINSUSUARIO" (the registered person's id, out), "WTCAGENTES" (the
// reference agent, in/out), "WAGENTES" (person id, action),
// "TAGENTESSELLOS" (agent id, mode), "WCAMBIACLAVEAGENTE" (agent id),
// "WSELECCIONAGENTES" (filter, agent id out) and "WVN01U1" (agent id,
// regime id out).
void RegisterAgentsScreens();

}  // namespace kodavi
