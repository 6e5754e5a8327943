/*
 * Defines the fee type entry, a dated-lines screen over TASASSELLOS with its lines in
 * TASASSELLOSLINEA. The constructor maps four header fields and builds the six grid columns from
 * one shared field list. It also gives the lines definition its table, index, parent field, usage
 * index and messages. The layout is built once. A header cannot be deleted while it still has
 * lines, and any change to the compare box reselects its text.
 */
#include "taxtables/fee_type_entry.h"

namespace kodavi {

using namespace taxtables;

namespace {

// The cancellation code is read with the row and written back unchanged;
// no control shows it.
constexpr const char* kReqCancel = "vnReqCancel";

// A single static list feeds both the columns and def.fields, so the column order and the line
// field order always agree.
const std::vector<std::string>& LineFields() {
    static const std::vector<std::string> fields{"TasasSellosLineaId",   "TasasSellosLineaPorc",
                                                 "TasasSellosLineaFijo", "TasasSellosLineaFecha",
                                                 "TasasSellosLineaInteres", "TasasSellosCheck"};
    return fields;
}

}  // namespace

// kReqCancel maps a fourth field that has no control, so it is read and written with the row. The
// empty sixth caption leaves the check column unlabeled. That column is a Double of 18 digits
// here.
FeeTypeEntry::FeeTypeEntry()
    : DatedLinesScreen(
          kCode, "TASASSELLOS",
          {{kKey, "TasasSellosId"},
           {kDetail, "TasasSellosDetalle"},
           {kCompare, "TasasSellosCompara"},
           {kReqCancel, "TasasSellosReqCancel"}},
          {kDetail},
          DatedLineColumns(LineFields(), {"Tasa", "Porcentaje", "Importe Fijo", "Fecha", "Interes", ""},
                           {540, 1000, 1300, 1200, 700, 900}, FieldType::Double, 18,
                           "#################0;-################0"),
          {.grid = kGrid,
           .table = "TASASSELLOSLINEA",
           .index = "ITASASSELLOSLINEA",
           .parentField = "TasasSellosId",
           .fields = LineFields(),
           .usageIndex = "IDECJURESCRIBANOSSELLOSLINEAA3",
           .dateTitle = "TasasSellos",
           .interestRangeMessage = kMsgInterestRange}) {}

const ViewDef& FeeTypeEntry::View() const {
    static const ViewDef view = [] {
        ViewDef v{.caption = "Tasas Sellos", .left = 45, .top = 420, .width = 7920, .height = 6480,
                  .icon = "Imagenes\\47.ICO", .background = kBackground,
                  .backColor = Rgb(49, 111, 147)};
        // The key box is locked, so the code cannot be typed.
        ControlDef key{.name = kKey, .kind = ControlKind::TextBox, .left = 1680, .top = 270,
                       .width = 540, .height = 285, .tabIndex = 0, .maxLength = 4,
                       .type = InputType::Short, .digits = 4, .picture = "###0;-##0",
                       .locked = true, .align = Align::Right, .font = "Courier New", .fontSize = 9};
        ControlDef detail{.name = kDetail, .kind = ControlKind::TextBox, .left = 1680, .top = 630,
                          .width = 5955, .height = 690, .tabIndex = 1, .maxLength = 70,
                          .multiline = true, .font = "Courier New", .fontSize = 9};
        // maxLength 1 holds the one-character compare code.
        ControlDef compare{.name = kCompare, .kind = ControlKind::TextBox, .left = 1680, .top = 1395,
                           .width = 225, .height = 285, .tabIndex = 2, .maxLength = 1,
                           .font = "Courier New", .fontSize = 9};
        // The grid takes tab index 3, so the buttons start at 4.
        ControlDef grid{.name = kGrid, .kind = ControlKind::Grid, .left = 1680, .top = 1800,
                        .width = 5955, .height = 3840, .tabIndex = 3};
        v.controls = {EntryLabel("lbl13", "Código Tasa", 285, 270, 1300),
                      key,
                      EntryLabel("lbl15", "Detalle", 285, 630, 1300),
                      detail,
                      EntryLabel("lbl17", "Compara", 285, 1395, 1300),
                      compare,
                      EntryLabel("lbl24", "Historico", 285, 1800, 1300),
                      grid};
        AddEntryButtons(v, {.navTop = 0, .navLeft = {4335, 4725, 5130, 5535}, .selectLeft = 5940,
                            .bottomTop = 5910, .deleteLeft = 4935, .helpLeft = 3570,
                            .enterLeft = 2220, .cancelLeft = 6300, .firstTabIndex = 4});
        return v;
    }();
    return view;
}

int16_t FeeTypeEntry::VNObjDsp(int16_t& key, ScreenMode& mode) {
    return EntryCall(key, mode);
}

// A header with any line under ITASASSELLOSLINEA is refused deletion, labelled "Linea".
std::vector<DeleteCheck> FeeTypeEntry::DeleteChecks() const {
    return {{"TASASSELLOSLINEA", "ITASASSELLOSLINEA", "Linea"}};
}

// The base class handles the change first, and only then is the compare text selected.
void FeeTypeEntry::OnChange(const std::string& control) {
    DatedLinesScreen::OnChange(control);
    // The compare code is typed over: its one character is always selected.
    if (control == kCompare) SelectAllText(kCompare);
}

}  // namespace kodavi
