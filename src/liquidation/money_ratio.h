#pragma once
// Exact quotients of currency values. The tax and interest rules divide a
// currency amount by 100 or 1000 (a percentage, a per-mille rate) and round
// the result to four decimals, ties to even. Doing that on the scaled integer
// instead of through a double keeps exact ties exact, so a half ten-thousandth
// never lands on the wrong side because of binary representation.
#include <cstdint>

#include "runtime/values/money.h"

namespace kodavi::money_ratio {

// n / d rounded to the nearest whole number, ties to even (d > 0).
inline __int128 DivTiesEven(__int128 n, __int128 d) {
    __int128 q = n / d;
    __int128 r = n % d;  // same sign as n
    if (r < 0) {
        r = -r;
        if (2 * r > d || (2 * r == d && (q & 1) != 0)) --q;
    } else if (r > 0) {
        if (2 * r > d || (2 * r == d && (q & 1) != 0)) ++q;
    }
    return q;
}

// a / d, rounded to four decimals, ties to even.
inline Money Div(Money a, int64_t d) {
    return Money::fromRaw(static_cast<int64_t>(DivTiesEven(a.raw(), d)));
}

// a × b / d in one step (no rounding of the product), rounded to four
// decimals, ties to even.
inline Money MulDiv(Money a, Money b, int64_t d) {
    const __int128 n = static_cast<__int128>(a.raw()) * b.raw();
    return Money::fromRaw(static_cast<int64_t>(DivTiesEven(n, static_cast<__int128>(d) * Money::kScale)));
}

}  // namespace kodavi::money_ratio
