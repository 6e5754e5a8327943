// PRESETCOT_MOD — emptying the exchange rates
#pragma once
// Empties the exchange rates, those typed in by users included.
#include "runtime/database/dao.h"

namespace kodavi::exchange_rates_reset {

// All or nothing: the deletions run in one transaction (a savepoint when the
// caller has one open).
void Execute(Database& db);

}  // namespace kodavi::exchange_rates_reset
