#include "app/screen_registrations.h"

#include "agents/agents_screens.h"
#include "parameters/wparametros.h"
#include "printing/printing_screens.h"
#include "runtime/screen_registry.h"

namespace kodavi {

void RegisterProgramScreens() {
    RegisterRuntimeScreens();
    RegisterAgentsScreens();
    RegisterParameterScreens();
    RegisterPrintingScreens();
    // The registration functions of the other subsystems are called here as
    // they become available (declarations, tax tables, persons and
    // currencies, export).
}

}  // namespace kodavi
