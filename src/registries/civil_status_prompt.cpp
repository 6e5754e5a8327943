/*
 * Sets up the civil-status selection list on CodeSelectionList. There are two grid columns from
 * ESTCIVIL, a key filter on the code and a Like filter on the description. View lays out the
 * filter boxes and grid once. VNObjDsp passes its out parameter to ShowFor, which leaves the
 * chosen code, or 0, in it.
 */
#include "registries/civil_status_prompt.h"

#include "registries/code_table_look.h"
#include "runtime/values/like_pattern.h"

namespace kodavi {

using namespace code_table_look;

// The code filter is the key one, so the list runs from the code typed. The description filter
// turns the typed text into a pattern with LikeToPattern before matching column 1.
CivilStatusPrompt::CivilStatusPrompt()
    : CodeSelectionList(
          kCode, kGrid,
          {{.field = "EstCod", .type = FieldType::Int16, .caption = "Código de estado civil",
            .picture = "0", .width = 2100},
           {.field = "EstDesc", .type = FieldType::Text, .size = 15, .caption = "Estado civiul",
            .width = 3000}},
          {{.control = kCodeFilter, .isKey = true, .column = 0},
           {.control = kDescFilter, .column = 1, .match = FilterMatch::Like,
            .pattern = [](const std::string& typed) { return field_text::LikeToPattern(typed); }}}) {}

const ViewDef& CivilStatusPrompt::View() const {
    static const ViewDef view = [] {
        ViewDef v{.caption = "Lista de Selección Estado Civil", .width = 6780, .height = 5235,
                  .border = BorderStyle::None, .background = kBackground, .backColor = kEntryBlue};
        ControlDef code = NumberBox(kCodeFilter, 2280, 240, 330, 0, 1, "0");
        code.selectOnFocus = true;
        ControlDef enter = Button("Btn_enter1", "Confirmar", "Imagenes\\btnConfirmar.jpg", 240,
                                  4680, 1335, 345, 3);
        enter.isDefault = true;
        ControlDef cancel = Button("Btn_cancel1", "Cerrar", "Imagenes\\btnCerrar.jpg", 5205, 4680,
                                   1335, 345, 5);
        cancel.isCancel = true;
        // The grid takes tab index 2, between the two filter boxes (0 and 1) and the buttons (3 to
        // 5).
        v.controls = {
            Label("lblVNVCestcod", "Código de estado civil", 240, 240, 2000),
            code,
            Label("lblVNVCestdesc", "Estado civiul", 240, 600, 2000),
            Box(kDescFilter, 2280, 600, 2000, 1, 15),
            {.name = kGrid, .kind = ControlKind::Grid, .left = 240, .top = 1080, .width = 6300,
             .height = 3420, .tabIndex = 2},
            enter,
            Button("Btn_help1", "Ayuda", "Imagenes\\btnAyuda.jpg", 2722, 4680, 1335, 345, 4),
            cancel,
        };
        return v;
    }();
    return view;
}

int16_t CivilStatusPrompt::VNObjDsp(int16_t& EstCod) { return ShowFor(EstCod); }

GridListScreen::BaseTable CivilStatusPrompt::Base() const {
    // EstCod stays first, in the same order as the grid columns, because TakeRow hands back the
    // first value of the chosen row.
    return {"ESTCIVIL", "IESTCIVIL", {"EstCod", "EstDesc"}};
}

}  // namespace kodavi
