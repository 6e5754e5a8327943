/*
 * Registers the procedures that can be called by name, then each subsystem's screens, with the
 * screen registry, before the main window opens. Each procedure is wrapped so it runs on the
 * program database fetched when it is called, not when it is registered.
 */
#include "app/screen_registrations.h"

#include "acts/acts_screens.h"
#include "acts/working_tables.h"
#include "agents/exit_routine.h"
#include "agents/parameters_admin_password.h"
#include "agents/agents_screens.h"
#include "deeds/deeds_screens.h"
#include "deeds/sent_marks_reset.h"
#include "export/export_screens.h"
#include "export/export_state.h"
#include "parameters/act_types_reset.h"
#include "parameters/capacities_reset.h"
#include "parameters/exchange_rates_reset.h"
#include "parameters/interest_rates_reset.h"
#include "parameters/localities_reset.h"
#include "parameters/working_days_reset.h"
#include "parameters/param_import_panel.h"
#include "printing/college_slip_panel.h"
#include "printing/printing_screens.h"
#include "registries/registries_screens.h"
#include "runtime/database/program_state.h"
#include "runtime/screens/screen_registry.h"
#include "runtime/shell/call_by_name.h"
#include "taxtables/taxtables_screens.h"

namespace kodavi {

namespace {

// The procedures that can be run by name, each on the program's database.
void RegisterProgramProcedures() {
    using screen_dispatch::RegisterProcedureCall;
    // Wraps a procedure that returns nothing in a callable with no arguments; the function pointer
    // is captured by value and the database is looked up only when the call runs.
    const auto on = [](void (*execute)(Database&)) {
        return [execute] { execute(ProgramDatabase()); };
    };
    // Does the same for procedures that answer bool; the answer is discarded, so a caller by name
    // cannot tell success from failure.
    const auto onChecked = [](bool (*execute)(Database&)) {
        return [execute] { execute(ProgramDatabase()); };
    };
    // Each string is the key a caller uses to run the procedure; PPARMCLAVE writes the
    // administrator password hash into the parameters rows.
    RegisterProcedureCall("PPARMCLAVE", on(&parameters_admin_password::Execute));
    RegisterProcedureCall("PRESETCARINV", on(&capacities_reset::Execute));
    RegisterProcedureCall("PRESETCOT", on(&exchange_rates_reset::Execute));
    RegisterProcedureCall("PRESETLOCCAL", on(&localities_reset::Execute));
    RegisterProcedureCall("PRESETINT", on(&interest_rates_reset::Execute));
    RegisterProcedureCall("PRESETDIAS", on(&working_days_reset::Execute));
    RegisterProcedureCall("PRESETACTOS", on(&act_types_reset::Execute));
    RegisterProcedureCall("PPORTERO", on(&exit_routine::Execute));
    RegisterProcedureCall("PBORRAEXPORT", on(&sent_marks_reset::Execute));
    RegisterProcedureCall("PMARCAEXPORT", on(&export_mark::Execute));
    // From here on the procedures answer bool, so they go through onChecked.
    RegisterProcedureCall("PTRANSINMUEBLES", onChecked(&shares_transfer::Execute));
    RegisterProcedureCall("PBORRABOLETAESC", onChecked(&slip_rows_clear::Execute));
    RegisterProcedureCall("PTMPELIMINA", onChecked(&working_tables_clear::Execute));
    RegisterProcedureCall("PBORRAACTOSTODOS", onChecked(&working_acts_clear::Execute));
}

}  // namespace

// Procedures are registered first, then the runtime's own screens, then each subsystem's; main
// calls this once, before it builds the main form.
void RegisterProgramScreens() {
    RegisterProgramProcedures();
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
