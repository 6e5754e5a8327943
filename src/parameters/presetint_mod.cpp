/*
 * Clears the TASASINTERES table inside a Transaction, committing once it is emptied.
 */
#include "parameters/presetint_mod.h"

#include "parameters/param_section.h"

namespace kodavi::PRESETINT_MOD {

void Execute(Database& db) {
    Transaction t(db);
    param_section::EmptyTables(db, {"TASASINTERES"});
    t.Commit();
}

}  // namespace kodavi::PRESETINT_MOD
