/*
 * Applies date rules to Date serials. A picture is split into tokens (a run of one letter, or a
 * literal character) that FormatDate fills from the date's parts. Arithmetic goes either through
 * calendar months, clamping the day, or through seconds on a time-ordered key. Results are rebuilt
 * in stored form, with the time subtracted before day 0.
 */
#include "runtime/values/date_rules.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

#include "runtime/values/trim.h"

namespace kodavi::date_rules {

namespace {

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

struct Token {
    char letter = 0;  // 0 for a literal
    int count = 0;
    std::string literal;
};

std::vector<Token> tokenize(std::string_view picture) {
    std::vector<Token> tokens;
    for (size_t i = 0; i < picture.size();) {
        char c = lower(picture[i]);
        if (c == '\\') {
            Token t;
            if (i + 1 < picture.size()) t.literal = std::string(1, picture[i + 1]);
            tokens.push_back(t);
            i += 2;
            continue;
        }
        if (c == 'd' || c == 'm' || c == 'y' || c == 'h' || c == 'n' || c == 's') {
            size_t j = i;
            while (j < picture.size() && lower(picture[j]) == c) ++j;
            Token t;
            t.letter = c;
            t.count = static_cast<int>(j - i);
            tokens.push_back(t);
            i = j;
            continue;
        }
        Token t;
        t.literal = std::string(1, picture[i]);
        tokens.push_back(t);
        ++i;
    }
    return tokens;
}

std::string num(long v, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*ld", width, v);
    return buf;
}

double timeKey(Date d) {
    // Serial in time order: day number plus the time of day.
    const double day = std::trunc(d.serial());
    // -1.25 (06:00 on 29/12/1899) gives -1 + 0.25 = -0.75, which sorts after -1.0, midnight of
    // that same day.
    return day + std::fabs(d.serial() - day);
}

bool startsWithHh(std::string_view picture) {
    return picture.size() >= 2 && lower(picture[0]) == 'h' && lower(picture[1]) == 'h';
}

}  // namespace

std::string FormatDate(Date value, std::string_view picture) {
    // The empty serial -657434 has no fraction, so under a picture starting with hh its time parts
    // all read 0.
    if (value.isEmpty() && !startsWithHh(picture)) return {};
    const auto tokens = tokenize(picture);
    const int year = value.year(), month = value.month(), day = value.day();
    const int hour = value.hour(), minute = value.minute(), second = value.second();
    std::string out;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (!t.letter) {
            out += t.literal;
            continue;
        }
        const int two = t.count >= 2 ? 2 : 1;
        switch (t.letter) {
            case 'd': out += num(day, two); break;
            case 'y':
                // Three or more y's give the four-digit year; one or two give the last two digits,
                // padded: 2024 under "y" prints 24.
                if (t.count >= 3) {
                    out += num(year, 4);
                } else {
                    out += num(year % 100, 2);
                }
                break;
            case 'h': out += num(hour, two); break;
            case 'n': out += num(minute, two); break;
            case 's': out += num(second, two); break;
            case 'm': {
                // Minutes when it follows an hour or precedes seconds.
                bool minutes = false;
                // Walks back to the nearest letter token, skipping literals, so in "hh:mm" the
                // colon does not hide the hour. Only if that letter is not an hour does it look
                // ahead for seconds: in "dd/mm/yy" m is the month.
                for (size_t j = i; j-- > 0;) {
                    if (tokens[j].letter) {
                        minutes = tokens[j].letter == 'h';
                        break;
                    }
                }
                if (!minutes) {
                    for (size_t j = i + 1; j < tokens.size(); ++j) {
                        if (tokens[j].letter) {
                            minutes = tokens[j].letter == 's';
                            break;
                        }
                    }
                }
                out += num(minutes ? minute : month, two);
                break;
            }
        }
    }
    return out;
}

std::string FormatDate(const Value& value, std::string_view picture) {
    return FormatDate(value.isNull() ? Date() : value.toDate(), picture);
}

int16_t Month(Date date) {
    if (date.isEmpty()) return 0;
    return static_cast<int16_t>(date.month());
}

