// The agent screens open in real windows made by the form builder.
#include <gtest/gtest.h>

#include <vector>

#include "agents/agent_prompts.h"
#include "agents/tagentessellos.h"
#include "agents/wagentes.h"
#include "agents/wcambiaclaveagente.h"
#include "agents/winsusuario.h"
#include "agents/wtcagentes.h"
#include "runtime/system/current_login.h"
#include "support/program_database.h"
#include "support/qt/view_test_support.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

using testing::Of;
using testing::ViewCase;

TEST(AgentViews, EveryScreenOpensInARealWindow) {
    testing::TempDir dir;
    testing::ScopedProgramDatabase program(dir);
    Database& db = program.db();
    db.Execute("INSERT INTO CONTRIBUYENTESSELLOS (ContribuyentesSellosNombreRs, ContribuyentesSellosCUIT) "
               "VALUES ('PEREZ JUAN', 202012345660000)");
    db.Execute("INSERT INTO AGENTESSELLOS (AgentessellosId, AgentesSellosEstado, AgentesSellosUsr) "
               "VALUES (10000, 40000, 'p')");  // id 1, foreign (currency columns hold ten-thousandths)
    db.Execute("INSERT INTO AGENTESSELLOSLINEA (AgentessellosId, RegimenesSellosId) VALUES (10000, 1)");
    ScopedLogin admin;

    testing::OffscreenDesktop desktop;

    const std::vector<ViewCase> cases = {
        {"Administrador de Agentes", Of<WTCAGENTES>(),
         [] {
             Money ref;
             ScreenInstance<WTCAGENTES>().VNObjDsp(ref);
         },
         WTCAGENTES::kGrid, "Nro", nullptr, "Btn_cancel"},
        {"Seleccionar Agentes", Of<WSELECCIONAGENTES>(),
         [] {
             Money chosen;
             ScreenInstance<WSELECCIONAGENTES>().VNObjDsp(1, chosen);
         },
         "ctrS5gs", "CUIT", nullptr, "Btn_cancel"},
        {"Lista de Selección Linea", Of<WVN01U1>(),
         [] {
             int16_t regime = 0;
             ScreenInstance<WVN01U1>().VNObjDsp(Money::fromInt(1), regime);
         },
         "ctrS10gs", "Id Régimen", WVN01U1::kFilter, "Btn_cancel1"},
        {"Agentes Sellos (Escribanos)", Of<TAGENTESSELLOS>(),
         [] {
             Money id = Money::fromInt(1);
             std::string mode = "DSP";
             ScreenInstance<TAGENTESSELLOS>().VNObjDsp(id, mode);
         },
         nullptr, nullptr, TAGENTESSELLOS::kPhone, "Btn_cancel"},
        {"Agentes", Of<WAGENTES>(),
         [] {
             Money id = Money::fromInt(1);
             std::string action = "INS";
             ScreenInstance<WAGENTES>().VNObjDsp(id, action);
         },
         nullptr, nullptr, WAGENTES::kNumber, "vnBtn13"},
        {"Cambia la clave de usuario", Of<WCAMBIACLAVEAGENTE>(),
         [] {
             Money id = Money::fromInt(1);
             ScreenInstance<WCAMBIACLAVEAGENTE>().VNObjDsp(id);
         },
         nullptr, nullptr, WCAMBIACLAVEAGENTE::kNew, "Btn_cancel"},
        {"Alta de Usuarios del sistema", Of<WINSUSUARIO>(),
         [] {
             Money id;
             ScreenInstance<WINSUSUARIO>().VNObjDsp(id);
         },
         nullptr, nullptr, WINSUSUARIO::kName, "Btn_cancel"},
    };
    for (const ViewCase& c : cases) testing::ExpectOpensInRealWindow(desktop, c);
}

}  // namespace
}  // namespace kodavi
