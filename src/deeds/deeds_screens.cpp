#include "deeds/deeds_screens.h"

#include "deeds/wescrituras.h"
#include "runtime/screens/screen_registry.h"

namespace kodavi {

void RegisterDeedsScreens() {
    RegisterScreenCall("WESCRITURAS", &WESCRITURAS::VNObjDsp);
}

}  // namespace kodavi
