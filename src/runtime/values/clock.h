#pragma once
// The one source of "today" and "now" for the whole program, so that every
// rule that depends on the date can be tested with a fixed day.
#include <optional>

#include "runtime/values/date.h"

namespace kodavi {

class Clock {
public:
    static Date now();    // date and time
    static Date today();  // date only
    // Tests fix the clock; reset() returns to the system clock.
    static void setFixed(Date now);
    static void reset();

private:
    static std::optional<Date>& fixed();
};

// Fixes the clock for the life of a scope.
class FixedClock {
public:
    explicit FixedClock(Date now) { Clock::setFixed(now); }
    ~FixedClock() { Clock::reset(); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
};

}  // namespace kodavi
