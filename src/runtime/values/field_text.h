// vn_stdfu_mod — conversions between values and field texts
#pragma once
// Conversions between numbers, dates and the texts shown in fields, and small
// helpers. Number texts always use "." as decimal separator and "," as
// thousands separator, whatever the system's locale. The routines that read
// the settings and the program's folders are in program_files.h, the
// temporary database in tempdb.h, EditRecord in error_translation.h.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "runtime/values/date.h"
#include "runtime/values/money.h"
#include "runtime/values/value.h"

namespace kodavi::field_text {

// --- Numbers -----------------------------------------------------------------

// The value formatted by a picture: "0" a digit always, "#" a digit when
// significant, "." the decimal point, "," thousands grouping, "%" percent,
// "\x" and "..." literal, other characters as they stand; sections after ";"
// for negative values and zero. Rounds half away from zero on the decimal
// value. A text that is not a number comes back unchanged, except that a
// text picture ">" (or "<") shows it in capitals (small letters).
std::string FormatNumber(double value, std::string_view picture);
std::string FormatNumber(Money value, std::string_view picture);
std::string FormatNumber(const Value& value, std::string_view picture);

// The value rounded half up to `decimals` and right-aligned in exactly
// `width` characters, no thousands separator. When it does not fit, decimals
// are dropped first (down to rounding to tens, hundreds ...), and a text still
// too long keeps its leftmost characters: 99999 in width 3 gives "100". A text
// value is returned unchanged.
std::string NumToStr(double value, int width, int decimals);
std::string NumToStr(Money value, int width, int decimals);
std::string NumToStr(const Value& value, int width, int decimals);

// Half up (toward plus infinity) on the decimal value: 2.345 -> 2.35,
// -2.5 -> -2. Negative decimals round to tens, hundreds and so on.
double Round(double value, int decimals);
Money Round(Money value, int decimals);
// Cut after `decimals` decimals, never rounded.
double Truncate(double value, int decimals);
Money Truncate(Money value, int decimals);

// Converts a number text between conventions: from/to are ".", "," or "W"
// (the decimal separator of the regional settings). The thousands separator
// of each side is the other character.
std::string ConvertDecimalPoint(std::string_view from, std::string_view to, std::string_view text);
// The decimal separator of the regional settings (regional.h).
std::string DecimalSeparator();

// --- Dates -------------------------------------------------------------------

// Reads a date or date-time by a picture of "DD", "MM", "YY" or "YYYY", "HH",
// "NN", "SS" (any case) with separators among "/", "-", ".", ":" and blank.
// A blank text gives the empty date with `error` false. A two-digit year is
// 2000..2039 for 00..39 and 1940..1999 for 40..99, except that a text that
// gives the reference's day, month and last two year digits keeps the
// reference's year (whatever the picture's year width). An unreadable text gives the empty date with `error` true.
// A picture without a day, month or year gives a time on the empty date.
Date StrToDateTime(std::string_view text, std::string_view picture, Date reference, bool& error);
// Reads a freely typed date: pads a one-digit day or month, accepts "/", "-"
// or "." as separator, widens the picture's "yy" to "yyyy" when the text has a
// year of 100 or more (the widened picture is handed back), recognises a
// time alone ("hh:nn:ss", "hh:nn", "hh" with "A"/"P"), then reads it with
// StrToDateTime.
Date CharToDate(std::string_view text, std::string& picture, bool& error);

// The current date and time of the program's clock as "yyyy-mm-dd hh:nn:ss".
std::string NowText();

// --- Small helpers -----------------------------------------------------------

bool IsControlChar(int keyCode);
// The part after the last ":", or the whole text when there is none.
std::string AfterColon(std::string_view text);
// Five random digits and "_vn".
std::string RandomName();

// Waits the given milliseconds, or less when the user interface sees input.
// Headless code sleeps; the user interface installs a waiting handler.
void Sleep(int milliseconds);
using SleepHandler = std::function<void(int milliseconds)>;
// Installs a handler (empty: plain sleep) and returns the previous one.
SleepHandler SetSleepHandler(SleepHandler handler);

}  // namespace kodavi::field_text
