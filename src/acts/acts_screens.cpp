#include "acts/acts_screens.h"

#include "acts/wvn0060.h"
#include "runtime/screen_registry.h"

namespace kodavi {

void RegisterActsScreens() {
    // Argument: the chosen capacity comes back in the first.
    RegisterScreen("WVN0060", [](std::vector<Value>& args) {
        args.resize(1);
        int16_t chosen = 0;
        ScreenInstance<WVN0060>().VNObjDsp(chosen);
        args[0] = Value(static_cast<int64_t>(chosen));
    });
}

}  // namespace kodavi
