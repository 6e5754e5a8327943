// PRESETACTOS_MOD — emptying the act types
#pragma once
// Empties the act rate lines, then the act types.
#include "runtime/database/dao.h"

namespace kodavi::act_types_reset {

// All or nothing: the deletions run in one transaction (a savepoint when the
// caller has one open).
void Execute(Database& db);

}  // namespace kodavi::act_types_reset
