/*
 * Binds the screen names WESCRITURAS and WTCDECLARACIONES to the VNObjDsp entry points of the deed
 * panel and the declarations administrator.
 */
#include "deeds/deeds_screens.h"

#include "deeds/deed_panel.h"
#include "deeds/declarations_administrator.h"
#include "runtime/screens/screen_registry.h"

namespace kodavi {

void RegisterDeedsScreens() {
    RegisterScreenCall("WESCRITURAS", &DeedPanel::VNObjDsp);
    RegisterScreenCall("WTCDECLARACIONES", &DeclarationsAdministrator::VNObjDsp);
}

}  // namespace kodavi
