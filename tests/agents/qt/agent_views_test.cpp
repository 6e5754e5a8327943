// The agent screens open in real windows made by the form builder.
#include <gtest/gtest.h>

#include <vector>

#include "agents/agent_prompts.h"
#include "agents/agent_entry.h"
#include "agents/new_agent_panel.h"
#include "agents/change_credentials_dialog.h"
#include "agents/holder_registration.h"
#include "agents/agents_administrator.h"
#include "runtime/system/current_login.h"
#include "support/program_database.h"
#include "support/qt/view_test_support.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

using testing::Of;
using testing::ViewCase;

// Each ViewCase gives a screen's caption, its type and a lambda that opens it; the remaining
// fields are a grid and a heading in it, a control and a closing button, each nullptr where
// unused. Every case must open in a real window on an off-screen desktop.
TEST(AgentViews, EveryScreenOpensInARealWindow) {
    testing::TempDir dir;
    testing::ScopedProgramDatabase program(dir);
    Database& db = program.db();
    // The seeded person gives the lists a row to show.
    db.Execute("INSERT INTO CONTRIBUYENTESSELLOS (ContribuyentesSellosNombreRs, ContribuyentesSellosCUIT) "
               "VALUES ('PEREZ JUAN', 202012345660000)");
    db.Execute("INSERT INTO AGENTESSELLOS (AgentessellosId, AgentesSellosEstado, AgentesSellosUsr) "
               "VALUES (10000, 40000, 'p')");  // id 1, foreign (currency columns hold ten-thousandths)
    // Linking agent 1 to regime 1 gives the regime line prompt for agent 1 a row.
    db.Execute("INSERT INTO AGENTESSELLOSLINEA (AgentessellosId, RegimenesSellosId) VALUES (10000, 1)");
    // The administrator stays logged in until the end of the test.
    ScopedLogin admin;

    testing::OffscreenDesktop desktop;

    const std::vector<ViewCase> cases = {
        {"Administrador de Agentes", Of<AgentsAdministrator>(),
         [] {
             // A default Money receives, by reference, whatever the administrator hands back.
             Money ref;
             ScreenInstance<AgentsAdministrator>().VNObjDsp(ref);
         },
         AgentsAdministrator::kGrid, "Nro", nullptr, "Btn_cancel"},
        {"Seleccionar Agentes", Of<AgentPrompt>(),
         [] {
             Money chosen;
             // The 1 is passed as it stands, and chosen receives the selection.
             ScreenInstance<AgentPrompt>().VNObjDsp(1, chosen);
         },
         "ctrS5gs", "CUIT", nullptr, "Btn_cancel"},
        {"Lista de Selección Linea", Of<RegimeLinePrompt>(),
         [] {
             int16_t regime = 0;
             ScreenInstance<RegimeLinePrompt>().VNObjDsp(Money::fromInt(1), regime);
         },
         "ctrS10gs", "Id Régimen", RegimeLinePrompt::kFilter, "Btn_cancel1"},
        {"Agentes Sellos (Escribanos)", Of<AgentEntry>(),
         [] {
             Money id = Money::fromInt(1);
             // Display mode shows the existing agent 1 without editing it.
             ScreenMode mode = Mode::Display;
             ScreenInstance<AgentEntry>().VNObjDsp(id, mode);
         },
         nullptr, nullptr, AgentEntry::kPhone, "Btn_cancel"},
        {"Agentes", Of<NewAgentPanel>(),
         [] {
             Money id = Money::fromInt(1);
             // The action text is passed as it stands, and the screen receives it by reference.
             std::string action = "INS";
             ScreenInstance<NewAgentPanel>().VNObjDsp(id, action);
         },
         nullptr, nullptr, NewAgentPanel::kNumber, "vnBtn13"},
        {"Cambia la clave de usuario", Of<ChangeCredentialsDialog>(),
         [] {
             Money id = Money::fromInt(1);
             ScreenInstance<ChangeCredentialsDialog>().VNObjDsp(id);
         },
         nullptr, nullptr, ChangeCredentialsDialog::kNew, "Btn_cancel"},
        {"Alta de Usuarios del sistema", Of<HolderRegistration>(),
         [] {
             Money id;
             ScreenInstance<HolderRegistration>().VNObjDsp(id);
         },
         nullptr, nullptr, HolderRegistration::kName, "Btn_cancel"},
    };
    // The cases are checked one after another on the same desktop.
    for (const ViewCase& c : cases) testing::ExpectOpensInRealWindow(desktop, c);
}

}  // namespace
}  // namespace kodavi
