#include "app/screen_registrations.h"

#include "acts/acts_screens.h"
#include "agents/agents_screens.h"
#include "deeds/deeds_screens.h"
#include "export/export_screens.h"
#include "parameters/param_import_panel.h"
#include "printing/printing_screens.h"
#include "registries/registries_screens.h"
#include "runtime/screens/screen_registry.h"
#include "taxtables/taxtables_screens.h"

namespace kodavi {

void RegisterProgramScreens() {
    RegisterRuntimeScreens();
    RegisterAgentsScreens();
    RegisterParameterScreens();
    RegisterPrintingScreens();
    RegisterActsScreens();
    RegisterTaxTableScreens();
    RegisterExportScreens();
    RegisterRegistriesScreens();
    RegisterDeedsScreens();
    // The registration functions of the other subsystems are called here as
    // they become available (declarations, currencies).
}

}  // namespace kodavi