Date DateAdd(std::string_view interval, long number, Date date) {
    if (date.isEmpty()) return date;
    std::string iv;
    for (char c : interval) iv += lower(c);
    auto addMonths = [&](long months) -> Date {
        // Counts months from year 0 so that adding can cross years: March 2024 plus 11 is 2024*12
        // + 2 + 11 = 24301, which is year 2025, month 2.
        const long total = date.year() * 12L + (date.month() - 1) + months;
        const int y = static_cast<int>(std::floor(total / 12.0));
        const int m = static_cast<int>(total - y * 12L) + 1;
        if (y < 100 || y > 9999) return date;
        // Day 0 of the month after is the target month's last day, so 31 January 2024 plus one
        // month clamps to 29 February.
        const Date last = Date::serialOf(y, m + 1, 0);
        const int d = std::min(date.day(), last.day());
        auto target = Date::fromYMD(y, m, d);
        if (!target) return date;
        const double time = date.timeOfDay();
        return Date::fromSerial(target->serial() >= 0 ? target->serial() + time : target->serial() - time);
    };
    auto addSeconds = [&](double seconds) -> Date {
        // Works on the time-ordered key so that crossing 30/12/1899 moves the clock the right way.
        // floor then splits day and time: key -0.75 gives day -1 and time 0.25, which is stored as
        // -1.25.
        const double t = timeKey(date) + seconds / 86400.0;
        const double day = std::floor(t);
        const double time = t - day;
        Date r = Date::fromSerial(day >= 0 ? day + time : day - time);
        if (r.year() < 100 || r.year() > 9999) return date;
        return r;
    };
    if (iv == "yyyy") return addMonths(number * 12);
    if (iv == "q") return addMonths(number * 3);
    if (iv == "m") return addMonths(number);
    if (iv == "ww") return addSeconds(number * 7.0 * 86400.0);
    if (iv == "d" || iv == "y" || iv == "w") return addSeconds(number * 86400.0);
    if (iv == "h") return addSeconds(number * 3600.0);
    if (iv == "n") return addSeconds(number * 60.0);
    if (iv == "s") return addSeconds(static_cast<double>(number));
    return date;
}

// Rebuilds the date from its parts without the time. The empty date reads as 01/01/0100, which
// YmdToDate builds back into the empty serial.
Date DateOnly(Date dateTime) { return YmdToDate(dateTime.year(), dateTime.month(), dateTime.day()); }

Date YmdToDate(int year, int month, int day) {
    if (day <= 0 || month <= 0 || day > 31 || month > 12) return Date();
    if ((month == 2 && day > 29) || ((month == 4 || month == 6 || month == 9 || month == 11) && day > 30))
        return Date();
    if (year < 0 || year > 9999) return Date();
    if (year <= 39) {
        year += 2000;
    } else if (year <= 99) {
        year += 1900;
    }
    // serialOf rolls 29 February of a common year over to 1 March.
    return Date::serialOf(year, month, day);
}

Date YmdhmsToDateTime(int year, int month, int day, int hour, int minute, int second) {
    const Date date = YmdToDate(year, month, day);
    const double time = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
    return Date::fromSerial(date.serial() >= 0 ? date.serial() + time : date.serial() - time);
}

Date EndOfMonth(Date date) {
    if (date.isEmpty()) return date;
    // Day 0 of the next month is this month's last day; in December, month 13 rolls into January
    // of the next year, so the result is 31 December.
    const Date last = Date::serialOf(date.year(), date.month() + 1, 0);
    // serialOf gives the empty date only outside years 100..9999; the date is then returned as it
    // was.
    if (last.isEmpty()) return date;
    return YmdhmsToDateTime(last.year(), last.month(), last.day(), 23, 59, 59);
}

bool CompareDates(Date value, std::string_view text, Date other) {
    const std::string op = TrimWhiteSpace(text);
    const double a = timeKey(value), b = timeKey(other);
    if (op == ">") return a > b;
    if (op == "<") return a < b;
    if (op == "=") return a == b;
    if (op == ">=") return a >= b;
    if (op == "<=") return a <= b;
    if (op == "<>") return a != b;
    return false;
}

Date TimePart(Date dateTime) {
    const double s = dateTime.serial();
    if (s == 0 || dateTime.isEmpty()) return Date::fromSerial(0);
    if (s > 0) return dateTime;
    // A serial before 30/12/1899 keeps only its fraction: -1.25 stores as 0.25, which is 06:00 on
    // 30/12/1899.
    return Date::fromSerial(dateTime.timeOfDay());
}

Date TimeToDateTime(Date dateTime) {
    if (dateTime.serial() >= 1) return dateTime;
    // A stored bare time such as 0.25 becomes -657434.25: the empty date's day at 06:00, with the
    // time away from zero as negative serials hold it.
    return Date::fromSerial(Date::kEmptySerial - dateTime.timeOfDay());
}

}  // namespace kodavi::date_rules
