/*
 * Clears ALICUOTASSELLOSLINEAACTOS before ALICUOTASSELLOS inside one Transaction, which commits
 * once both are emptied.
 */
#include "parameters/presetactos_mod.h"

#include "parameters/param_section.h"

namespace kodavi::PRESETACTOS_MOD {

void Execute(Database& db) {
    Transaction t(db);
    param_section::EmptyTables(db, {"ALICUOTASSELLOSLINEAACTOS", "ALICUOTASSELLOS"});
    t.Commit();
}

}  // namespace kodavi::PRESETACTOS_MOD
