// vndtfun_mod — date rules
#pragma once
// Date rules shared by every screen and procedure: formatting by a picture,
// building and comparing dates, the empty date, and date-times stored as bare
// times. Before 30/12/1899 a serial counts days backwards and adds the time
// of day away from zero; every routine here follows time order regardless.
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/values/date.h"
#include "runtime/values/value.h"

namespace kodavi::date_rules {

// The date written by a picture of "dd", "mm" (minutes right after "hh" or
// right before "ss"), "yy", "yyyy", "hh", "nn", "ss" (any case; single
// letters give no leading zero); "\" prints the next character as it is,
// other characters print as they stand. The empty date gives an empty text,
// unless the picture begins with "hh" (then it is midnight).
std::string FormatDate(Date value, std::string_view picture);
// The same for a field value; Null reads as the empty date.
std::string FormatDate(const Value& value, std::string_view picture);

// 0 for the empty date, else 1..12.
int16_t Month(Date date);

// Calendar addition: "yyyy" years, "q" quarters, "m" months, "ww" weeks,
// "d"/"y"/"w" days, "h" hours, "n" minutes, "s" seconds. Adding months or
// years clamps the day to the last day of the target month. The empty date
// stays empty; an unknown interval or a result outside years 100..9999
// gives the date unchanged.
Date DateAdd(std::string_view interval, long number, Date date);

// The same day without the time (the empty date stays empty).
Date DateOnly(Date dateTime);

// The date of year, month and day. A day of 0 or less or above 31, a month
// of 0 or less or above 12, a day above 29 in February or above 30 in April,
// June, September and November give the empty date; 29 February of a common
// year becomes 1 March. Years 0..39 mean 2000..2039 and 40..99 mean
// 1940..1999. A year outside 0..9999 gives the empty date.
Date YmdToDate(int year, int month, int day);

// YmdToDate plus the time of day (not limited: 90 minutes is 1:30); the time
// is added, or subtracted for a date before 30/12/1899.
Date YmdhmsToDateTime(int year, int month, int day, int hour, int minute, int second);

// The last day of the date's month at 23:59:59; the empty date stays empty.
Date EndOfMonth(Date date);

// `value` compared with `other` in time order by the trimmed operator ">",
// "<", "=", ">=", "<=" or "<>"; any other operator gives false.
bool CompareDates(Date value, std::string_view op, Date other);

// For storing a date-time: 0 for 0 and the empty date; a value above 0
// unchanged; any other value (before 30/12/1899) its time of day alone.
Date TimePart(Date dateTime);
// For reading a date-time back: a value of 1 or more unchanged; any smaller
// value is the empty date carrying that value's time of day.
Date TimeToDateTime(Date dateTime);

}  // namespace kodavi::date_rules
