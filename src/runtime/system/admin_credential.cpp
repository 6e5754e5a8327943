#include "runtime/system/admin_credential.h"

#include "runtime/system/settings.h"
#include "runtime/values/password_hash.h"

namespace kodavi::admin_credential {

std::string UserName() {
    return password_hash::TrimTrailingBlanks(Setting(kSection, kUserKey, kDefaultUser));
}

std::string PasswordHash() { return Setting(kSection, kHashKey, kDefaultHash); }

bool Matches(std::string_view user, std::string_view password) {
    if (password_hash::TrimTrailingBlanks(user) != UserName()) return false;
    const std::string hash = PasswordHash();
    // A blank hash would let an empty password in.
    if (password_hash::TrimBlanks(hash).empty()) return false;
    return password_hash::Verify(password, "", hash);
}

bool IsDefaultPassword(std::string_view password) {
    return password_hash::TrimBlanks(password) == kDefaultPassword;
}

}  // namespace kodavi::admin_credential
