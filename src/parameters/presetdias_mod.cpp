/*
 * Clears the DIASLAB table inside a Transaction, committing once it is emptied.
 */
#include "parameters/presetdias_mod.h"

#include "parameters/param_section.h"

namespace kodavi::PRESETDIAS_MOD {

void Execute(Database& db) {
    Transaction t(db);
    param_section::EmptyTables(db, {"DIASLAB"});
    t.Commit();
}

}  // namespace kodavi::PRESETDIAS_MOD
