/*
 * Fills RegionalSettings from the [Regional] section, replacing a field's default only when its
 * key reads non-blank.
 */
#include "runtime/system/regional_settings.h"

#include "runtime/system/settings.h"

namespace kodavi {

RegionalSettings ReadRegionalSettings(const std::string& settingsFile) {
    RegionalSettings r;
    auto read = [&](const char* key, std::string& into) {
        std::string v = ReadSetting(settingsFile, "Regional", key, "");
        if (!v.empty()) into = v;
    };
    read("sDecimal", r.decimalSeparator);
    read("sThousand", r.thousandsSeparator);
    read("sShortDate", r.shortDate);
    read("sTime", r.timeSeparator);
    return r;
}

}  // namespace kodavi
