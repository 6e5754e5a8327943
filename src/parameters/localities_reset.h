// PRESETLOCCAL_MOD — emptying the streets and localities
#pragma once
// Empties the streets, then the localities; the provinces stay (the
// localities reader rewrites them).
#include "runtime/database/dao.h"

namespace kodavi::localities_reset {

// All or nothing: the deletions run in one transaction (a savepoint when the
// caller has one open).
void Execute(Database& db);

}  // namespace kodavi::localities_reset
