#pragma once
// Empties the working-day calendar.
#include "runtime/database/dao.h"

namespace kodavi::PRESETDIAS_MOD {

// All or nothing: the deletions run in one transaction (a savepoint when the
// caller has one open).
void Execute(Database& db);

}  // namespace kodavi::PRESETDIAS_MOD
