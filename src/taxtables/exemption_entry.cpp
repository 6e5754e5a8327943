/*
 * Defines the exemption entry screen. Its two text boxes map to the id and detail fields of
 * EXENSIONESSELLOS, the id is assigned by the database, and the detail is the one control listed
 * among the capital controls. The layout is built once and reused. VNObjDsp hands the caller's key
 * and mode to EntryCall, and DeleteChecks names the two index lookups on the acts table that can
 * block a deletion.
 */
#include "taxtables/exemption_entry.h"

namespace kodavi {

using namespace taxtables;

ExemptionEntry::ExemptionEntry()
    : TaxEntryScreen(kCode, "EXENSIONESSELLOS",
                     {{kKey, "ExensionesSellosId"}, {kDetail, "ExensionesSellosDetalle"}},
                     {kDetail}, /*keyAssigned=*/true) {}

const ViewDef& ExemptionEntry::View() const {
    // The static local is built by the lambda on the first call only. Every later call returns the
    // same ViewDef.
    static const ViewDef view = [] {
        ViewDef v{.caption = "ADM Exenciónes", .left = 45, .top = 420, .width = 8010,
                  .height = 3840, .background = kBackground, .backColor = kEntryBlue};
        v.controls = {
            {.name = "Rect20", .kind = ControlKind::Frame, .left = 360, .top = 570, .width = 7290,
             .height = 2145, .foreColor = kWhite},
            EntryLabel("lblVNA127", "Exención Id", 900, 1125, 1300),
            {.name = kKey, .kind = ControlKind::TextBox, .left = 2250, .top = 1125, .width = 540,
             .height = 285, .tabIndex = 0, .maxLength = 4, .type = InputType::Short, .digits = 4,
             .picture = "###0;-##0", .locked = true, .align = Align::Right, .font = "Courier New",
             .fontSize = 9},
            EntryLabel("lblVNA126", "Detalle", 900, 1605, 1300),
            {.name = kDetail, .kind = ControlKind::TextBox, .left = 2250, .top = 1605,
             .width = 5100, .height = 315, .tabIndex = 1, .maxLength = 70, .font = "Courier New",
             .fontSize = 9},
        };
        // Button tab order starts at 2, after the key (0) and the detail (1).
        AddEntryButtons(v, {.navTop = 90, .navLeft = {4395, 4785, 5190, 5595}, .selectLeft = 6000,
                            .bottomTop = 3210, .deleteLeft = 1950, .helpLeft = 3330,
                            .enterLeft = 570, .cancelLeft = 6330, .firstTabIndex = 2});
        return v;
    }();
    return view;
}

int16_t ExemptionEntry::VNObjDsp(int16_t& key, ScreenMode& mode) {
    return EntryCall(key, mode);
}

std::vector<DeleteCheck> ExemptionEntry::DeleteChecks() const {
    // Both checks use the same table under different indexes and give the same "Linea Actos"
    // label, so either match refuses the deletion with one message.
    return {{"DECJURESCRIBANOSSELLOSLINEAACT", "IDECJURESCRIBANOSSELLOSLINEAA2", "Linea Actos"},
            {"DECJURESCRIBANOSSELLOSLINEAACT", "IDECJURESCRIBANOSSELLOSLINEAA1", "Linea Actos"}};
}

}  // namespace kodavi
