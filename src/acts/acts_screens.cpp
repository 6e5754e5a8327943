#include "acts/acts_screens.h"

#include "acts/party_dialog.h"
#include "acts/property_dialog.h"
#include "acts/single_dwelling_dialog.h"
#include "acts/act_prompt.h"
#include "acts/capacity_prompt.h"
#include "acts/exemption_prompt.h"
#include "acts/fee_prompt.h"
#include "runtime/screens/screen_registry.h"

namespace kodavi {

void RegisterActsScreens() {
    // The chosen code comes back in the first argument.
    RegisterScreenCall("WVN0060", &CapacityPrompt::VNObjDsp);
    RegisterScreenCall("WVN0030", &ActPrompt::VNObjDsp);
    RegisterScreenCall("WVN00R0", &FeePrompt::VNObjDsp);
    RegisterScreenCall("WVN00I0", &ExemptionPrompt::VNObjDsp);
    RegisterScreenCall("WCARGAINMUEBLES", &PropertyDialog::VNObjDsp);
    RegisterScreenCall("WCARGACONTRATANTES", &PartyDialog::VNObjDsp);
    RegisterScreenCall("WCARGAVUNICA", &SingleDwellingDialog::VNObjDsp);
    // ActPanel takes its parameters as one ActPanelArgs and
    // PropertySelection is opened by the act panel only: both are called
    // directly by their callers.
}

}  // namespace kodavi
