#pragma once
// Long loops over rows let the windows handle their pending events now and
// then, so the program does not look frozen: at most once every 10
// milliseconds, and always at the first step.
#include <chrono>
#include <optional>

namespace kodavi {

class UiYield {
public:
    static constexpr std::chrono::milliseconds kInterval{10};
    // Call after each step of the loop.
    void Step();

private:
    std::optional<std::chrono::steady_clock::time_point> last_;
};

}  // namespace kodavi
