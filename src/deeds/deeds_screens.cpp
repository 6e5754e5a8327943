#include "deeds/deeds_screens.h"

#include "deeds/wescrituras.h"
#include "deeds/wtcdeclaraciones.h"
#include "runtime/screens/screen_registry.h"

namespace kodavi {

void RegisterDeedsScreens() {
    RegisterScreenCall("WESCRITURAS", &WESCRITURAS::VNObjDsp);
    RegisterScreenCall("WTCDECLARACIONES", &WTCDECLARACIONES::VNObjDsp);
}

}  // namespace kodavi
