/*
 * Money's conversions and rounding, all done on the raw count of ten-thousandths. Text and doubles
 * pass through dec::Decimal scaled to four decimals. Rounding and products use divRound on 128-bit
 * integers, and clampRaw saturates at the int64 limits instead of wrapping.
 */
#include "runtime/values/money.h"

#include <cmath>
#include <limits>

#include "runtime/values/decimal_text.h"

namespace kodavi {

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

int64_t pow10i(int n) {
    int64_t p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

int64_t clampRaw(__int128 v) {
    if (v > kMax) return kMax;
    if (v < kMin) return kMin;
    return static_cast<int64_t>(v);
}

// q = a / b rounded (b > 0).
__int128 divRound(__int128 a, __int128 b, bool halfAway) {
    __int128 q = a / b;
    __int128 r = a % b;
    if (r == 0) return q;
    // Twice the remainder is compared with the divisor to tell below half, above half and exactly
    // half. For a=12350, b=100: q=123, r=50, twice=100, a tie, and q is odd, so the result is 124.
    // With a=12250, q=122 is even and stays at 122 unless halfAway is set.
    __int128 twice = (r < 0 ? -r : r) * 2;
    bool up;
    if (twice > b) {
        up = true;
    } else if (twice < b) {
        up = false;
    } else {
        up = halfAway || ((q % 2) != 0);
    }
    if (up) q += (a < 0) ? -1 : 1;
    return q;
}

}  // namespace

Money Money::fromDouble(double value) {
    // NaN and infinities give zero; a finite value too large for the raw range saturates at the
    // limit of its sign.
    if (!std::isfinite(value)) return Money();
    dec::Decimal d = dec::fromDouble(value);
    auto raw = dec::toScaled(d, 4);
    if (!raw) return Money(value < 0 ? kMin : kMax);
    return Money(*raw);
}

std::optional<Money> Money::parse(std::string_view text) {
    auto d = dec::parse(text);
    if (!d) return std::nullopt;
    auto raw = dec::toScaled(*d, 4);
    if (!raw) return std::nullopt;
    return Money(*raw);
}

std::string Money::toString() const { return dec::toPlain(dec::fromScaled(raw_, 4)); }

Money Money::round(int decimals, bool halfUp) const {
    if (decimals >= 4) return *this;
    // 10^18 is the largest power of ten an int64 holds, so pow10i(4 - decimals) stays in range.
    if (decimals < -14) decimals = -14;
    const int64_t unit = pow10i(4 - decimals);
    __int128 q = divRound(raw_, unit, halfUp);
    return Money(clampRaw(q * unit));
}

Money Money::truncate(int decimals) const {
    if (decimals >= 4) return *this;
    if (decimals < -14) decimals = -14;
    const int64_t unit = pow10i(4 - decimals);
    // Integer division drops toward zero: raw -12399 at 2 decimals gives -12300.
    return Money((raw_ / unit) * unit);
}

Money operator*(Money a, Money b) {
    // Raw times raw counts 10^-8 units; dividing by kScale brings it back to ten-thousandths, ties
    // to even.
    __int128 p = static_cast<__int128>(a.raw_) * b.raw_;
    return Money(clampRaw(divRound(p, Money::kScale, false)));
}

}  // namespace kodavi
