#include "runtime/values/decimal_text.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace kodavi::dec {

namespace {

void normalize(Decimal& d) {
    size_t first = d.digits.find_first_not_of('0');
    if (first == std::string::npos) {
        d.digits.clear();
        d.neg = false;
        d.exp = 0;
        return;
    }
    d.digits.erase(0, first);
    size_t last = d.digits.find_last_not_of('0');
    // Trailing zeros move into the exponent: digits 1200 with exp -3 (1.200) become 12 with exp
    // -1.
    size_t trailing = d.digits.size() - 1 - last;
    d.digits.resize(last + 1);
    d.exp += static_cast<int>(trailing);
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

int Decimal::integerDigits() const {
    int n = static_cast<int>(digits.size()) + exp;
    return n > 0 ? n : 1;
}

std::optional<Decimal> parse(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b])) ++b;
    while (e > b && isBlank(text[e - 1])) --e;
    text = text.substr(b, e - b);

    Decimal d;
    size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        d.neg = text[i] == '-';
        ++i;
    }
    bool anyDigit = false;
    int fraction = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            d.digits.push_back(c);
            anyDigit = true;
        } else if (c == ',') {
            continue;
        } else {
            break;
        }
    }
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            d.digits.push_back(text[i]);
            ++fraction;
            anyDigit = true;
        }
    }
    if (!anyDigit) return std::nullopt;
    long exponent = 0;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool expNeg = false;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
            expNeg = text[i] == '-';
            ++i;
        }
        size_t start = i;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
        }
        if (i == start) return std::nullopt;
        if (expNeg) exponent = -exponent;
    }
    if (i != text.size()) return std::nullopt;
    // Every fraction digit was appended to the digits, so the exponent is lowered by their count:
    // "12.5e2" gives digits 125 and exp 2 - 1 = 1.
    d.exp = static_cast<int>(exponent) - fraction;
    normalize(d);
    return d;
}

Decimal fromDouble(double value, int significant) {
    Decimal d;
    if (!std::isfinite(value) || value == 0.0) return d;
    if (significant < 1) significant = 1;
    if (significant > 17) significant = 17;
    char buf[64];
    // Scientific form with significant-1 digits after the point gives exactly `significant`
    // digits, rounded by to_chars: 1234.5 at 3 gives "1.23e+03", which becomes digits 123 with exp
    // 1.
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific,
                             significant - 1);
    std::string_view s(buf, static_cast<size_t>(res.ptr - buf));
    // "-d.ddddde+XX"
    size_t i = 0;
    if (s[i] == '-') {
        d.neg = true;
        ++i;
    }
    int fraction = 0;
    bool afterPoint = false;
    for (; i < s.size() && s[i] != 'e'; ++i) {
        if (s[i] == '.') {
            afterPoint = true;
            continue;
        }
        d.digits.push_back(s[i]);
        if (afterPoint) ++fraction;
    }
    int exponent = 0;
    if (i < s.size()) {
        std::string_view ex = s.substr(i + 1);
        if (!ex.empty() && ex[0] == '+') ex.remove_prefix(1);
        std::from_chars(ex.data(), ex.data() + ex.size(), exponent);
    }
    d.exp = exponent - fraction;
    normalize(d);
    return d;
}

Decimal fromScaled(int64_t raw, int decimals) {
    Decimal d;
    if (raw == 0) return d;
    d.neg = raw < 0;
    // Takes the magnitude in unsigned arithmetic, so the most negative int64_t, whose negation
    // does not fit, still yields its 19 digits.
    uint64_t mag = raw < 0 ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
    d.digits = std::to_string(mag);
    d.exp = -decimals;
    normalize(d);
    return d;
}

