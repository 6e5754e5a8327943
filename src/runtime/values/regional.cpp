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

std::string Padded(int value, int width) {
    std::string s = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), '0');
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
    if (value.kind() == Value::Kind::Text) return field_text::FormatNumber(value, picture);
    return Localized(field_text::FormatNumber(value, picture), r);
}

std::string AmountText(Money value, const RegionalSettings& r) {
    // Money writes "." before its decimals and no grouping.
    return Localized(value.toString(), r);
}

std::string RealText(double value, const RegionalSettings& r) {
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
    const std::string& p = r.shortDate;
    const int y = value.year(), m = value.month(), d = value.day();
    std::string out;
    for (size_t i = 0; i < p.size();) {
        const char c = p[i];
        size_t run = 1;
        while (i + run < p.size() && p[i + run] == c) ++run;
        if (c == 'd') {
            out += Padded(d, run >= 2 ? 2 : 1);
        } else if (c == 'M') {
            out += Padded(m, run >= 2 ? 2 : 1);
        } else if (c == 'y') {
            out += run <= 2 ? Padded(y % 100, run == 2 ? 2 : 1) : Padded(y, 4);
        } else if (c == '\'') {
            // Quoted text prints as it stands.
            const size_t end = p.find('\'', i + 1);
            const size_t stop = end == std::string::npos ? p.size() : end;
            out += p.substr(i + 1, stop - i - 1);
            i = stop == p.size() ? stop : stop + 1;
            continue;
        } else {
            out.append(run, c);
        }
        i += run;
    }
    return out;
}

std::string TimeText(Date value, const RegionalSettings& r) {
    return Padded(value.hour(), 2) + r.timeSeparator + Padded(value.minute(), 2) + r.timeSeparator +
           Padded(value.second(), 2);
}

std::string Text(const Value& value, const RegionalSettings& r) {
    switch (value.kind()) {
        case Value::Kind::Null: return {};
        case Value::Kind::Integer: return std::to_string(value.toInt());
        case Value::Kind::Currency: return AmountText(value.toMoney(), r);
        case Value::Kind::Double: return RealText(value.toDouble(), r);
        case Value::Kind::Date: return DateText(value.toDate(), r);
        case Value::Kind::Text: return value.toText();
    }
    return {};
}

}  // namespace regional
}  // namespace kodavi
