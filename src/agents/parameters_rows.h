#pragma once
// A value written into every row of the parameters table, as the login's
// start-up steps and the administrator's password change do.
#include <string>

#include "runtime/database/dao.h"
#include "runtime/values/value.h"

namespace kodavi {

// Sets `field` to `value` in every PARAMETROS row, in key order, in one
// transaction (a savepoint inside the caller's), yielding to the windows
// between rows. Each row is put in edit mode with the lock wait of
// lock_wait::EditRecord; a row the database refuses keeps its value and
// the walk goes on; a failure of the database itself is thrown (nothing is
// written then). Returns the number of rows seen.
int SetInEveryParametersRow(Database& db, const std::string& field, const Value& value);

}  // namespace kodavi
