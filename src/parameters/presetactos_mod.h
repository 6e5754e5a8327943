#pragma once
// Empties the act rate lines, then the act types.
#include "runtime/database/dao.h"

namespace kodavi::PRESETACTOS_MOD {

// All or nothing: the deletions run in one transaction (a savepoint when the
// caller has one open).
void Execute(Database& db);

}  // namespace kodavi::PRESETACTOS_MOD
