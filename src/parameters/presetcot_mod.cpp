/*
 * Clears the COTIZACIONES table inside a Transaction, committing once it is emptied.
 */
#include "parameters/presetcot_mod.h"

#include "parameters/param_section.h"

namespace kodavi::PRESETCOT_MOD {

void Execute(Database& db) {
    Transaction t(db);
    param_section::EmptyTables(db, {"COTIZACIONES"});
    t.Commit();
}

}  // namespace kodavi::PRESETCOT_MOD
