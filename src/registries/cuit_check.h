// PCALCUIT_MOD — the CUIT check
#pragma once
// The CUIT/CUIL check: the 11-digit tax number of a person (prefixes 20, 23,
// 24, 27) or a company (30, 33, 34) with its modulus-11 check digit.
#include <string>
#include <string_view>

#include "runtime/values/money.h"

namespace kodavi::cuit_check {

// result: "T" when `cuit` is exactly 11 characters, its first two (trailing
// blanks trimmed) are an accepted prefix and the weighted sum of its
// characters (weights 5 4 3 2 7 6 5 4 3 2 1; a character that is not a digit
// counts 0) is divisible by 11; "F" otherwise.
void Execute(std::string_view cuit, std::string& result);

// The text callers pass: the number right-aligned in 11 characters, so a
// stored 0 gives ten blanks and "0".
std::string CuitText(const Money& cuit);

// Execute on CuitText(cuit): true for "T".
bool IsValid(const Money& cuit);

}  // namespace kodavi::cuit_check
