/*
 * Reads the administrator hash from the first or last PARAMETROS row and checks a typed answer
 * against it through password_hash. A cancelled or blank answer, or an empty stored hash, never
 * matches.
 */
#include "parameters/admin_password.h"

#include "runtime/values/password_hash.h"
#include "runtime/values/trim.h"

namespace kodavi::admin_password {

namespace {

// Appends the ASC or DESC word to the query, so the single LIMIT 1 row is the lowest or the
// highest ParametrosId.
std::string RowHash(Database& db, const char* order) {
    auto q = db.Select(std::string("SELECT ParametrosPwdAdmin FROM PARAMETROS ORDER BY ParametrosId ") +
                       order + " LIMIT 1");
    return q->Eof() ? std::string() : q->Get(0).toText();
}

}  // namespace

bool Cancelled(const std::string& answer) {
    const std::string typed = TrimTrailingBlanks(answer);
    return typed.empty() || typed == kCancelled;
}

std::string FirstRowHash(Database& db) { return RowHash(db, "ASC"); }
std::string LastRowHash(Database& db) { return RowHash(db, "DESC"); }

bool Matches(const std::string& storedHash, const std::string& answer) {
    if (Cancelled(answer)) return false;
    if (TrimBlanks(storedHash).empty()) return false;
    // The administrator's hash is made under an empty key.
    return password_hash::Verify(answer, "", TrimBlanks(storedHash));
}

std::string HashOf(const std::string& password) { return password_hash::Hash(password, ""); }

}  // namespace kodavi::admin_password
