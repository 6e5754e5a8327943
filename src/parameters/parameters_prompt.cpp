/*
 * Builds the selection list over PARAMETROS and returns the chosen ParametrosId. The kFilters
 * table drives both the filter text boxes that View lays out and the PromptFilter list from
 * Filters. A filter's position in that table is also the grid column it compares. StartSteps sets
 * every filter to 0. TakeRow keeps the chosen row's first field in key_, and VNObjDsp copies key_
 * out to the caller once Envelope finishes.
 */
#include "parameters/parameters_prompt.h"

#include "runtime/values/field_text.h"

namespace kodavi {

namespace {

constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr const char* kP4 = "###0;-##0";
constexpr const char* kAgent = "######00000;-#####00000";
constexpr const char* kQuote = "###,###,##0.00;-##,###,##0.00";
constexpr const char* kRate = "########0.00;-#######0.00";

// One entry per filter. View builds the filter's label and text box from it, and Filters uses the
// entry's position as its grid column.
struct FilterSpec {
    const char* label;
    const char* control;
    InputType type;
    int digits;  // Short: digits; Currency: the whole length
    int decimals;
    const char* picture;
};

// The filters, in the order of the grid's columns behind them.
const FilterSpec kFilters[] = {
    {"Parametros Id", "edtVNVCparametrosid", InputType::Short, 4, 0, kP4},
    {"Agente Seleccionado", "edtVNVCparametrosagente", InputType::Currency, 11, 0, kAgent},
    {"Cotización Seleccionada", "edtVNVCparametroscotizacion", InputType::Currency, 12, 2, kQuote},
    {"Alicuota Seleccionada", "edtVNVCparametrosalicuota", InputType::Currency, 14, 2, kRate},
    {"Tasa Seleccionada", "edtVNVCparametrostasa", InputType::Currency, 14, 2, kRate},
    {"Período de Presentación en Dias", "edtVNVCparametrosperiodo", InputType::Short, 4, 0, kP4},
    {"Cantidad de Items", "edtVNVCparametroscantitems", InputType::Short, 4, 0, kP4},
};

// The order must match kFilters and Base's field list. Hidden columns still count as positions, so
// filters 3 to 6 compare the hidden columns.
std::vector<GridColumn> Columns() {
    return {
        {.field = "ParametrosId", .type = FieldType::Int16, .caption = "Parametros Id",
         .picture = kP4, .width = 1500},
        {.field = "ParametrosAgente", .type = FieldType::Currency,
         .caption = "Agente Seleccionado", .picture = kAgent, .width = 2200},
        {.field = "ParametrosCotizacion", .type = FieldType::Currency,
         .caption = "Cotización Seleccionada", .picture = kQuote, .width = 2400},
        // Not shown: the values the other filters compare.
        {.field = "ParametrosAlicuota", .type = FieldType::Currency, .visible = false},
        {.field = "ParametrosTasa", .type = FieldType::Currency, .visible = false},
        {.field = "ParametrosPeriodo", .type = FieldType::Int16, .visible = false},
        {.field = "ParametrosCantItems", .type = FieldType::Int16, .visible = false},
    };
}

// The column is the filter's index in kFilters, so "Tasa Seleccionada" (index 4) compares
// ParametrosTasa. Only index 0 is the key, and every filter matches AtLeast.
std::vector<PromptFilter> Filters() {
    std::vector<PromptFilter> out;
    int column = 0;
    for (const auto& f : kFilters) {
        out.push_back({.control = f.control, .isKey = column == 0, .column = column,
                       .match = FilterMatch::AtLeast});
        ++column;
    }
    return out;
}

}  // namespace

ParametersPrompt::ParametersPrompt() : PromptScreen(kCode, kGrid, Columns(), Filters()) {}

const ViewDef& ParametersPrompt::View() const {
    // Built once, on the first call, and shared by every later call.
    static const ViewDef v = [] {
        ViewDef d{.caption = "Selection List Parametros", .width = 8580, .height = 7035,
                  .border = BorderStyle::None, .background = "imagenes\\Maestros.jpg",
                  .backColor = Rgb(48, 105, 139)};
        // top grows by 360 per filter. After the seven filters it is 150 + 7*360 = 2670, which
        // puts the grid at 2790 with height 6300 - 2670 - 120 = 3510.
        int top = 150;
        int tab = 0;
        for (const auto& f : kFilters) {
            // The label sits 45 below its text box's top and shares the row.
            d.controls.push_back({.name = std::string("lbl") + f.control, .kind = ControlKind::Label,
                                  .caption = f.label, .left = 240, .top = top + 45, .width = 3450,
                                  .height = 240, .transparent = true, .wordWrap = false,
                                  .bold = true, .foreColor = kWhite});
            // Short filters allow 4 characters. Currency filters allow their digits, which hold
            // the whole length, so Cotización allows 12.
            d.controls.push_back({.name = f.control, .kind = ControlKind::TextBox, .left = 3720,
                                  .top = top, .width = 1800, .height = 315, .tabIndex = tab++,
                                  .maxLength = f.type == InputType::Short ? 4 : f.digits,
                                  .type = f.type, .digits = f.digits, .decimals = f.decimals,
                                  .picture = f.picture, .align = Align::Right});
            top += 360;
        }
        d.controls.push_back({.name = kGrid, .kind = ControlKind::Grid, .left = 240, .top = top + 120,
                              .width = 8100, .height = 6300 - top - 120, .tabIndex = tab++});
        // tab is captured by reference, so each button takes the next tab index in creation order:
        // filters 0-6, grid 7, Confirmar 8, Ayuda 9, Cerrar 10.
        auto button = [&](const char* name, const char* caption, const char* image, int left) {
            return ControlDef{.name = name, .kind = ControlKind::Button, .caption = caption,
                              .left = left, .top = 6480, .width = 1335, .height = 375,
                              .tabIndex = tab++, .image = image};
        };
        ControlDef enter = button("Btn_enter1", "Confirmar", "Imagenes\\btnConfirmar.jpg", 3480);
        enter.isDefault = true;
        d.controls.push_back(enter);
        d.controls.push_back(button("Btn_help1", "Ayuda", "Imagenes\\btnAyuda.jpg", 5040));
        ControlDef cancel = button("Btn_cancel1", "Cerrar", "Imagenes\\btnCerrar.jpg", 6600);
        cancel.isCancel = true;
        d.controls.push_back(cancel);
        return d;
    }();
    return v;
}

// The lambda assigns key from key_ without condition, so whatever the caller's key held is
// overwritten.
int16_t ParametersPrompt::VNObjDsp(int16_t& key) {
    return Envelope({}, [&] { key = key_; });
}

// The field order matches Columns. That makes row[0] in TakeRow ParametrosId.
GridListScreen::BaseTable ParametersPrompt::Base() const {
    return {"PARAMETROS", "IPARAMETROS",
            {"ParametrosId", "ParametrosAgente", "ParametrosCotizacion", "ParametrosAlicuota",
             "ParametrosTasa", "ParametrosPeriodo", "ParametrosCantItems"}};
}

void ParametersPrompt::StartSteps() {
    // Every filter starts at 0: rows with a negative value are not listed.
    for (const auto& f : kFilters) {
        SetEnabled(f.control, true);
        // Zero is formatted with each filter's own picture, so it appears as that box displays
        // numbers.
        SetText(f.control, field_text::FormatNumber(0.0, f.picture));
    }
}

void ParametersPrompt::TakeRow(const std::vector<Value>& row) {
    // Narrowed to int16_t, the width of ParametrosId.
    key_ = static_cast<int16_t>(row[0].toInt());
}

bool ParametersPrompt::OnClick(const std::string& control) {
    if (control == "Btn_enter1") {
        // The filters as they stand now, then the row.
        RefreshList();
        Choose();
        return true;
    }
    if (control == "Btn_cancel1") {
        Unload(UnloadMode::Code);
        return true;
    }
    // Every other control, Btn_help1 among them, is left to PromptScreen.
    return PromptScreen::OnClick(control);
}

}  // namespace kodavi
