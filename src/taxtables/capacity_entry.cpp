/*
 * Defines the screen that edits one invested character. The constructor ties four controls to
 * CARACTERINVESTIDO columns, with a key the user types, and View builds the layout once.
 * StartSteps fills the optional combo. The counterpart comes from the prompt screen WVN0060,
 * opened from the button or the Contraparte menu entry, and Rule rejects an optional flag other
 * than 0 or 1.
 */
#include "taxtables/capacity_entry.h"

#include "runtime/system/msgbox.h"
#include "runtime/screens/screen_registry.h"

namespace kodavi {

using namespace taxtables;

// keyAssigned is false, so the code is typed rather than supplied; optional_ is the lookup for the
// optional column.
CapacityEntry::CapacityEntry()
    : TaxEntryScreen(kCode, "CARACTERINVESTIDO",
                     {{kCodeBox, "CaracterInvestidoId"},
                      {kDetail, "CaracterInvestidoDet"},
                      {kCounterpart, "CaracterInvestidoContraparte"},
                      {kOptional, "CaracterInvestidoOpcional", &optional_}},
                     {kDetail}, /*keyAssigned=*/false) {}

const ViewDef& CapacityEntry::View() const {
    static const ViewDef view = [] {
        ViewDef v{.caption = "Caracter Investido", .left = 45, .top = 420, .width = 6210,
                  .height = 5760, .background = kBackground, .backColor = kEntryBlue};
        // Builds the right-aligned four-digit short boxes used for both the code and the
        // counterpart.
        const auto number = [](const char* name, int top, int tab) {
            return ControlDef{.name = name, .kind = ControlKind::TextBox, .left = 2250, .top = top,
                              .width = 630, .height = 285, .tabIndex = tab, .maxLength = 4,
                              .type = InputType::Short, .digits = 4, .picture = "###0;-##0",
                              .align = Align::Right, .font = "Courier New", .fontSize = 9};
        };
        ControlDef counterpartLabel = EntryLabel("lblVNA318", "Contraparte", 600, 2205, 1500);
        counterpartLabel.foreColor = Rgb(240, 240, 240);  // the system menu colour
        v.controls = {
            {.name = "Rect20", .kind = ControlKind::Frame, .left = 360, .top = 630, .width = 5490,
             .height = 3435, .foreColor = kWhite},
            EntryLabel("lblVNA51", "Código ", 600, 1125, 1500),
            number(kCodeBox, 1125, 0),
            EntryLabel("lblVNA50", "Detalle", 600, 1665, 1500),
            {.name = kDetail, .kind = ControlKind::TextBox, .left = 2250, .top = 1665, .width = 3300,
             .height = 285, .tabIndex = 1, .maxLength = 25, .font = "Courier New", .fontSize = 9},
            counterpartLabel,
            number(kCounterpart, 2205, 2),
            {.name = kPrompt, .kind = ControlKind::Button, .caption = "...", .left = 2940,
             .top = 2190, .width = 375, .height = 315, .tabIndex = 20,
             .image = "Imagenes\\btnPrompt.jpg"},
            EntryLabel("lblVNA319", "Opcional", 600, 2745, 1500),
            {.name = kOptional, .kind = ControlKind::ComboBox, .left = 2250, .top = 2745,
             .width = 1000, .height = 315, .tabIndex = 3, .font = "Courier New", .fontSize = 9},
        };
        AddEntryButtons(v, {.navTop = 165, .navLeft = {630, 1020, 1425, 1830}, .selectLeft = 2235,
                            .bottomTop = 4500, .deleteLeft = 1755, .helpLeft = 3150,
                            .enterLeft = 360, .cancelLeft = 4545, .firstTabIndex = 4});
        return v;
    }();
    return view;
}

// code and mode pass by reference, so the values EntryCall leaves in them reach the caller.
int16_t CapacityEntry::VNObjDsp(int16_t& code, ScreenMode& mode) {
    return EntryCall(code, mode);
}

void CapacityEntry::StartSteps() {
    // The optional list: 1 "Si", then 0 "No"; a new row shows "No".
    optional_.SourceControl(*this, kOptional);
    optional_.Clear();
    optional_.AddItem(Value(1), "Si");
    optional_.AddItem(Value(0), "No");
    // ShowVariables runs after both items exist, so the stored flag can select its item.
    ShowVariables();
}

// Field 4 is the optional flag. A value other than 0 or 1, for example 2, shows the range message
// and fails the rule.
bool CapacityEntry::Rule(int field) {
    if (field == 4) {
        const int64_t flag = Var(4).toInt();
        if (flag != 0 && flag != 1) {
            MsgBox(kMsgOptionalRange, MsgButtons::Ok, MsgIcon::Exclamation);
            return false;
        }
    }
    return true;
}

std::vector<DeleteCheck> CapacityEntry::DeleteChecks() const {
    return {{"DECJURESCRIBANOSSELLOSCONTRATA", "IDECJURESCRIBANOSSELLOSCONTRA2", "Contratantes"}};
}

bool CapacityEntry::OnClick(const std::string& control) {
    if (control == kPrompt) {
        PickCounterpart();
        return true;
    }
    return TaxEntryScreen::OnClick(control);
}

// The Contraparte menu entry runs the same pick as the button, through RunHandler; any other id
// goes to the base.
void CapacityEntry::VNDspMnu(const std::string& id) {
    if (id == "Contraparte") {
        RunHandler([this] { PickCounterpart(); });
        return;
    }
    TaxEntryScreen::VNDspMnu(id);
}

// The current counterpart goes in as the only argument, and the prompt may replace it: with 12 in
// field 3 and 7 chosen, field 3 becomes 7. IsBusy goes back to its earlier value both after the
// call and when the call throws. An argument list that comes back empty sets field 3 to 0.
void CapacityEntry::PickCounterpart() {
    std::vector<Value> args{Value(static_cast<int64_t>(Var(3).toInt()))};
    const bool wasBusy = IsBusy;
    IsBusy = true;  // no closing while the prompt is open
    try {
        OpenScreen("WVN0060", args);
    } catch (...) {
        IsBusy = wasBusy;
        throw;
    }
    IsBusy = wasBusy;
    SetVar(3, args.empty() ? Value(0) : Value(static_cast<int64_t>(args[0].toInt())));
}

}  // namespace kodavi
