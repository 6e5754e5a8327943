/*
 * Registers the four printing screens with the screen registry, each under its screen code and its
 * VNObjDsp entry, so that the runtime can open any of them by that name.
 */
#include "printing/printing_screens.h"

#include "printing/certificate_panel.h"
#include "printing/college_slip_panel.h"
#include "printing/interest_calculator_panel.h"
#include "printing/working_days_check_panel.h"
#include "runtime/screens/screen_registry.h"

namespace kodavi {

void RegisterPrintingScreens() {
    RegisterScreenCall("WBOLETADEPOSITO", &CertificatePanel::VNObjDsp);
    RegisterScreenCall("WBOLETADEPOSITOESCR", &CollegeSlipPanel::VNObjDsp);
    RegisterScreenCall("WCALCINT", &InterestCalculatorPanel::VNObjDsp);
    RegisterScreenCall("WEVALFECHAS", &WorkingDaysCheckPanel::VNObjDsp);
}

}  // namespace kodavi
