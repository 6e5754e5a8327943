/*
 * Builds the country selection list. It has seven grid columns from PAIS: three shown, and four
 * hidden that exist only to be filtered on. Filters are a key filter on the code, an at-least
 * filter on PaiEstado and Like filters on the five texts. View lays out the filter boxes and grid
 * once, VNObjDsp passes its out parameter to ShowFor, and OnChange capitalises three filter boxes
 * before the prompt base handles them.
 */
#include "registries/country_prompt.h"

#include "registries/code_table_look.h"
#include "runtime/values/like_pattern.h"

namespace kodavi {

using namespace code_table_look;

namespace {

// Makes a Like filter that matches the given grid column against the box's text, once
// LikeToPattern has turned that text into a pattern.
PromptFilter TextFilter(const char* control, int column) {
    return {.control = control, .column = column, .match = FilterMatch::Like,
            .pattern = [](const std::string& typed) { return field_text::LikeToPattern(typed); }};
}

}  // namespace

// Filter columns index the column list below, so the hidden columns 3 to 6 are still matched by
// their four text boxes. Column 0 must stay PaiCod: it is the key filter and the value TakeRow
// hands back.
CountryPrompt::CountryPrompt()
    : CodeSelectionList(
          kCode, kGrid,
          {{.field = "PaiCod", .type = FieldType::Int16, .caption = "Código", .picture = "##0;-#0",
            .width = 900},
           {.field = "PaiDenominacion", .type = FieldType::Text, .size = 50, .caption = "País",
            .width = 6000},
           {.field = "PaiEstado", .type = FieldType::Int16, .caption = "PaiEstado", .picture = "0",
            .width = 1100},
           // Filtered on, not shown.
           {.field = "PaiDenMin", .type = FieldType::Text, .size = 15, .visible = false},
           {.field = "Pai2Char", .type = FieldType::Text, .size = 2, .visible = false},
           {.field = "Pai3Char", .type = FieldType::Text, .size = 3, .visible = false},
           {.field = "PaiNacionalidad", .type = FieldType::Text, .size = 50, .visible = false}},
          {{.control = kCodeFilter, .isKey = true, .column = 0},
           TextFilter(kNameFilter, 1),
           {.control = kStateFilter, .column = 2, .match = FilterMatch::AtLeast},
           TextFilter(kLowerFilter, 3), TextFilter(kTwoFilter, 4), TextFilter(kThreeFilter, 5),
           TextFilter(kNationFilter, 6)}) {}

const ViewDef& CountryPrompt::View() const {
    static const ViewDef view = [] {
        ViewDef v{.caption = "Lista de Selección País", .width = 10155, .height = 7035,
                  .border = BorderStyle::None, .background = kBackground, .backColor = kEntryBlue};
        // The state filter sits right of the texts with tab 6, after the six boxes at 0 to 5. The
        // grid is 7 and the buttons are 8 to 10.
        ControlDef state = NumberBox(kStateFilter, 7920, 960, 330, 6, 1, "0");
        state.selectOnFocus = true;
        ControlDef enter = Button("Btn_enter1", "Confirmar", "Imagenes\\btnConfirmar.jpg", 240,
                                  6480, 1335, 345, 8);
        enter.isDefault = true;
        ControlDef cancel = Button("Btn_cancel1", "Cerrar", "Imagenes\\btnCerrar.jpg", 8580, 6480,
                                   1335, 345, 10);
        cancel.isCancel = true;
        v.controls = {
            Label("lblVNVCpaicod", "Código", 150, 240, 2050),
            NumberBox(kCodeFilter, 2220, 240, 540, 0, 3, "##0;-#0"),
            Label("lblVNVCpaidenominacion", "País", 150, 600, 2050),
            Box(kNameFilter, 2220, 600, 5300, 1, 50),
            Label("lblVNVCpaidenmin", "Denominación Minuscula", 150, 960, 2050),
            Box(kLowerFilter, 2220, 960, 1800, 2, 15),
            Label("lblVNVCpai2char", "Cod. de dos Letras", 150, 1320, 2050),
            Box(kTwoFilter, 2220, 1320, 400, 3, 2),
            Label("lblVNVCpai3char", "Cod. de tres Letras", 150, 1680, 2050),
            Box(kThreeFilter, 2220, 1680, 500, 4, 3),
            Label("lblVNVCpainacionalidad", "Nacionalidad", 150, 2040, 2050),
            Box(kNationFilter, 2220, 2040, 5300, 5, 50),
            Label("lblVNVCpaiestado", "PaiEstado", 6600, 960, 1200),
            state,
            {.name = kGrid, .kind = ControlKind::Grid, .left = 240, .top = 2520, .width = 9675,
             .height = 3780, .tabIndex = 7},
            enter,
            Button("Btn_help1", "Ayuda", "Imagenes\\btnAyuda.jpg", 4410, 6480, 1335, 345, 9),
            cancel,
        };
        return v;
    }();
    return view;
}

int16_t CountryPrompt::VNObjDsp(int16_t& PaiCod) { return ShowFor(PaiCod); }

// The fields keep the constructor's column order, with PaiCod first.
GridListScreen::BaseTable CountryPrompt::Base() const {
    return {"PAIS", "IPAIS",
            {"PaiCod", "PaiDenominacion", "PaiEstado", "PaiDenMin", "Pai2Char", "Pai3Char",
             "PaiNacionalidad"}};
}

void CountryPrompt::OnChange(const std::string& control) {
    // The name and the letter codes are typed in capitals.
    if (control == kNameFilter || control == kTwoFilter || control == kThreeFilter) {
        // The name and letter-code filters are forced to capitals, with the box rewritten only
        // when its text differs. The lower-case name and nationality filters are left as typed.
        const std::string upper = Capitals(Text(control));
        if (upper != Text(control)) SetText(control, upper);
    }
    // Runs after the conversion, so the prompt base sees the capitalised text.
    PromptScreen::OnChange(control);
}

}  // namespace kodavi
