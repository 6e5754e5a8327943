#include "acts/acts_screens.h"

#include "acts/wvn0060.h"
#include "runtime/screen_registry.h"

namespace kodavi {

void RegisterActsScreens() {
    // The chosen capacity comes back in the one argument.
    RegisterScreenCall("WVN0060", &WVN0060::VNObjDsp);
}

}  // namespace kodavi
