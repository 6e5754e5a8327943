#include "registries/registries_screens.h"

#include "registries/document_types.h"
#include "registries/person_lists.h"
#include "registries/place_prompts.h"
#include "registries/tcotizaciones.h"
#include "registries/testcivil.h"
#include "registries/tmonedasellos.h"
#include "registries/tpais.h"
#include "registries/wcotizaciones.h"
#include "registries/wmoneda.h"
#include "registries/wpersonains.h"
#include "registries/wselmoneda.h"
#include "registries/wvn00h0.h"
#include "registries/wvn00n0.h"
#include "runtime/screens/screen_registry.h"

namespace kodavi {

void RegisterRegistriesScreens() {
    RegisterScreenCall("WTCCONTRIBUYENTES", &WTCCONTRIBUYENTES::VNObjDsp);
    RegisterScreenCall("WPERSONAINS", &WPERSONAINS::VNObjDsp);
    RegisterScreenCall("WVN0100", &WVN0100::VNObjDsp);
    RegisterScreenCall("WSELCONT", &WSELCONT::VNObjDsp);
    RegisterScreenCall("WSELPROV", &WSELPROV::VNObjDsp);
    RegisterScreenCall("WSELLOCALIDADES", &WSELLOCALIDADES::VNObjDsp);
    RegisterScreenCall("WSELCALLES", &WSELCALLES::VNObjDsp);
    RegisterScreenCall("TDOCUMENTO", &TDOCUMENTO::VNObjDsp);
    RegisterScreenCall("WTCTIPOSDOCUMENTO", &WTCTIPOSDOCUMENTO::VNObjDsp);
    RegisterScreenCall("WSELTIPODOC", &WSELTIPODOC::VNObjDsp);
    // Currencies and exchange rates.
    RegisterScreenCall("WMONEDA", &WMONEDA::VNObjDsp);
    RegisterScreenCall("WCOTIZACIONES", &WCOTIZACIONES::VNObjDsp);
    RegisterScreenCall("TCOTIZACIONES", &TCOTIZACIONES::VNObjDsp);
    RegisterScreenCall("TMONEDASELLOS", &TMONEDASELLOS::VNObjDsp);
    RegisterScreenCall("WSELMONEDA", &WSELMONEDA::VNObjDsp);
    // Countries and civil states.
    RegisterScreenCall("TPAIS", &TPAIS::VNObjDsp);
    RegisterScreenCall("WVN00N0", &WVN00N0::VNObjDsp);
    RegisterScreenCall("TESTCIVIL", &TESTCIVIL::VNObjDsp);
    RegisterScreenCall("WVN00H0", &WVN00H0::VNObjDsp);
}

}  // namespace kodavi
