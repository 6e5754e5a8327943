/*
 * Deletes every row of COTIZACIONES inside a transaction that is committed only if nothing throws.
 */
#include "parameters/exchange_rates_reset.h"

#include "parameters/param_section.h"

namespace kodavi::exchange_rates_reset {

void Execute(Database& db) {
    Transaction t(db);
    param_section::EmptyTables(db, {"COTIZACIONES"});
    t.Commit();
}

}  // namespace kodavi::exchange_rates_reset
