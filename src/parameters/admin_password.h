#pragma once
// The administrator password of the parameters record as the destructive
// maintenance actions and the parameters editor ask for it. ParametrosPwdAdmin
// holds the Argon2id hash that the administrator login writes there (never
// the password itself).
#include <string>

#include "runtime/database/dao.h"

namespace kodavi::admin_password {

// The answer of the input dialog when it was cancelled or left blank.
inline constexpr const char* kCancelled = "exit";

// Whether the input dialog's answer says it was cancelled or left blank.
bool Cancelled(const std::string& answer);

// ParametrosPwdAdmin of the first or the last PARAMETROS row in key order;
// empty when the table has no row.
std::string FirstRowHash(Database& db);
std::string LastRowHash(Database& db);

// Whether the typed answer (surrounding blanks ignored, letter case counts) is
// the password stored as `storedHash`. A cancelled or blank answer never
// matches, and neither does an empty stored value: without a stored password
// nothing can be opened or deleted.
bool Matches(const std::string& storedHash, const std::string& answer);

// The text to store for a password typed in the parameters editor.
std::string HashOf(const std::string& password);

}  // namespace kodavi::admin_password
