/*
 * Clears DIASLAB inside a Transaction and commits after the deletion, the same steps
 * PRESETDIAS_MOD takes.
 */
#include "parameters/working_days_reset.h"

#include "parameters/param_section.h"

namespace kodavi::working_days_reset {

void Execute(Database& db) {
    Transaction t(db);
    param_section::EmptyTables(db, {"DIASLAB"});
    t.Commit();
}

}  // namespace kodavi::working_days_reset
