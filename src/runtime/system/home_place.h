#pragma once
// The home province and the home locality of the installation. The streets
// of the parameter file belong to the home locality, the locality whose
// postal code is HomePostalCode() with sub-code 0; the province prompt marks
// the province whose one-letter code is HomeProvinceCode().
//
// Both are settings of section "Parametros" of the settings file:
//   ProvinciaLocal=V          (default "V": VALDORRA)
//   CodigoPostalLocal=3600    (default 3600: PUERTO LENAR)
// The defaults match samples/Parametros.xml.
#include <optional>
#include <string>

namespace kodavi::home_place {

inline constexpr const char* kSettingsSection = "Parametros";
inline constexpr const char* kProvinceKey = "ProvinciaLocal";
inline constexpr const char* kPostalCodeKey = "CodigoPostalLocal";
inline constexpr const char* kDefaultProvinceCode = "V";
inline constexpr int kDefaultPostalCode = 3600;

// The setting, else the default (a postal code that is not a number between
// 1 and 9999 gives the default).
std::string HomeProvinceCode();
int HomePostalCode();

// Tests: fixed values in place of the settings; nullopt reads them again.
void OverrideHomeProvinceCode(std::optional<std::string> code);
void OverrideHomePostalCode(std::optional<int> postalCode);

}  // namespace kodavi::home_place
