// PRESETINT_MOD — emptying the interest rates
#pragma once
// Empties the monthly interest rates.
#include "runtime/database/dao.h"

namespace kodavi::interest_rates_reset {

// All or nothing: the deletions run in one transaction (a savepoint when the
// caller has one open).
void Execute(Database& db);

}  // namespace kodavi::interest_rates_reset
