// PRESETDIAS_MOD — emptying the working-day calendar
#pragma once
// Empties the working-day calendar.
#include "runtime/database/dao.h"

namespace kodavi::working_days_reset {

// All or nothing: the deletions run in one transaction (a savepoint when the
// caller has one open).
void Execute(Database& db);

}  // namespace kodavi::working_days_reset
