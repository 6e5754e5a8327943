#pragma once
// Makes the screens of this folder known to the screen registry.
namespace kodavi {

// "LoginWindow" (no arguments), "MainMenuPanel" (the agent id as an amount,
// 0 for the administrator; it comes back as the panel's agent id),
// "HolderRegistration" (the registered person's id, out), "AgentsAdministrator" (the
// reference agent, in/out), "NewAgentPanel" (person id, action),
// "AgentEntry" (agent id, mode), "ChangeCredentialsDialog" (agent id),
// "AgentPrompt" (filter, agent id out) and "RegimeLinePrompt" (agent id,
// regime id out).
void RegisterAgentsScreens();

}  // namespace kodavi
