/*
 * Lets the windows handle pending events, at most once per kInterval on the steady clock.
 */
#include "runtime/screens/ui_yield.h"

#include "runtime/screens/screen_host.h"

namespace kodavi {

void UiYield::Step() {
    const auto now = std::chrono::steady_clock::now();
    if (last_ && now - *last_ <= kInterval) return;
    last_ = now;
    ProcessPendingEvents();
}

}  // namespace kodavi
