/*
 * Binds each of the nine screen codes to its class's VNObjDsp in the screen registry. A caller
 * that uses a code reaches that screen only after RegisterAgentsScreens has run.
 */
#include "agents/agents_screens.h"

#include "agents/agent_prompts.h"
#include "agents/agent_entry.h"
#include "agents/login_window.h"
#include "agents/new_agent_panel.h"
#include "agents/change_credentials_dialog.h"
#include "agents/holder_registration.h"
#include "agents/main_menu_panel.h"
#include "agents/agents_administrator.h"
#include "runtime/screens/screen_registry.h"

namespace kodavi {

void RegisterAgentsScreens() {
    RegisterScreenCall("UKODAVI", &LoginWindow::VNObjDsp);
    RegisterScreenCall("WMENUESCRIBANOS", &MainMenuPanel::VNObjDsp);
    RegisterScreenCall("WINSUSUARIO", &HolderRegistration::VNObjDsp);
    // This text equals AgentsAdministrator::kCode, and the one for the credentials dialog below
    // equals ChangeCredentialsDialog::kCode; each pair must stay equal.
    RegisterScreenCall("WTCAGENTES", &AgentsAdministrator::VNObjDsp);
    RegisterScreenCall("WAGENTES", &NewAgentPanel::VNObjDsp);
    RegisterScreenCall("TAGENTESSELLOS", &AgentEntry::VNObjDsp);
    RegisterScreenCall("WCAMBIACLAVEAGENTE", &ChangeCredentialsDialog::VNObjDsp);
    RegisterScreenCall("WSELECCIONAGENTES", &AgentPrompt::VNObjDsp);
    RegisterScreenCall("WVN01U1", &RegimeLinePrompt::VNObjDsp);
}

}  // namespace kodavi
