#include "taxtables/taxtables_screens.h"

#include "runtime/screens/screen_registry.h"
#include "taxtables/talicuotassellos.h"
#include "taxtables/tcaracterinvestido.h"
#include "taxtables/texencionessellos.h"
#include "taxtables/tregimenessellos.h"
#include "taxtables/ttasassellos.h"
#include "taxtables/ttipotramite.h"
#include "taxtables/wexenciones.h"
#include "taxtables/wimpuestos.h"
#include "taxtables/wregimenes.h"
#include "taxtables/wtasas.h"
#include "taxtables/wtccaracterinv.h"
#include "taxtables/wtcregimenes.h"
#include "taxtables/wtctipotramite.h"

namespace kodavi {

void RegisterTaxTableScreens() {
    RegisterScreenCall("WIMPUESTOS", &WIMPUESTOS::VNObjDsp);
    RegisterScreenCall("WTASAS", &WTASAS::VNObjDsp);
    RegisterScreenCall("WEXENCIONES", &WEXENCIONES::VNObjDsp);
    RegisterScreenCall("WTCREGIMENES", &WTCREGIMENES::VNObjDsp);
    RegisterScreenCall("WREGIMENES", &WREGIMENES::VNObjDsp);
    RegisterScreenCall("WTCCARACTERINV", &WTCCARACTERINV::VNObjDsp);
    RegisterScreenCall("WTCTIPOTRAMITE", &WTCTIPOTRAMITE::VNObjDsp);
    // The entries: the key (16-bit) and the mode, both handed back.
    RegisterScreenCall("TALICUOTASSELLOS", &TALICUOTASSELLOS::VNObjDsp);
    RegisterScreenCall("TTASASSELLOS", &TTASASSELLOS::VNObjDsp);
    RegisterScreenCall("TEXENCIONESSELLOS", &TEXENCIONESSELLOS::VNObjDsp);
    RegisterScreenCall("TREGIMENESSELLOS", &TREGIMENESSELLOS::VNObjDsp);
    RegisterScreenCall("TCARACTERINVESTIDO", &TCARACTERINVESTIDO::VNObjDsp);
    RegisterScreenCall("TTIPOTRAMITE", &TTIPOTRAMITE::VNObjDsp);
}

}  // namespace kodavi
