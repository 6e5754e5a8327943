#include "agents/agents_screens.h"

#include "agents/agent_prompts.h"
#include "agents/tagentessellos.h"
#include "agents/ukodavi.h"
#include "agents/wagentes.h"
#include "agents/wcambiaclaveagente.h"
#include "agents/winsusuario.h"
#include "agents/wmenuescribanos.h"
#include "agents/wtcagentes.h"
#include "runtime/screens/screen_registry.h"

namespace kodavi {

void RegisterAgentsScreens() {
    RegisterScreenCall("UKODAVI", &UKODAVI::VNObjDsp);
    RegisterScreenCall("WMENUESCRIBANOS", &WMENUESCRIBANOS::VNObjDsp);
    RegisterScreenCall("WINSUSUARIO", &WINSUSUARIO::VNObjDsp);
    RegisterScreenCall("WTCAGENTES", &WTCAGENTES::VNObjDsp);
    RegisterScreenCall("WAGENTES", &WAGENTES::VNObjDsp);
    RegisterScreenCall("TAGENTESSELLOS", &TAGENTESSELLOS::VNObjDsp);
    RegisterScreenCall("WCAMBIACLAVEAGENTE", &WCAMBIACLAVEAGENTE::VNObjDsp);
    RegisterScreenCall("WSELECCIONAGENTES", &WSELECCIONAGENTES::VNObjDsp);
    RegisterScreenCall("WVN01U1", &WVN01U1::VNObjDsp);
}

}  // namespace kodavi
