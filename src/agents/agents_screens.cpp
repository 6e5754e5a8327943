#include "agents/agents_screens.h"

#include "agents/ukodavi.h"
#include "agents/wmenuescribanos.h"
#include "runtime/screen_registry.h"

namespace kodavi {

void RegisterAgentsScreens() {
    RegisterScreenCall("UKODAVI", &UKODAVI::VNObjDsp);
    RegisterScreenCall("WMENUESCRIBANOS", &WMENUESCRIBANOS::VNObjDsp);
}

}  // namespace kodavi
