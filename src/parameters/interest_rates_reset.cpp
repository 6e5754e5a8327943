#include "parameters/interest_rates_reset.h"

#include "parameters/param_section.h"

namespace kodavi::interest_rates_reset {

// Deletes every row of TASASINTERES inside a transaction that is committed only if nothing throws.
void Execute(Database& db) {
    Transaction t(db);
    param_section::EmptyTables(db, {"TASASINTERES"});
    t.Commit();
}

}  // namespace kodavi::interest_rates_reset
