/*
 * Defines the screen that edits one stamp-tax act type. The constructor ties the header controls
 * to ALICUOTASSELLOS columns and describes the grid of dated rate lines, and View builds the
 * window layout once. StartSteps fills the compare combo with V, N and C before the base steps
 * run. Rule keeps stored values the controls cannot show, using flagClicked_, which OnClick sets
 * and vn_Init_all clears.
 */
#include "taxtables/act_type_entry.h"

namespace kodavi {

using namespace taxtables;

namespace {

// The cancellation code is read with the row and written back unchanged;
// no control shows it.
constexpr const char* kReqCancel = "vnReqCancel";

}  // namespace

// Each pair ties a control to a column, and compare_ is attached as the lookup of the compare
// column. The grid has six line columns with their captions and widths. The second block names the
// lines table, its index and the header column that links each line to its act type.
ActTypeEntry::ActTypeEntry()
    : DatedLinesScreen(
          kCode, "ALICUOTASSELLOS",
          {{kKey, "AlicuotasSellosId"},
           {kDetail, "AlicuotasSellosDetalle"},
           {kWithFee, "AlicuotasSellosConTasa"},
           {kCompare, "AlicuotasSellosCompara", &compare_},
           {kReqCancel, "AlicuotasSellosReqCancel"}},
          {kDetail},
          DatedLineColumns({"AlicuotasSellosLineaId", "AlicuotasSellosLineaPorcentaje",
                            "AlicuotasSellosLineaFijo", "AlicuotasSellosLineaFecha",
                            "AlicuotasSellosLineaInteres", "AlicuotasSellosLineaCheck"},
                           {"Nro", "%", "Valor Fijo", "Fecha", "Interes", ""},
                           {450, 750, 1100, 1200, 700, 600}, FieldType::Int16, 4, "###0;-##0"),
          {.grid = kGrid,
           .table = "ALICUOTASSELLOSLINEAACTOS",
           .index = "IALICUOTASSELLOSLINEAACTOS",
           .parentField = "AlicuotasSellosId",
           .fields = {"AlicuotasSellosLineaId", "AlicuotasSellosLineaPorcentaje",
                      "AlicuotasSellosLineaFijo", "AlicuotasSellosLineaFecha",
                      "AlicuotasSellosLineaInteres", "AlicuotasSellosLineaCheck"},
           .usageIndex = "IDECJURESCRIBANOSSELLOSLINEAA4",
           .dateTitle = "AlicuotasSellos",
           .interestRangeMessage = kMsgInterestRange}) {}

const ViewDef& ActTypeEntry::View() const {
    // Built on the first call and shared by every ActTypeEntry afterwards.
    static const ViewDef view = [] {
        ViewDef v{.caption = "ADM Impuestos", .left = 45, .top = 420, .width = 7110, .height = 6660,
                  .border = BorderStyle::FixedDialog, .icon = "Imagenes\\47.ICO",
                  .background = kBackground, .backColor = Rgb(1, 102, 131)};
        ControlDef key{.name = kKey, .kind = ControlKind::TextBox, .left = 1800, .top = 390,
                       .width = 540, .height = 285, .tabIndex = 0, .maxLength = 4,
                       .type = InputType::Short, .digits = 4, .picture = "###0;-##0",
                       .locked = true, .align = Align::Right, .font = "Courier New", .fontSize = 9};
        ControlDef detail{.name = kDetail, .kind = ControlKind::TextBox, .left = 1800, .top = 750,
                          .width = 4980, .height = 960, .tabIndex = 1, .maxLength = 70,
                          .multiline = true, .font = "Courier New", .fontSize = 9};
        ControlDef withFee{.name = kWithFee, .kind = ControlKind::CheckBox, .caption = "Con Tasa",
                           .left = 1815, .top = 1755, .width = 1155, .height = 240, .tabIndex = 2,
                           .transparent = true, .font = "MS Sans Serif", .fontSize = 8.25,
                           .bold = true, .foreColor = kWhite};
        ControlDef compare{.name = kCompare, .kind = ControlKind::ComboBox, .left = 1800, .top = 2115,
                           .width = 1410, .height = 285, .tabIndex = 3, .font = "Courier New",
                           .fontSize = 9};
        ControlDef grid{.name = kGrid, .kind = ControlKind::Grid, .left = 1815, .top = 2505,
                        .width = 4980, .height = 3120, .tabIndex = 4};
        v.controls = {EntryLabel("lblVNA32", "Id", 120, 390, 1665),
                      key,
                      EntryLabel("lblVNA27", "Alícuota", 120, 750, 1665),
                      detail,
                      withFee,
                      EntryLabel("lblVNA313", "Compara Valores", 120, 2115, 1665),
                      compare,
                      EntryLabel("lbl24", "Historico", 120, 2505, 1665),
                      grid};
        AddEntryButtons(v, {.navTop = 75, .navLeft = {3930, 4320, 4725, 5130}, .selectLeft = 5535,
                            .bottomTop = 6075, .deleteLeft = 2730, .helpLeft = 4095,
                            .enterLeft = 1380, .cancelLeft = 5460, .firstTabIndex = 5});
        // AddEntryButtons supplies Btn_enter; this loop finds it by name and replaces its image
        // and caption.
        for (auto& c : v.controls)
            if (c.name == "Btn_enter") {
                c.image = "Imagenes\\btnAceptar.jpg";
                c.caption = "Aceptar";
            }
        return v;
    }();
    return view;
}

// Both arguments pass by reference to EntryCall, so the values it leaves in them reach the caller.
int16_t ActTypeEntry::VNObjDsp(int16_t& key, ScreenMode& mode) {
    return EntryCall(key, mode);
}

// The click flag is cleared after the base reset, so each record starts as not clicked.
void ActTypeEntry::vn_Init_all() {
    DatedLinesScreen::vn_Init_all();
    flagClicked_ = false;
}

// The combo is bound and filled before the base steps and ShowVariables run, so a stored code can
// be matched to an item when the record is shown.
void ActTypeEntry::StartSteps() {
    compare_.SourceControl(*this, kCompare);
    compare_.Clear();
    compare_.AddItem(Value("V"), "Valuación");
    compare_.AddItem(Value("N"), "No Compara");
    compare_.AddItem(Value("C"), "Compara");
    DatedLinesScreen::StartSteps();
    ShowVariables();
}

// Field 3 is the fee flag and field 4 the compare code. This rule never rejects; it only puts a
// stored value back into the field. A stored flag of 2 with the box unclicked is written back as
// 2. A stored compare code "I", which the list has no item for, stays "I" when nothing is chosen.
bool ActTypeEntry::Rule(int field) {
    if (field == 3) {
        // A flag other than 0 or 1 cannot show in the box: it stays as
        // stored until the box is clicked.
        const int64_t stored = RecordValue(3).toInt();
        if (!flagClicked_ && stored != 0 && stored != 1) SetVar(3, RecordValue(3));
    } else if (field == 4) {
        // Nothing chosen in the list and a stored code the list does not
        // offer: the stored code stays.
        const Value& stored = RecordValue(4);
        if (Var(4).toText().empty() && compare_.GetOrd(stored) < 0) SetVar(4, stored);
    }
    return true;
}

// Gives one check, naming the lines table and its index under the caption "Linea Actos".
std::vector<DeleteCheck> ActTypeEntry::DeleteChecks() const {
    return {{"ALICUOTASSELLOSLINEAACTOS", "IALICUOTASSELLOSLINEAACTOS", "Linea Actos"}};
}

// In display mode a click is handled but not counted, so Rule keeps the stored flag.
bool ActTypeEntry::OnClick(const std::string& control) {
    if (control == kWithFee) {
        if (Vn_mode != Mode::Display) flagClicked_ = true;
        return true;
    }
    return DatedLinesScreen::OnClick(control);
}

}  // namespace kodavi
