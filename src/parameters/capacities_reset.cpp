/*
 * Deletes every row of CARACTERINVESTIDO inside a transaction that is committed only if the
 * deletion does not throw.
 */
#include "parameters/capacities_reset.h"

#include "parameters/param_section.h"

namespace kodavi::capacities_reset {

void Execute(Database& db) {
    Transaction t(db);
    param_section::EmptyTables(db, {"CARACTERINVESTIDO"});
    t.Commit();
}

}  // namespace kodavi::capacities_reset
