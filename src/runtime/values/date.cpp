/*
 * Converts between calendar dates and day serials counted from 30/12/1899. Calendar parts go to
 * days since 1970 through an era-based civil-day calculation and back, shifted by the days between
 * the two epochs. Only years 100..9999 are accepted. Reading a part splits the serial into a whole
 * day and a time rounded to the second, and a time that rounds up to a full day carries into the
 * next day.
 */
#include "runtime/values/date.h"

#include <cstdio>

namespace kodavi {

namespace {

constexpr long kDaysTo1970 = 25569;  // 30/12/1899 .. 01/01/1970

// Division that rounds toward minus infinity: floorDiv(-1, 400) is -1 where plain / gives 0, so
// years and days before an era's start fall into the era before.
long floorDiv(long a, long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// Days since 01/01/1970 of a proleptic Gregorian date.
long daysFromCivil(long y, unsigned m, unsigned d) {
    // Counts the year from March so that February, with its leap day, is the year's last month:
    // January 2000 becomes month index 10 of year 1999.
    y -= m <= 2;
    const long era = floorDiv(y, 400);
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long>(doe) - 719468;
}

struct Civil {
    long y;
    unsigned m, d;
};

Civil civilFromDays(long z) {
    z += 719468;
    const long era = floorDiv(z, 146097);
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long y = static_cast<long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {y + (m <= 2), m, d};
}

bool isLeap(long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(long y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

constexpr long kFirstYear = 100;
constexpr long kLastYear = 9999;

long serialDay(long y, int m, int d) {
    return daysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)) + kDaysTo1970;
}

// Calendar parts of a serial, seconds rounded to the nearest whole second.
struct Parts {
    long year;
    int month, day, hour, minute, second;
};

Parts partsOf(double serial) {
    // The day is cut toward zero and the fraction taken as its absolute value, because a serial
    // before day 0 stores the time away from zero: -2.5 reads as day -2 at 12:00.
    long day = static_cast<long>(std::trunc(serial));
    double frac = std::fabs(serial - std::trunc(serial));
    long secs = std::lround(frac * 86400.0);
    // Rounding can reach a whole day (a fraction of 0.999999 gives 86400 seconds); that becomes
    // 00:00:00 of the next day.
    if (secs >= 86400) {
        secs -= 86400;
        day += 1;
    }
    Civil c = civilFromDays(day - kDaysTo1970);
    return {c.y, static_cast<int>(c.m), static_cast<int>(c.d), static_cast<int>(secs / 3600),
            static_cast<int>(secs / 60 % 60), static_cast<int>(secs % 60)};
}

}  // namespace

std::optional<Date> Date::fromYMD(int year, int month, int day) {
    if (year < kFirstYear || year > kLastYear || month < 1 || month > 12 || day < 1 ||
        day > daysInMonth(year, month)) {
        return std::nullopt;
    }
    return Date(static_cast<double>(serialDay(year, month, day)));
}

Date Date::serialOf(int year, int month, int day) {
    // Folds any month number into a year and a month 1..12: month 13 of 2023 gives January 2024,
    // and month 0 gives December of the year before. The day is then added as an offset from the
    // 1st, so day 0 is the last day of the previous month.
    long y = year + floorDiv(month - 1, 12);
    int m = static_cast<int>((month - 1) - floorDiv(month - 1, 12) * 12) + 1;
    // One year of slack on each side lets a rolled-over day land back in year 100 or 9999 before
    // the serial check below decides.
    if (y < kFirstYear - 1 || y > kLastYear + 1) return Date();
    const long serial = serialDay(y, m, 1) + (day - 1);
    if (serial < serialDay(kFirstYear, 1, 1) || serial > serialDay(kLastYear, 12, 31)) return Date();
    return Date(static_cast<double>(serial));
}

Date Date::fromYMDHMS(int year, int month, int day, int hour, int minute, int second) {
    auto d = fromYMD(year, month, day);
    if (!d) return Date();
    const double time = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
    return Date(d->serial_ >= 0 ? d->serial_ + time : d->serial_ - time);
}

int Date::year() const { return static_cast<int>(partsOf(serial_).year); }
int Date::month() const { return partsOf(serial_).month; }
int Date::day() const { return partsOf(serial_).day; }
int Date::hour() const { return partsOf(serial_).hour; }
int Date::minute() const { return partsOf(serial_).minute; }
int Date::second() const { return partsOf(serial_).second; }

int Date::weekday() const {
    long day = static_cast<long>(std::trunc(serial_));
    if (std::lround(timeOfDay() * 86400.0) >= 86400) day += 1;
    // Day 0 (30/12/1899) was a Saturday.
    long r = (day + 6) % 7;
    // In C++ the sign of % follows the dividend, so before 30/12/1899 the remainder can be
    // negative: day -7 gives -1, raised to 6, which returns 7 (Saturday).
    if (r < 0) r += 7;
    return static_cast<int>(r) + 1;
}

std::string Date::toDMY() const {
    if (isEmpty()) return {};
    Parts p = partsOf(serial_);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04ld", p.day, p.month, p.year);
    return buf;
}

}  // namespace kodavi
