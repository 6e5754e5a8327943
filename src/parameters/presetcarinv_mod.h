#pragma once
// Empties the capacities of the parties.
#include "runtime/database/dao.h"

namespace kodavi::PRESETCARINV_MOD {

// All or nothing: the deletions run in one transaction (a savepoint when the
// caller has one open).
void Execute(Database& db);

}  // namespace kodavi::PRESETCARINV_MOD
