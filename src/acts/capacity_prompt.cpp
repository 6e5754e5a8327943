/*
 * Builds the capacity prompt over CARACTERINVESTIDO. It has three columns: the code, kept hidden;
 * the description, which is column 1 and the one filtered; and the optional flag, shown as Si or
 * No. Rows are read from code 0 upward. Text typed in the filter box is turned to capitals before
 * the base prompt handles the change. VNObjDsp clears the result before the screen runs and hands
 * it back afterwards, so closing without a choice returns 0.
 */
#include "acts/capacity_prompt.h"

#include <QString>

namespace kodavi {

CapacityPrompt::CapacityPrompt()
    : CodePrompt(
          kCode, kGrid,
          {{.field = "CaracterInvestidoId", .type = FieldType::Int16,
            .caption = "Caracter Investido Id", .picture = "###0;-##0", .visible = false},
           {.field = "CaracterInvestidoDet", .type = FieldType::Text, .size = 25,
            .caption = "Caracter Investido", .width = 4200},
           {.field = "CaracterInvestidoOpcional", .type = FieldType::Int16, .caption = "Opcional",
            .width = 1100, .listKeys = {Value(1), Value(0)}, .listTexts = {"Si", "No"}}},
          {{.control = kFilter, .column = 1}}, "Btn_refresh") {}

const ViewDef& CapacityPrompt::View() const {
    // The lambda builds the layout once, on first use, and every instance shares that one layout.
    static const ViewDef view = [] {
        constexpr uint32_t kWhite = Rgb(255, 255, 255);
        ViewDef v{.caption = "Caracter Investido", .width = 7920, .height = 4950,
                  .icon = "Imagenes\\Folder.ico", .background = "Imagenes\\Maestros.jpg",
                  .backColor = Rgb(48, 105, 139)};
        // All four buttons sit in one row at top 4350 and share one size. Only the name, caption,
        // picture, left edge and tab order differ.
        const auto button = [](const char* name, const char* caption, const char* picture,
                               int left, int tab) {
            return ControlDef{.name = name, .kind = ControlKind::Button, .caption = caption,
                              .left = left, .top = 4350, .width = 1335, .height = 345,
                              .tabIndex = tab, .image = picture};
        };
        // Aceptar is marked as the default button and Cerrar as the cancel button. The two are
        // built first so their flags can be set before they go into the list.
        ControlDef enter = button("Btn_enter", "Aceptar", "Imagenes\\btnAceptar.jpg", 1440, 2);
        enter.isDefault = true;
        ControlDef cancel = button("Btn_cancel", "Cerrar", "Imagenes\\btnCerrar.jpg", 6255, 5);
        cancel.isCancel = true;
        v.controls = {
            {.name = "lblVNVCcaracterinvestidodet", .kind = ControlKind::Label,
             .caption = "Caracter Investido", .left = 240, .top = 285, .width = 2100,
             .height = 240, .transparent = true, .wordWrap = false, .bold = true,
             .foreColor = kWhite},
            {.name = kFilter, .kind = ControlKind::TextBox, .left = 2400, .top = 240,
             .width = 3300, .height = 315, .tabIndex = 0, .maxLength = 25, .font = "Courier New",
             .fontSize = 9},
            {.name = kGrid, .kind = ControlKind::Grid, .left = 240, .top = 720, .width = 7440,
             .height = 3450, .tabIndex = 1},
            enter,
            button("Btn_refresh", "Refrescar", "Imagenes\\btnRefrescar.jpg", 2850, 3),
            button("Btn_help", "Ayuda", "Imagenes\\btnAyuda.jpg", 4260, 4),
            cancel,
        };
        return v;
    }();
    return view;
}

int16_t CapacityPrompt::VNObjDsp(int16_t& frAV5Caracter) {
    // Resetting to 0 first means a close without a choice hands back 0, whatever the caller passed
    // in.
    return Envelope([&] { result_ = 0; }, [&] { frAV5Caracter = result_; });
}

GridListScreen::BaseTable CapacityPrompt::Base() const {
    return {"CARACTERINVESTIDO", "ICARACTERINVESTIDO",
            {"CaracterInvestidoId", "CaracterInvestidoDet", "CaracterInvestidoOpcional"}};
}

std::optional<std::vector<Value>> CapacityPrompt::StartKey() const {
    return std::vector<Value>{Value(0)};
}

void CapacityPrompt::OnChange(const std::string& control) {
    // Only the filter box is capitalised; changes in any other control go straight to the base
    // handler.
    if (control == kFilter) {
        // Typed in capitals.
        const std::string upper = QString::fromStdString(Text(control)).toUpper().toStdString();
        // SetText is called only when the capitalised text differs. For example, "ab" becomes
        // "AB", while "AB" is left as it is.
        if (upper != Text(control)) SetText(control, upper);
    }
    // The base handler runs for every control, after any capitalising, so it sees the filter text
    // already in capitals.
    PromptScreen::OnChange(control);
}

}  // namespace kodavi
