#include "runtime/system/admin_credential.h"

#include "runtime/system/settings.h"
#include "runtime/values/vncrypts.h"

namespace kodavi::admin_credential {

std::string UserName() {
    return VNCryptS::TrimTrailingBlanks(Setting(kSection, kUserKey, kDefaultUser));
}

std::string PasswordHash() { return Setting(kSection, kHashKey, kDefaultHash); }

bool Matches(std::string_view user, std::string_view password) {
    if (VNCryptS::TrimTrailingBlanks(user) != UserName()) return false;
    const std::string hash = PasswordHash();
    // A blank hash would let an empty password in.
    if (VNCryptS::TrimBlanks(hash).empty()) return false;
    return VNCryptS::Verify(password, "", hash);
}

}  // namespace kodavi::admin_credential
