#include "taxtables/taxtables_screens.h"

#include "runtime/screen_registry.h"
#include "taxtables/tcaracterinvestido.h"
#include "taxtables/texencionessellos.h"
#include "taxtables/tregimenessellos.h"
#include "taxtables/ttipotramite.h"
#include "taxtables/wexenciones.h"
#include "taxtables/wregimenes.h"
#include "taxtables/wtccaracterinv.h"
#include "taxtables/wtcregimenes.h"
#include "taxtables/wtctipotramite.h"

namespace kodavi {

namespace {

// Entry screens: the key (16-bit) and the mode, both handed back.
template <class S>
void RegisterEntry(const std::string& name) {
    RegisterScreen(name, [](std::vector<Value>& args) {
        args.resize(2);
        int16_t key = static_cast<int16_t>(args[0].toInt());
        std::string mode = args[1].toText();
        ScreenInstance<S>().VNObjDsp(key, mode);
        args[0] = Value(static_cast<int64_t>(key));
        args[1] = Value(mode);
    });
}

}  // namespace

void RegisterTaxTableScreens() {
    RegisterScreenClass<WEXENCIONES>("WEXENCIONES");
    RegisterScreenClass<WTCREGIMENES>("WTCREGIMENES");
    RegisterScreenClass<WREGIMENES>("WREGIMENES");
    RegisterScreenClass<WTCCARACTERINV>("WTCCARACTERINV");
    RegisterScreenClass<WTCTIPOTRAMITE>("WTCTIPOTRAMITE");
    RegisterEntry<TEXENCIONESSELLOS>("TEXENCIONESSELLOS");
    RegisterEntry<TREGIMENESSELLOS>("TREGIMENESSELLOS");
    RegisterEntry<TCARACTERINVESTIDO>("TCARACTERINVESTIDO");
    RegisterEntry<TTIPOTRAMITE>("TTIPOTRAMITE");
}

}  // namespace kodavi
