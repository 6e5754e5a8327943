#pragma once
// Reading the regional settings from section [Regional] of the settings file
// (the keys are described in regional.h).
#include <string>

#include "runtime/values/regional.h"

namespace kodavi {

// The settings of section [Regional] of a settings file; a missing file, key
// or blank value gives the default.
RegionalSettings ReadRegionalSettings(const std::string& settingsFile);

}  // namespace kodavi