Decimal roundAt(const Decimal& d, int decimals, RoundMode mode) {
    if (d.isZero()) return d;
    // 123.456 (digits 123456, exp -3) at 1 decimal has drop = -1 - (-3) = 2, which keeps 1234.
    long drop = static_cast<long>(-decimals) - d.exp;  // digits to remove at the right
    if (drop <= 0) return d;
    const long n = static_cast<long>(d.digits.size());
    std::string kept = drop < n ? d.digits.substr(0, static_cast<size_t>(n - drop)) : std::string();
    // Compare the dropped part with one half of the last kept unit.
    int cmpHalf;  // -1 below, 0 exactly half, 1 above
    // 0.0004 (digits 4, exp -4) at 2 decimals drops 2 digits from 1. The first dropped digit is
    // then a leading zero, so every mode leaves the result at zero.
    if (drop > n) {
        cmpHalf = -1;  // the first dropped digit is an implicit zero
    } else {
        char first = d.digits[static_cast<size_t>(n - drop)];
        if (first > '5') {
            cmpHalf = 1;
        } else if (first < '5') {
            cmpHalf = -1;
        } else {
            // normalized: no trailing zeros, so any further digit is nonzero
            cmpHalf = drop > 1 ? 1 : 0;
        }
    }
    bool up = false;
    switch (mode) {
        case RoundMode::TowardZero: up = false; break;
        case RoundMode::HalfAwayFromZero: up = cmpHalf >= 0; break;
        // Only the magnitude is held in kept, so HalfUp rounds ties toward plus infinity: 2.5
        // gives 3 but -2.5 gives -2.
        case RoundMode::HalfUp: up = d.neg ? cmpHalf > 0 : cmpHalf >= 0; break;
        case RoundMode::HalfEven: {
            // Ties go to the even kept digit: 2.5 gives 2 and 3.5 gives 4. With nothing kept (0.5
            // at 0 decimals) the digit counts as even and the result is 0.
            bool odd = !kept.empty() && ((kept.back() - '0') % 2 == 1);
            up = cmpHalf > 0 || (cmpHalf == 0 && odd);
            break;
        }
    }
    if (up) {
        // Adds one to the last kept digit with carry, and a carry out of all nines adds a leading
        // 1: 9.96 at 1 decimal gives 10.0, and 0.6 at 0 decimals (nothing kept) gives 1.
        int i = static_cast<int>(kept.size()) - 1;
        for (; i >= 0; --i) {
            if (kept[static_cast<size_t>(i)] == '9') {
                kept[static_cast<size_t>(i)] = '0';
            } else {
                ++kept[static_cast<size_t>(i)];
                break;
            }
        }
        if (i < 0) kept.insert(kept.begin(), '1');
    }
    Decimal r;
    r.neg = d.neg;
    r.digits = std::move(kept);
    r.exp = -decimals;
    normalize(r);
    return r;
}

std::string toPlain(const Decimal& d, int minDecimals) {
    if (minDecimals < 0) minDecimals = 0;
    std::string intPart, fracPart;
    if (d.isZero()) {
        intPart = "0";
    } else if (d.exp >= 0) {
        intPart = d.digits + std::string(static_cast<size_t>(d.exp), '0');
    } else {
        long n = static_cast<long>(d.digits.size());
        long f = -static_cast<long>(d.exp);
        if (f >= n) {
            intPart = "0";
            fracPart = std::string(static_cast<size_t>(f - n), '0') + d.digits;
        } else {
            intPart = d.digits.substr(0, static_cast<size_t>(n - f));
            fracPart = d.digits.substr(static_cast<size_t>(n - f));
        }
    }
    if (static_cast<int>(fracPart.size()) < minDecimals) {
        fracPart.append(static_cast<size_t>(minDecimals) - fracPart.size(), '0');
    }
    std::string out;
    if (d.neg && !d.isZero()) out.push_back('-');
    out += intPart;
    if (!fracPart.empty()) {
        out.push_back('.');
        out += fracPart;
    }
    return out;
}

double toDouble(const Decimal& d) {
    if (d.isZero()) return 0.0;
    std::string s;
    if (d.neg) s.push_back('-');
    s += d.digits;
    s += 'e';
    // Built as "<digits>e<exp>" so that from_chars does one correctly rounded conversion: digits
    // 125 with exp -2 give "125e-2", that is 1.25.
    s += std::to_string(d.exp);
    double v = 0.0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    // An out-of-range result with a positive exponent is too large and gives the largest finite
    // double with the value's sign; otherwise it is too small and gives 0.
    if (res.ec == std::errc::result_out_of_range) {
        if (d.exp > 0) return d.neg ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
        return 0.0;
    }
    return v;
}

std::optional<int64_t> toScaled(const Decimal& d, int decimals) {
    Decimal r = roundAt(d, decimals, RoundMode::HalfEven);
    if (r.isZero()) return int64_t{0};
    int zeros = r.exp + decimals;  // >= 0 after rounding
    if (zeros < 0) zeros = 0;
    // int64_t's largest value has 19 digits, so more cannot fit; this also bounds the 128-bit
    // accumulation below.
    if (static_cast<long>(r.digits.size()) + zeros > 19) return std::nullopt;
    unsigned __int128 mag = 0;
    for (char c : r.digits) mag = mag * 10 + static_cast<unsigned>(c - '0');
    for (int i = 0; i < zeros; ++i) mag *= 10;
    const unsigned __int128 limit =
        r.neg ? static_cast<unsigned __int128>(std::numeric_limits<int64_t>::max()) + 1
              : static_cast<unsigned __int128>(std::numeric_limits<int64_t>::max());
    if (mag > limit) return std::nullopt;
    if (r.neg) return static_cast<int64_t>(0 - static_cast<uint64_t>(mag));
    return static_cast<int64_t>(mag);
}

}  // namespace kodavi::dec
