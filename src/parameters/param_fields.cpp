#include "parameters/param_fields.h"
#include "runtime/values/utf8.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace kodavi::param_fields {

namespace {

bool IsSkippable(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits at the start of s, as a number; count receives how many there were.
long LeadingDigits(std::string_view s, int& count) {
    long v = 0;
    count = 0;
    while (count < static_cast<int>(s.size()) && IsDigit(s[count]) && count < 9) {
        v = v * 10 + (s[count] - '0');
        ++count;
    }
    return v;
}

}  // namespace

double LeadingNumber(std::string_view text) {
    // Gather the characters that form the number, skipping blanks, then read
    // them with from_chars: unlike strtod it ignores the process locale, whose
    // decimal point is "," on a Spanish desktop.
    std::string num;
    enum { Sign, Int, Frac, ExpSign, Exp } state = Sign;
    bool sawDigit = false;
    for (char c : text) {
        if (IsSkippable(c)) continue;
        if (state == Sign && (c == '+' || c == '-')) {
            num += c;
            state = Int;
            continue;
        }
        if (IsDigit(c)) {
            num += c;
            if (state == Sign) state = Int;
            if (state == ExpSign) state = Exp;
            if (state != Exp) sawDigit = true;
            continue;
        }
        if (c == '.' && (state == Sign || state == Int)) {
            num += c;
            state = Frac;
            continue;
        }
        if ((c == 'e' || c == 'E' || c == 'd' || c == 'D') && sawDigit && (state == Int || state == Frac)) {
            num += 'e';
            state = ExpSign;
            continue;
        }
        if (state == ExpSign && (c == '+' || c == '-') && num.back() == 'e') {
            num += c;
            continue;
        }
        break;
    }
    if (!sawDigit) return 0.0;
    // A dangling exponent mark ("12e") does not count.
    while (!num.empty() && (num.back() == 'e' || num.back() == '+' || num.back() == '-')) num.pop_back();
    double v = 0.0;
    const char* first = num.data();
    if (*first == '+') ++first;  // from_chars takes no plus sign
    auto [end, error] = std::from_chars(first, num.data() + num.size(), v);
    if (error == std::errc::result_out_of_range) return 0.0;
    if (error != std::errc() || !std::isfinite(v)) return 0.0;
    return v;
}

int WholeNumber(std::string_view text) {
    double v = std::nearbyint(LeadingNumber(text));  // default rounding: half to even
    if (v < -32768.0 || v > 32767.0) return 0;
    return static_cast<int>(v);
}

Money AmountX1000(std::string_view text) {
    // value / 1000 with four decimals is value * 10 ten-thousandths.
    double raw = std::nearbyint(LeadingNumber(text) * 10.0);
    if (!(std::fabs(raw) < 9.0e18)) return Money();
    return Money::fromRaw(static_cast<int64_t>(raw));
}

Date ParseDate(std::string_view text) {
    while (!text.empty() && IsSkippable(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSkippable(text.back())) text.remove_suffix(1);
    if (text.empty()) return Date::empty();
    char sep = 0;
    for (char c : {'/', '-', '.'}) {
        if (text.find(c) != std::string_view::npos) {
            sep = c;
            break;
        }
    }
    if (!sep) return Date::empty();
    size_t p1 = text.find(sep);
    size_t p2 = text.find(sep, p1 + 1);
    if (p2 == std::string_view::npos) return Date::empty();
    std::string_view dayPart = text.substr(0, p1);
    std::string_view monthPart = text.substr(p1 + 1, p2 - p1 - 1);
    std::string_view yearPart = text.substr(p2 + 1);
    int nd = 0, nm = 0, ny = 0;
    long day = LeadingDigits(dayPart, nd);
    long month = LeadingDigits(monthPart, nm);
    long year = LeadingDigits(yearPart, ny);
    if (nd == 0 || nd > 2 || nd != static_cast<int>(dayPart.size())) return Date::empty();
    if (nm == 0 || nm > 2 || nm != static_cast<int>(monthPart.size())) return Date::empty();
    if (ny == 0 || ny > 4) return Date::empty();
    // Whatever follows the year (a time of day) is not looked at, as long as
    // the year ends there.
    if (ny < static_cast<int>(yearPart.size()) && IsDigit(yearPart[ny])) return Date::empty();
    if (year < 100) year += (year < 40) ? 2000 : 1900;
    auto d = Date::fromYMD(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
    return d ? *d : Date::empty();
}

std::string FormatDateShort(Date date) {
    if (date.isEmpty()) return {};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", date.day(), date.month(), date.year() % 100);
    return buf;
}

std::string CutToChars(std::string_view text, int maxChars) { return utf8::Cut(text, maxChars); }

}  // namespace kodavi::param_fields
