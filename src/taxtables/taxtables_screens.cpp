/*
 * Binds thirteen screen names to the VNObjDsp member of a list, administrator or entry class
 * through RegisterScreenCall, so that a screen opened by one of these names reaches that class's
 * display entry. The function keeps no state of its own, and a name has to be registered here
 * before anything opens it by name.
 */
#include "taxtables/taxtables_screens.h"

#include "runtime/screens/screen_registry.h"
#include "taxtables/act_type_entry.h"
#include "taxtables/capacity_entry.h"
#include "taxtables/exemption_entry.h"
#include "taxtables/regime_entry.h"
#include "taxtables/fee_type_entry.h"
#include "taxtables/procedure_type_entry.h"
#include "taxtables/exemptions_list.h"
#include "taxtables/act_types_list.h"
#include "taxtables/regimes_list.h"
#include "taxtables/fee_types_list.h"
#include "taxtables/capacities_administrator.h"
#include "taxtables/regimes_administrator.h"
#include "taxtables/procedure_types_administrator.h"

namespace kodavi {

// The names starting with W go to list and administrator classes and the others go to single-row
// entry classes. Each name appears once.
void RegisterTaxTableScreens() {
    RegisterScreenCall("WIMPUESTOS", &ActTypesList::VNObjDsp);
    RegisterScreenCall("WTASAS", &FeeTypesList::VNObjDsp);
    RegisterScreenCall("WEXENCIONES", &ExemptionsList::VNObjDsp);
    RegisterScreenCall("WTCREGIMENES", &RegimesAdministrator::VNObjDsp);
    RegisterScreenCall("WREGIMENES", &RegimesList::VNObjDsp);
    RegisterScreenCall("WTCCARACTERINV", &CapacitiesAdministrator::VNObjDsp);
    RegisterScreenCall("WTCTIPOTRAMITE", &ProcedureTypesAdministrator::VNObjDsp);
    // The entries: the key (16-bit) and the mode, both handed back.
    RegisterScreenCall("TALICUOTASSELLOS", &ActTypeEntry::VNObjDsp);
    RegisterScreenCall("TTASASSELLOS", &FeeTypeEntry::VNObjDsp);
    RegisterScreenCall("TEXENCIONESSELLOS", &ExemptionEntry::VNObjDsp);
    RegisterScreenCall("TREGIMENESSELLOS", &RegimeEntry::VNObjDsp);
    RegisterScreenCall("TCARACTERINVESTIDO", &CapacityEntry::VNObjDsp);
    RegisterScreenCall("TTIPOTRAMITE", &ProcedureTypeEntry::VNObjDsp);
}

}  // namespace kodavi
