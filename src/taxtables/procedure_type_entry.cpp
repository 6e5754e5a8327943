/*
 * Defines the procedure type entry. Its two text boxes map to the id and description fields of
 * TIPOTRAMITE, the id is assigned by the database, and no control is listed among the capital
 * controls. The borderless layout is built once, and VNObjDsp hands the caller's key and mode to
 * EntryCall. No delete checks are declared here.
 */
#include "taxtables/procedure_type_entry.h"

namespace kodavi {

using namespace taxtables;

// The empty list means no control is given capital treatment.
ProcedureTypeEntry::ProcedureTypeEntry()
    : TaxEntryScreen(kCode, "TIPOTRAMITE",
                     {{kKey, "TipoTramiteId"}, {kDesc, "TipoTramiteDesc"}}, {},
                     /*keyAssigned=*/true) {}

const ViewDef& ProcedureTypeEntry::View() const {
    static const ViewDef view = [] {
        // No left or top is given, so the view keeps whatever defaults ViewDef has.
        ViewDef v{.caption = "Tipo Tramite", .width = 5895, .height = 3690,
                  .border = BorderStyle::None, .background = kBackground,
                  .backColor = kEntryBlue};
        v.controls = {
            EntryLabel("lbl4", "ID Trámite", 990, 1425, 1600),
            {.name = kKey, .kind = ControlKind::TextBox, .left = 2670, .top = 1425, .width = 540,
             .height = 285, .tabIndex = 0, .maxLength = 4, .type = InputType::Short, .digits = 4,
             .picture = "###0;-##0", .locked = true, .align = Align::Right, .font = "Courier New",
             .fontSize = 9},
            EntryLabel("lbl6", "Descripción", 990, 1785, 1600),
            {.name = kDesc, .kind = ControlKind::TextBox, .left = 2670, .top = 1785, .width = 2220,
             .height = 285, .tabIndex = 1, .maxLength = 20, .font = "Courier New", .fontSize = 9},
        };
        // Button tab order starts at 2, after the key (0) and the description (1).
        AddEntryButtons(v, {.navTop = 165, .navLeft = {2760, 3150, 3555, 3960}, .selectLeft = 4365,
                            .bottomTop = 3105, .deleteLeft = 1545, .helpLeft = 2955,
                            .enterLeft = 135, .cancelLeft = 4380, .firstTabIndex = 2});
        return v;
    }();
    return view;
}

int16_t ProcedureTypeEntry::VNObjDsp(int16_t& key, ScreenMode& mode) {
    return EntryCall(key, mode);
}

}  // namespace kodavi
