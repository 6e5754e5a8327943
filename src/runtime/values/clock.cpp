/*
 * Gives the current local date and time from the system clock, or the date a test fixed until
 * reset clears it.
 */
#include "runtime/values/clock.h"

#include <chrono>
#include <ctime>

namespace kodavi {

std::optional<Date>& Clock::fixed() {
    static std::optional<Date> value;
    return value;
}

Date Clock::now() {
    if (fixed()) return *fixed();
    const auto tp = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(tp);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
    return Date::fromYMDHMS(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                            local.tm_min, local.tm_sec);
}

Date Clock::today() { return now().dateOnly(); }

void Clock::setFixed(Date now) { fixed() = now; }

void Clock::reset() { fixed().reset(); }

}  // namespace kodavi
