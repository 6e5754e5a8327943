/*
 * Formats numbers, amounts, dates and times under a RegionalSettings, by default the process-wide
 * one kept in a function-local static. Picture formatting is done by field_text::FormatNumber with
 * "." and ","; Localized then puts in the separators of the settings. Amounts, doubles, dates and
 * times are built straight from the value's parts, with the settings' separators and short-date
 * form.
 */
#include "runtime/values/regional.h"

#include <charconv>
#include <cmath>

#include "runtime/values/field_text.h"

namespace kodavi {

namespace {

RegionalSettings& Current() {
    static RegionalSettings settings;
    return settings;
}

// The separators of a number written with "." and "," put in place at once,
// so that swapping them cannot mix them up.
std::string Localized(const std::string& text, const RegionalSettings& r) {
    std::string out;
    out.reserve(text.size() + 4);
    // Each character is mapped once, so with the default settings "1,234.5" becomes "1.234,5". Two
    // replace passes would turn both separators into the same one.
    for (char c : text) {
        if (c == '.')
            out += r.decimalSeparator;
        else if (c == ',')
            out += r.thousandsSeparator;
        else
            out += c;
    }
    return out;
}

// The magnitude of `value` in at least `width` digits.
void AppendPadded(std::string& out, int value, int width) {
    char buf[16];
    // The value is widened to int64 before negating so the most negative int does not overflow; no
    // sign is written. 7 at width 2 gives "07"; a longer value is never cut: 2024 at width 2 stays
    // "2024".
    const auto res = std::to_chars(buf, buf + sizeof buf, value < 0 ? -static_cast<int64_t>(value) : value);
    const int len = static_cast<int>(res.ptr - buf);
    if (len < width) out.append(static_cast<size_t>(width - len), '0');
    out.append(buf, res.ptr);
}

std::string Padded(int value, int width) {
    std::string s;
    AppendPadded(s, value, width);
    return s;
}

}  // namespace

const RegionalSettings& Regional() { return Current(); }

void SetRegional(const RegionalSettings& settings) { Current() = settings; }

namespace regional {

std::string FormatNumber(double value, std::string_view picture, const RegionalSettings& r) {
    return Localized(field_text::FormatNumber(value, picture), r);
}

std::string FormatNumber(Money value, std::string_view picture, const RegionalSettings& r) {
    return Localized(field_text::FormatNumber(value, picture), r);
}

std::string FormatNumber(const Value& value, std::string_view picture, const RegionalSettings& r) {
    // A Text value's result is not passed through Localized, so any dots and commas it contains
    // stay as they are.
    if (value.kind() == Value::Kind::Text) return field_text::FormatNumber(value, picture);
    return Localized(field_text::FormatNumber(value, picture), r);
}

std::string AmountText(Money value, const RegionalSettings& r) {
    std::string out;
    AppendAmount(out, value, r);
    return out;
}

void AppendAmount(std::string& out, Money value, const RegionalSettings& r) {
    const int64_t raw = value.raw();
    // The magnitude is taken in unsigned arithmetic so the most negative raw value has one too.
    // Raw -500 gives whole part "-0", then fraction 500 gives digits "0500", trimmed to "05":
    // "-0,05" with the default separator.
    const uint64_t mag = raw < 0 ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
    if (raw < 0) out += '-';
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, mag / Money::kScale);
    out.append(buf, res.ptr);
    uint64_t fraction = mag % Money::kScale;
    if (fraction == 0) return;
    out += r.decimalSeparator;
    // Four decimals, trailing zeros dropped.
    char digits[4];
    for (int i = 3; i >= 0; --i, fraction /= 10) digits[i] = static_cast<char>('0' + fraction % 10);
    int len = 4;
    while (digits[len - 1] == '0') --len;
    out.append(digits, static_cast<size_t>(len));
}

std::string RealText(double value, const RegionalSettings& r) {
    // Zero (also -0.0) prints "0"; infinities and NaN go through std::to_string, unlocalized.
    if (value == 0 || !std::isfinite(value)) return value == 0 ? "0" : std::to_string(value);
    // Written as printf's "%.15G" would in the "C" locale: the process
    // locale (which the toolkit takes from the desktop) must not choose the
    // decimal point. "1.5E-05" and "1E+15": the exponent keeps two digits at
    // least; only the decimal point changes.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    std::string out;
    for (const char* p = buf; p != res.ptr; ++p) {
        if (*p == '.')
            out += r.decimalSeparator;
        else
            out += *p == 'e' ? 'E' : *p;
    }
    return out;
}

std::string DateText(Date value, const RegionalSettings& r) {
    std::string out;
    AppendDate(out, value, r);
    return out;
}

void AppendDate(std::string& out, Date value, const RegionalSettings& r) {
    const std::string& p = r.shortDate;
    const int y = value.year(), m = value.month(), d = value.day();
    for (size_t i = 0; i < p.size();) {
        const char c = p[i];
        // A run of the same letter is one field. With 5 March 2024, "dd" gives "05", "M" gives "3"
        // and "yy" gives "24". Three or more y's give the full year in at least four digits.
        size_t run = 1;
        while (i + run < p.size() && p[i + run] == c) ++run;
        if (c == 'd') {
            AppendPadded(out, d, run >= 2 ? 2 : 1);
        } else if (c == 'M') {
            AppendPadded(out, m, run >= 2 ? 2 : 1);
        } else if (c == 'y') {
            if (run <= 2)
                AppendPadded(out, y % 100, run == 2 ? 2 : 1);
            else
                AppendPadded(out, y, 4);
        } else if (c == '\'') {
            // Quoted text prints as it stands.
            const size_t end = p.find('\'', i + 1);
            // An unclosed quote takes the rest of the picture as text; a closed one resumes after
            // its closing quote.
            const size_t stop = end == std::string::npos ? p.size() : end;
            out += p.substr(i + 1, stop - i - 1);
            i = stop == p.size() ? stop : stop + 1;
            continue;
        } else {
            // Any other character is copied, the whole run at once.
            out.append(run, c);
        }
        i += run;
    }
}

std::string TimeText(Date value, const RegionalSettings& r) {
    return Padded(value.hour(), 2) + r.timeSeparator + Padded(value.minute(), 2) + r.timeSeparator +
           Padded(value.second(), 2);
}

std::string Text(const Value& value, const RegionalSettings& r) {
    switch (value.kind()) {
        case Value::Kind::Null: return {};
        // Integers use std::to_string, so they are never grouped or localized.
        case Value::Kind::Integer: return std::to_string(value.toInt());
        case Value::Kind::Currency: return AmountText(value.toMoney(), r);
        case Value::Kind::Double: return RealText(value.toDouble(), r);
        case Value::Kind::Date: return DateText(value.toDate(), r);
        case Value::Kind::Text: return value.toText();
    }
    // Reached only for a kind outside the cases above.
    return {};
}

}  // namespace regional
}  // namespace kodavi
