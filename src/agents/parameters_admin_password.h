// PPARMCLAVE_MOD — the administrator password of the parameters record
#pragma once
// The administrator password of the parameters record.
#include "runtime/database/dao.h"

namespace kodavi::parameters_admin_password {

// Writes the administrator's password hash (admin_credential::PasswordHash,
// never the password) into ParametrosPwdAdmin of every PARAMETROS row, in one
// transaction, letting the windows run between rows. An empty table gets one
// row: ParametrosId 0 with only that field set. Shows no message; a failed
// write leaves the table as it was.
void Execute(Database& db);

}  // namespace kodavi::parameters_admin_password
