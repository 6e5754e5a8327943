// VN_AXFUN — typed numbers and screen names
#pragma once
// Reading typed numbers back into bounded values, and the name of a screen's
// mode for the status bar. Numbers are read with "." as decimal separator and
// "," as thousands separator; a value that does not fit the field's digits is
// clamped with a beep; text that is not a number gives 0 without a beep.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "runtime/values/money.h"
#include "runtime/screens/screen_mode.h"

namespace kodavi::form_helpers {

// Whole numbers of `digits` digits: 4 digits accept -999 to 9999. Decimals
// typed are rounded ties to even. `decimals` is not used.
int16_t ValShort(std::string_view text, int digits, int decimals = 0);
int32_t ValLong(std::string_view text, int digits, int decimals = 0);

// Numbers of `length` characters with `decimals` decimals: the whole digits
// are the length, or length - decimals - 1 when there are decimals. Length 14
// with 2 decimals accepts -(10^10 - 0.01) to 10^11 - 0.01. Extra decimals are
// cut, not rounded.
double ValDouble(std::string_view text, int length, int decimals);
Money ValCurrency(std::string_view text, int length, int decimals);

// The number in a text typed with a picture such as "##-########-0": the
// characters the picture's digit positions take, read as a number. Dashes
// typed or not give the same value.
double ValPicture(std::string_view text, std::string_view picture);

// In an ascending list, the element just before the first one that is not
// below `value`; 0 when the first element already is not below it, or when
// every element is below it.
double FindStep(std::span<const double> ascending, double value);

// The name of a mode ("INS", "UPD", "DLT", "DSP") in a language: 0 the codes,
// 1 English, 2 Spanish (every screen), 3 Portuguese, 4 Italian, 5 Chinese.
// Any other code gives the display mode's name.
std::string ModeText(int language, std::string_view mode);
std::string ModeText(int language, const ScreenMode& mode);

}  // namespace kodavi::form_helpers
