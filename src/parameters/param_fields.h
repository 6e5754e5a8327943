#pragma once
// How the text of a parameter-file field becomes a value, and small text
// helpers shared by the parameter readers and the import workflow.
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/values/date.h"
#include "runtime/values/money.h"

namespace kodavi::param_fields {

// The leading number of a text, "." as the decimal point. Blanks, tabs and
// line breaks are skipped wherever they stand; reading stops at the first
// character that cannot continue the number; no number reads as 0.
// "1.5.5" reads 1.5, " 1 2" reads 12, "abc" reads 0.
double LeadingNumber(std::string_view text);

// A whole number rounded to the nearest, a half going to the even neighbour.
// A value outside -32768..32767 is refused and reads as 0, the value of an
// empty column.
int WholeNumber(std::string_view text);

// A number that carries the amount times 1000: divided by 1000 and kept with
// four decimals (a half going to the even neighbour). "250" reads 0.25,
// "12500" reads 12.5. An amount beyond the currency range reads as 0.
Money AmountX1000(std::string_view text);

// A date written day, month and year with "/", "-" or "." between them
// (the first of those three that the text holds). A one-digit day or month
// is accepted; a two-digit year below 40 means 20xx, the others 19xx; a year
// of three or four digits is taken as written. An empty, impossible or
// unreadable text gives the empty date.
Date ParseDate(std::string_view text);

// "dd/mm/yy"; empty text for the empty date.
std::string FormatDateShort(Date date);

// The first maxChars characters of a UTF-8 text (never cutting a character
// in two). maxChars <= 0 leaves the text whole.
std::string CutToChars(std::string_view text, int maxChars);

}  // namespace kodavi::param_fields
