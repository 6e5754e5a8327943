#pragma once
// Fixed-point currency: a 64-bit integer counting ten-thousandths, the way the
// amounts of a declaration are stored and computed. Arithmetic between Money
// values is exact; conversions from double round to four decimals, ties to
// even, like every currency conversion of the program.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kodavi {

class Money {
public:
    static constexpr int64_t kScale = 10000;

    constexpr Money() = default;
    static constexpr Money fromRaw(int64_t raw) { return Money(raw); }
    static constexpr Money fromInt(int64_t whole) { return Money(whole * kScale); }
    // Rounds to four decimals, ties to even.
    static Money fromDouble(double value);
    // Parses "1234", "-12.5", "1,234.56" ("." decimal, "," thousands). Extra
    // decimals beyond four are rounded ties to even. Empty or bad text: nullopt.
    static std::optional<Money> parse(std::string_view text);

    constexpr int64_t raw() const { return raw_; }
    double toDouble() const { return static_cast<double>(raw_) / kScale; }
    // Plain text with the decimals needed, "." as decimal: "12.5", "-3", "0.0001".
    std::string toString() const;
    constexpr bool isZero() const { return raw_ == 0; }

    // Rounds to the given number of decimals (0..4): half away from zero when
    // halfUp is true, else ties to even.
    Money round(int decimals, bool halfUp = true) const;
    // Drops decimals beyond the given count (toward zero).
    Money truncate(int decimals) const;

    constexpr Money operator-() const { return Money(-raw_); }
    constexpr Money& operator+=(Money o) { raw_ += o.raw_; return *this; }
    constexpr Money& operator-=(Money o) { raw_ -= o.raw_; return *this; }
    friend constexpr Money operator+(Money a, Money b) { return Money(a.raw_ + b.raw_); }
    friend constexpr Money operator-(Money a, Money b) { return Money(a.raw_ - b.raw_); }
    friend constexpr Money operator*(Money a, int64_t k) { return Money(a.raw_ * k); }
    friend constexpr Money operator*(int64_t k, Money a) { return Money(a.raw_ * k); }
    // Exact product rounded to four decimals, ties to even.
    friend Money operator*(Money a, Money b);
    friend constexpr auto operator<=>(Money a, Money b) = default;
    friend constexpr bool operator==(Money a, Money b) = default;

private:
    constexpr explicit Money(int64_t raw) : raw_(raw) {}
    int64_t raw_ = 0;
};

}  // namespace kodavi
