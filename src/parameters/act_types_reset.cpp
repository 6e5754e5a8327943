/*
 * Empties the act rate lines and the act types under one transaction, committing once both are
 * emptied.
 */
#include "parameters/act_types_reset.h"

#include "parameters/param_section.h"

namespace kodavi::act_types_reset {

void Execute(Database& db) {
    Transaction t(db);
    param_section::EmptyTables(db, {"ALICUOTASSELLOSLINEAACTOS", "ALICUOTASSELLOS"});
    t.Commit();
}

}  // namespace kodavi::act_types_reset
