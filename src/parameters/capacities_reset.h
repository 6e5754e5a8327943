// PRESETCARINV_MOD — emptying the capacities
#pragma once
// Empties the capacities of the parties.
#include "runtime/database/dao.h"

namespace kodavi::capacities_reset {

// All or nothing: the deletions run in one transaction (a savepoint when the
// caller has one open).
void Execute(Database& db);

}  // namespace kodavi::capacities_reset
