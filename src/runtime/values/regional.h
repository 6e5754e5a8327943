#pragma once
// The regional settings and the one formatter that writes numbers and dates
// under them. The screens always show "." as decimal separator and "," as
// thousands separator; the printed documents and the export file write their
// numbers and dates with the separators and short-date form of these
// settings, which come from section [Regional] of the settings file:
//
//   [Regional]
//   sDecimal=,            decimal separator (default ",")
//   sThousand=.           thousands separator (default ".")
//   sShortDate=dd/MM/yyyy short date: d, dd, M, MM, yy, yyyy; other text as it stands
//   sTime=:               time separator (default ":")
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/values/date.h"
#include "runtime/values/money.h"
#include "runtime/values/value.h"

namespace kodavi {

struct RegionalSettings {
    std::string decimalSeparator = ",";
    std::string thousandsSeparator = ".";
    std::string shortDate = "dd/MM/yyyy";
    std::string timeSeparator = ":";
};

// The settings in force (read at start-up with the other settings:
// ReadRegionalSettings in regional_settings.h).
const RegionalSettings& Regional();
void SetRegional(const RegionalSettings& settings);

namespace regional {

// A number by a print picture (field_text::FormatNumber): the picture's
// "." prints as the decimal separator and its "," as the thousands separator.
std::string FormatNumber(double value, std::string_view picture,
                         const RegionalSettings& r = Regional());
std::string FormatNumber(Money value, std::string_view picture,
                         const RegionalSettings& r = Regional());
std::string FormatNumber(const Value& value, std::string_view picture,
                         const RegionalSettings& r = Regional());

// The plain conversions of a value to text, without picture or grouping:
// an amount is its whole part, then, only when it has a fraction, the
// decimal separator and the fraction without trailing zeros ("1234,5",
// "100", "-0,25", "0"); a double the shortest text of up to 15 significant
// digits (an exponent, "1E+15", only for very large or very small values);
// a date its short-date text (the empty date too: it is 01/01/0100); a time
// "hh:mm:ss" with the time separator.
std::string AmountText(Money value, const RegionalSettings& r = Regional());
std::string RealText(double value, const RegionalSettings& r = Regional());
std::string DateText(Date value, const RegionalSettings& r = Regional());
// The same texts of an amount and a date appended to `out` (writers of long
// files format millions of values: no temporary text on the way).
void AppendAmount(std::string& out, Money value, const RegionalSettings& r = Regional());
void AppendDate(std::string& out, Date value, const RegionalSettings& r = Regional());
std::string TimeText(Date value, const RegionalSettings& r = Regional());
// Any field value by its kind: whole numbers as they are, amounts, doubles
// and dates as above, texts unchanged, Null as an empty text.
std::string Text(const Value& value, const RegionalSettings& r = Regional());

}  // namespace regional
}  // namespace kodavi
