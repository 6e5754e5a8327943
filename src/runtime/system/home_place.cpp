/*
 * Answers the home province and postal code from a test override when one is set, else from the
 * settings, else the default. Each override is a function-local static that every later call sees
 * until it is set back to nullopt.
 */
#include "runtime/system/home_place.h"

#include <cstdlib>

#include "runtime/system/settings.h"

namespace kodavi::home_place {

namespace {
std::optional<std::string>& ProvinceOverride() {
    static std::optional<std::string> code;
    return code;
}
std::optional<int>& PostalOverride() {
    static std::optional<int> code;
    return code;
}
}  // namespace

std::string HomeProvinceCode() {
    if (ProvinceOverride()) return *ProvinceOverride();
    std::string v = Setting(kSettingsSection, kProvinceKey, kDefaultProvinceCode);
    return v.empty() ? std::string(kDefaultProvinceCode) : v;
}

int HomePostalCode() {
    if (PostalOverride()) return *PostalOverride();
    std::string v = Setting(kSettingsSection, kPostalCodeKey, "");
    char* end = nullptr;
    long n = std::strtol(v.c_str(), &end, 10);
    // A trailing non-digit gives the default: for "3600a", strtol returns 3600 but end points at
    // 'a'. The same goes for any value outside 1 to 9999.
    if (v.empty() || *end != '\0' || n < 1 || n > 9999) return kDefaultPostalCode;
    return static_cast<int>(n);
}

void OverrideHomeProvinceCode(std::optional<std::string> code) { ProvinceOverride() = std::move(code); }
void OverrideHomePostalCode(std::optional<int> postalCode) { PostalOverride() = postalCode; }

}  // namespace kodavi::home_place
