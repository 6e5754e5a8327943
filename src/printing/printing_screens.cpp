#include "printing/printing_screens.h"

#include "printing/wboletadeposito.h"
#include "printing/wboletadepositoescr.h"
#include "printing/wcalcint.h"
#include "printing/wevalfechas.h"
#include "runtime/screens/screen_registry.h"

namespace kodavi {

void RegisterPrintingScreens() {
    RegisterScreenCall("WBOLETADEPOSITO", &WBOLETADEPOSITO::VNObjDsp);
    RegisterScreenCall("WBOLETADEPOSITOESCR", &WBOLETADEPOSITOESCR::VNObjDsp);
    RegisterScreenCall("WCALCINT", &WCALCINT::VNObjDsp);
    RegisterScreenCall("WEVALFECHAS", &WEVALFECHAS::VNObjDsp);
}

}  // namespace kodavi
