#pragma once
// Empties the streets, then the localities; the provinces stay (the
// localities reader rewrites them).
#include "runtime/database/dao.h"

namespace kodavi::PRESETLOCCAL_MOD {

// All or nothing: the deletions run in one transaction (a savepoint when the
// caller has one open).
void Execute(Database& db);

}  // namespace kodavi::PRESETLOCCAL_MOD
