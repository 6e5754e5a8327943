// PCHECKSUM_MOD — the position-weighted character sum
#pragma once
// Position-weighted character sum of a text.
#include <string_view>

#include "runtime/values/money.h"

namespace kodavi::char_checksum {

// Adds to sum (it does not reset it) the 1-based position times the code of
// every character from 32 to 126; other characters add nothing but still
// take their position.
void Execute(std::string_view text, Money& sum);

}  // namespace kodavi::char_checksum
