/*
 * Reads the administrator's user name and password hash from the settings, using the built-in
 * defaults when the keys are absent, and checks typed credentials against them.
 */
#include "runtime/system/admin_credential.h"

#include "runtime/system/settings.h"
#include "runtime/values/password_hash.h"
#include "runtime/values/trim.h"

namespace kodavi::admin_credential {

std::string UserName() {
    return TrimTrailingBlanks(Setting(kSection, kUserKey, kDefaultUser));
}

std::string PasswordHash() { return Setting(kSection, kHashKey, kDefaultHash); }

bool Matches(std::string_view user, std::string_view password) {
    // Only trailing blanks are trimmed, so "ORV  " matches "ORV" but " ORV" does not.
    if (TrimTrailingBlanks(user) != UserName()) return false;
    const std::string hash = PasswordHash();
    // A blank hash would let an empty password in.
    if (TrimBlanks(hash).empty()) return false;
    return password_hash::Verify(password, "", hash);
}

// Trims blanks at both ends, so " ORV " also counts as the default password.
bool IsDefaultPassword(std::string_view password) {
    return TrimBlanks(password) == kDefaultPassword;
}

}  // namespace kodavi::admin_credential
