#include "registries/registries_screens.h"

#include "registries/document_types.h"
#include "registries/person_lists.h"
#include "registries/place_prompts.h"
#include "registries/wpersonains.h"
#include "runtime/screen_registry.h"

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
}

}  // namespace kodavi
