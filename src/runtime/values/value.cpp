/*
 * Converts a Value from whichever kind it holds to an integer, amount, double, date or text, each
 * through a switch over kind() that reads the matching std::variant alternative. Numbers cross
 * through dec::Decimal or Money, so rounding to whole units is ties to even. Text that does not
 * parse gives the kind's zero or empty value instead of an error, and dates convert to and from
 * numbers by their serial.
 */
#include "runtime/values/value.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "runtime/values/decimal_text.h"
#include "runtime/values/trim.h"

namespace kodavi {

namespace {

int64_t roundToInt(double v) {
    if (!std::isfinite(v)) return 0;
    double r = std::nearbyint(v);  // ties to even under the default rounding mode
    // These are the doubles nearest the int64 limits; a rounded value at or beyond them saturates
    // instead of reaching an out-of-range cast.
    if (r >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
    if (r <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(r);
}

std::string doubleText(double v) {
    if (!std::isfinite(v)) return "0";
    dec::Decimal d = dec::fromDouble(v);
    if (d.isZero()) return "0";
    // With digits "15" and exp 19 (1.5E+20), the first digit sits at 2 + 19 - 1 = 20.
    const int magnitude = static_cast<int>(d.digits.size()) + d.exp - 1;  // power of ten of the first digit
    // Numbers from 10^-5 up to just below 10^15 stay plain: 0.00001 stays plain, 0.000001 becomes
    // "1E-06" and 10^15 becomes "1E+15".
    if (magnitude >= 15 || magnitude < -5) {
        // Scientific form as the runtime wrote very large and very small numbers: 1.5E+20.
        std::string s = d.neg ? "-" : "";
        s += d.digits[0];
        if (d.digits.size() > 1) {
            s += '.';
            s += d.digits.substr(1);
        }
        char buf[16];
        std::snprintf(buf, sizeof buf, "E%c%02d", magnitude < 0 ? '-' : '+', std::abs(magnitude));
        return s + buf;
    }
    return dec::toPlain(d);
}

bool readInt(const std::string& s, size_t& i, int minDigits, int maxDigits, int& out) {
    int n = 0, v = 0;
    while (i < s.size() && n < maxDigits && s[i] >= '0' && s[i] <= '9') {
        v = v * 10 + (s[i] - '0');
        ++i;
        ++n;
    }
    // The value read so far is stored even when too few digits were found; callers test the result
    // first.
    out = v;
    return n >= minDigits;
}

// "d/m/yyyy[ h:m[:s]]" or "yyyy-mm-dd[ hh:mm[:ss]]" (also with "T").
std::optional<Date> parseDateText(const std::string& text) {
    const std::string s = TrimWhiteSpace(text, " \t");
    if (s.empty()) return std::nullopt;
    size_t i = 0;
    int a = 0, m = 0, c = 0;
    if (!readInt(s, i, 1, 4, a)) return std::nullopt;
    int year, day;
    // i is 4 only when exactly four digits were read from the start, so "2024-3-5" is
    // year-month-day and "24-3-5" is rejected.
    if (i < s.size() && s[i] == '-' && i == 4) {
        ++i;
        if (!readInt(s, i, 1, 2, m) || i >= s.size() || s[i] != '-') return std::nullopt;
        ++i;
        if (!readInt(s, i, 1, 2, c)) return std::nullopt;
        year = a;
        day = c;
    } else if (i < s.size() && s[i] == '/') {
        ++i;
        if (!readInt(s, i, 1, 2, m) || i >= s.size() || s[i] != '/') return std::nullopt;
        ++i;
        // Day/month/year needs a four-digit year: "5/3/2024" parses, "5/3/24" does not.
        if (!readInt(s, i, 4, 4, c)) return std::nullopt;
        year = c;
        day = a;
    } else {
        return std::nullopt;
    }
    int hh = 0, nn = 0, ss = 0;
    if (i < s.size()) {
        if (s[i] != ' ' && s[i] != 'T') return std::nullopt;
        ++i;
        if (!readInt(s, i, 1, 2, hh) || i >= s.size() || s[i] != ':') return std::nullopt;
        ++i;
        if (!readInt(s, i, 1, 2, nn)) return std::nullopt;
        if (i < s.size() && s[i] == ':') {
            ++i;
            if (!readInt(s, i, 1, 2, ss)) return std::nullopt;
        }
        // The time must end the text and be in range: "5/3/2024 14:30" gives 14:30:00, while
        // "5/3/2024 24:00" is rejected.
        if (i != s.size() || hh > 23 || nn > 59 || ss > 59) return std::nullopt;
    }
    // The date alone is checked first, so whatever Date::fromYMD rejects gives nullopt.
    if (!Date::fromYMD(year, m, day)) return std::nullopt;
    return Date::fromYMDHMS(year, m, day, hh, nn, ss);
}

}  // namespace

int64_t Value::toInt() const {
    switch (kind()) {
        case Kind::Null: return 0;
        case Kind::Integer: return std::get<int64_t>(v_);
        // Rounded ties to even at whole units, then divided exactly: 2.5 gives 2 and 3.5 gives 4.
        case Kind::Currency: return std::get<Money>(v_).round(0, false).raw() / Money::kScale;
        case Kind::Double: return roundToInt(std::get<double>(v_));
        case Kind::Date: return roundToInt(std::get<Date>(v_).serial());
        case Kind::Text: {
            auto d = dec::parse(std::get<std::string>(v_));
            if (!d) return 0;
            // Text also rounds ties to even at whole units; a number too large for int64 saturates
            // by its sign.
            auto raw = dec::toScaled(dec::roundAt(*d, 0, dec::RoundMode::HalfEven), 0);
            if (raw) return *raw;
            return d->neg ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
        }
    }
    return 0;
}

Money Value::toMoney() const {
    switch (kind()) {
        case Kind::Null: return Money();
        case Kind::Integer: return Money::fromInt(std::get<int64_t>(v_));
        case Kind::Currency: return std::get<Money>(v_);
        case Kind::Double: return Money::fromDouble(std::get<double>(v_));
        case Kind::Date: return Money::fromDouble(std::get<Date>(v_).serial());
        // Text that does not parse as an amount gives zero.
        case Kind::Text: return Money::parse(std::get<std::string>(v_)).value_or(Money());
    }
    return Money();
}

double Value::toDouble() const {
    switch (kind()) {
        case Kind::Null: return 0.0;
        case Kind::Integer: return static_cast<double>(std::get<int64_t>(v_));
        case Kind::Currency: return std::get<Money>(v_).toDouble();
        case Kind::Double: return std::get<double>(v_);
        case Kind::Date: return std::get<Date>(v_).serial();
        case Kind::Text: {
            auto d = dec::parse(std::get<std::string>(v_));
            return d ? dec::toDouble(*d) : 0.0;
        }
    }
    return 0.0;
}

Date Value::toDate() const {
    switch (kind()) {
        case Kind::Null: return Date();
        // Numbers are taken as date serials.
        case Kind::Integer: return Date::fromSerial(static_cast<double>(std::get<int64_t>(v_)));
        case Kind::Currency: return Date::fromSerial(std::get<Money>(v_).toDouble());
        case Kind::Double: return Date::fromSerial(std::get<double>(v_));
        case Kind::Date: return std::get<Date>(v_);
        case Kind::Text: {
            const std::string& s = std::get<std::string>(v_);
            if (auto d = parseDateText(s)) return *d;
            // Text in neither of the two date forms gives the empty Date.
            return Date();
        }
    }
    return Date();
}

std::string Value::toText() const {
    switch (kind()) {
        case Kind::Null: return {};
        case Kind::Integer: return std::to_string(std::get<int64_t>(v_));
        // Amounts use Money::toString, with "." as decimal, not the regional settings.
        case Kind::Currency: return std::get<Money>(v_).toString();
        case Kind::Double: return doubleText(std::get<double>(v_));
        case Kind::Date: {
            const Date d = std::get<Date>(v_);
            // The empty date prints as empty text, and " hh:mm:ss" is added only when the time of
            // day is nonzero.
            if (d.isEmpty()) return {};
            std::string s = d.toDMY();
            if (d.timeOfDay() != 0.0) {
                char buf[16];
                std::snprintf(buf, sizeof buf, " %02d:%02d:%02d", d.hour(), d.minute(), d.second());
                s += buf;
            }
            return s;
        }
        case Kind::Text: return std::get<std::string>(v_);
    }
    return {};
}

}  // namespace kodavi
