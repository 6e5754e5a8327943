/*
 * Builds the country entry window. The constructor binds seven boxes to the PAIS fields, and View
 * lays them out once with a locked program-name box and a locked footer box. StartSteps fills the
 * program-name box, and SelectKey opens the country prompt for a key. OnChange forces the name and
 * both letter codes to capitals before the base class handles the change.
 */
#include "registries/country_entry.h"

#include "registries/code_table_look.h"
#include "registries/country_prompt.h"
#include "runtime/shell/default_menu.h"

namespace kodavi {

using namespace code_table_look;

CountryEntry::CountryEntry()
    : BrowsingEntryScreen(kCode, "PAIS",
                          {{kCodeBox, "PaiCod"},
                           {kName, "PaiDenominacion"},
                           {kLower, "PaiDenMin"},
                           {kTwo, "Pai2Char"},
                           {kThree, "Pai3Char"},
                           {kNation, "PaiNacionalidad"},
                           {kState, "PaiEstado"}}) {}

const ViewDef& CountryEntry::View() const {
    static const ViewDef view = [] {
        ViewDef v{.caption = "País", .width = 9135, .height = 4020, .controlBox = false,
                  .background = kBackground, .backColor = kEntryBlue};
        // The state is a one-digit box with tab index 6, after the six text fields at 0 to 5.
        ControlDef state = NumberBox(kState, 2880, 3000, 330, 6, 1, "0");
        state.selectOnFocus = true;
        // The first and last boxes are locked and borderless, with white text on the window's
        // blue, so they read as captions rather than fields. The first one shows the text set in
        // StartSteps.
        v.controls = {
            {.name = "edtVNVPgmname", .kind = ControlKind::TextBox, .left = 7800, .top = 120,
             .width = 1200, .height = 285, .locked = true, .border = false, .align = Align::Right,
             .font = "Courier New", .fontSize = 9, .foreColor = kWhite, .backColor = kEntryBlue},
            Label("lblVNA141", "Código", 360, 840, 2400),
            NumberBox(kCodeBox, 2880, 840, 540, 0, 3, "##0;-#0"),
            Label("lblVNA135", "País", 360, 1200, 2400),
            Box(kName, 2880, 1200, 5900, 1, 50),
            Label("lblVNA136", "Denominación Minuscula", 360, 1560, 2400),
            Box(kLower, 2880, 1560, 1900, 2, 15),
            Label("lblVNA137", "Cod. de dos Letras", 360, 1920, 2400),
            Box(kTwo, 2880, 1920, 400, 3, 2),
            Label("lblVNA138", "Cod. de tres Letras", 360, 2280, 2400),
            Box(kThree, 2880, 2280, 500, 4, 3),
            Label("lblVNA139", "Nacionalidad", 360, 2640, 2400),
            Box(kNation, 2880, 2640, 5900, 5, 50),
            Label("lblVNA140", "PaiEstado", 360, 3000, 2400),
            state,
            {.name = "edtVNVPie", .kind = ControlKind::TextBox, .left = 360, .top = 3600,
             .width = 5400, .height = 285, .maxLength = 90, .locked = true, .border = false,
             .font = "Courier New", .fontSize = 9, .foreColor = kWhite, .backColor = kEntryBlue},
        };
        // The navigation buttons take tab indexes 9 to 12 and Seleccionar takes 13, after Aceptar
        // (7) and Cerrar (8).
        AddNavigationButtons(v, 360, 165, 9);
        ControlDef enter = Button("Btn_enter", "Aceptar", "imagenes\\btnAceptar.jpg", 6120, 3510,
                                  1335, 345, 7);
        enter.isDefault = true;
        ControlDef cancel = Button("Btn_cancel", "Cerrar", "imagenes\\btnCerrar.jpg", 7620, 3510,
                                   1335, 345, 8);
        cancel.isCancel = true;
        v.controls.push_back(enter);
        v.controls.push_back(cancel);
        return v;
    }();
    return view;
}

void CountryEntry::StartSteps() { SetText("edtVNVPgmname", "TPais"); }

void CountryEntry::VNDspMnu(const std::string& id) { default_menu::DoStandardCommand(id); }

std::optional<Value> CountryEntry::SelectKey() {
    int16_t code = 0;
    // The prompt writes the chosen code, or 0 when closed without a choice, and that value is
    // handed back as the key.
    ScreenInstance<CountryPrompt>().VNObjDsp(code);
    return Value(code);
}

void CountryEntry::OnChange(const std::string& control) {
    // The name and the letter codes are typed in capitals.
    if (control == kName || control == kTwo || control == kThree) {
        // The box is rewritten only when the capitals differ. If SetText raises another change,
        // that second pass finds the text already equal and stops there.
        const std::string upper = Capitals(Text(control));
        if (upper != Text(control)) SetText(control, upper);
    }
    // Runs after the conversion, so the base class sees the text already in capitals.
    BrowsingEntryScreen::OnChange(control);
}

}  // namespace kodavi
