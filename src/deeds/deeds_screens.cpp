#include "deeds/deeds_screens.h"

#include "deeds/wtcdeclaraciones.h"
#include "runtime/screen_registry.h"

namespace kodavi {

void RegisterDeedsScreens() {
    // The agent in force comes back in the one argument.
    RegisterScreenCall("WTCDECLARACIONES", &WTCDECLARACIONES::VNObjDsp);
}

}  // namespace kodavi
