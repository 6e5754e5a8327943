#include "acts/acts_screens.h"

#include "acts/wcargacontratantes.h"
#include "acts/wcargainmuebles.h"
#include "acts/wcargavunica.h"
#include "acts/wvn0030.h"
#include "acts/wvn0060.h"
#include "acts/wvn00i0.h"
#include "acts/wvn00r0.h"
#include "runtime/screens/screen_registry.h"

namespace kodavi {

void RegisterActsScreens() {
    // The chosen code comes back in the first argument.
    RegisterScreenCall("WVN0060", &WVN0060::VNObjDsp);
    RegisterScreenCall("WVN0030", &WVN0030::VNObjDsp);
    RegisterScreenCall("WVN00R0", &WVN00R0::VNObjDsp);
    RegisterScreenCall("WVN00I0", &WVN00I0::VNObjDsp);
    RegisterScreenCall("WCARGAINMUEBLES", &WCARGAINMUEBLES::VNObjDsp);
    RegisterScreenCall("WCARGACONTRATANTES", &WCARGACONTRATANTES::VNObjDsp);
    RegisterScreenCall("WCARGAVUNICA", &WCARGAVUNICA::VNObjDsp);
    // WCARGAACTO takes its parameters as one WCARGAACTO_Args and
    // WSELECCIONAINMUEBLES is opened by the act panel only: both are called
    // directly by their callers.
}

}  // namespace kodavi
