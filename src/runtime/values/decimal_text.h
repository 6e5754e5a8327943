#pragma once
// Exact decimal numbers held as digit text, used wherever an amount must be
// rounded or cut the way it reads on screen rather than the way a binary
// double happens to hold it (2.345 rounds to 2.35, not 2.34).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kodavi::dec {

// value = (neg ? -1 : 1) * digits * 10^exp. digits has no leading or trailing
// zeros; zero is the empty digit string.
struct Decimal {
    bool neg = false;
    std::string digits;
    int exp = 0;

    bool isZero() const { return digits.empty(); }
    // Count of digits before the decimal point (at least 1: "0").
    int integerDigits() const;
};

enum class RoundMode {
    HalfAwayFromZero,  // 2.5 -> 3, -2.5 -> -3
    HalfUp,            // toward plus infinity: 2.5 -> 3, -2.5 -> -2
    HalfEven,          // 2.5 -> 2, 3.5 -> 4
    TowardZero,        // cut
};

// Reads a typed number: blanks around, an optional sign, digits with ","
// thousands separators in the integer part, an optional "." and decimals,
// an optional exponent ("1E3"). Anything else gives nullopt.
std::optional<Decimal> parse(std::string_view text);
// The double as its 15 significant digits (the digits a double shows as
// text). NaN and infinities read as zero.
Decimal fromDouble(double value, int significant = 15);
Decimal fromScaled(int64_t raw, int decimals);

// Rounds to the given count of decimals; a negative count rounds to tens,
// hundreds and so on.
Decimal roundAt(const Decimal& d, int decimals, RoundMode mode);

// "-1234.5" with at least minDecimals decimals (padded with zeros).
std::string toPlain(const Decimal& d, int minDecimals = 0);
double toDouble(const Decimal& d);
// The value times 10^decimals rounded ties to even; nullopt when it does not
// fit in 64 bits.
std::optional<int64_t> toScaled(const Decimal& d, int decimals);

}  // namespace kodavi::dec
