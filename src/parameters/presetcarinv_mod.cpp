/*
 * Clears CARACTERINVESTIDO inside a Transaction, committing once the table has been emptied.
 */
#include "parameters/presetcarinv_mod.h"

#include "parameters/param_section.h"

namespace kodavi::PRESETCARINV_MOD {

void Execute(Database& db) {
    Transaction t(db);
    param_section::EmptyTables(db, {"CARACTERINVESTIDO"});
    t.Commit();
}

}  // namespace kodavi::PRESETCARINV_MOD
