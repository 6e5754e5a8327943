/*
 * A panel for trying the working-days evaluation: the user types a start date and a number of
 * working days, and Confirmar calls working_days::Execute on the program database with the start,
 * the days and the result date, then shows all three again. Each field's text is parsed into its
 * member when the field loses focus, and a right click on either date field opens a date picker.
 * Display is the only path from the members back to the text boxes.
 */
#include "printing/working_days_check_panel.h"

#include "liquidation/working_days.h"
#include "runtime/system/msgbox.h"
#include "runtime/database/program_state.h"
#include "runtime/screens/form_values.h"
#include "runtime/screens/date_picker.h"
#include "runtime/values/field_text.h"
#include "runtime/values/date_rules.h"

namespace kodavi {
namespace {

constexpr const char* kShortDate = "dd/mm/yy";
// Separate positive and negative sections, both with two decimals, matching the 10-digit,
// 2-decimal currency input of the days field.
constexpr const char* kDaysPicture = "######0.00;-#####0.00";

// Every label shares left 240, width 2000, height 255 and a transparent background; only name,
// caption and top differ.
ControlDef Label(const char* name, const char* caption, int top) {
    return {.name = name, .kind = ControlKind::Label, .caption = caption, .left = 240,
            .top = top, .width = 2000, .height = 255, .transparent = true};
}

}  // namespace

WorkingDaysCheckPanel::WorkingDaysCheckPanel() : Screen(kCode, ScreenKind::Panel) {}

const ViewDef& WorkingDaysCheckPanel::View() const {
    // Built once on first call by the static initializer and shared by every panel instance.
    static const ViewDef v = [] {
        ViewDef v;
        v.caption = "Eval Fechas";
        v.width = 5100;
        v.height = 3090;
        v.background = "Imagenes\\Maestros.jpg";
        v.controls = {
            Label("lblFechainicial", "Fecha Inicial", 300),
            {.name = kStart, .kind = ControlKind::TextBox, .left = 2400, .top = 270,
             .width = 1400, .height = 285, .tabIndex = 0, .maxLength = 10,
             .type = InputType::Date, .picture = kShortDate},
            Label("lblDias", "Dias Laborables", 780),
            {.name = kDays, .kind = ControlKind::TextBox, .left = 2400, .top = 750,
             .width = 1400, .height = 285, .tabIndex = 1, .maxLength = 10,
             .type = InputType::Currency, .digits = 10, .decimals = 2,
             .picture = kDaysPicture, .align = Align::Right},
            Label("lblFechacotizacion", "Fecha de Cotización", 1260),
            {.name = kResult, .kind = ControlKind::TextBox, .left = 2400, .top = 1230,
             .width = 1400, .height = 285, .tabIndex = 2, .maxLength = 10,
             .type = InputType::Date, .picture = kShortDate},
            {.name = "Btn_enter", .kind = ControlKind::Button, .caption = "Confirmar",
             .left = 1800, .top = 2400, .width = 1455, .height = 375, .tabIndex = 3,
             .isDefault = true},
            {.name = "Btn_cancel", .kind = ControlKind::Button, .caption = "Cerrar",
             .left = 3400, .top = 2400, .width = 1455, .height = 375, .tabIndex = 4,
             .isCancel = true},
        };
        return v;
    }();
    return v;
}

int16_t WorkingDaysCheckPanel::VNObjDsp() {
    return ShowWithoutWaiting();
}

void WorkingDaysCheckPanel::vn_Init_all() {
    // Resets to an empty Date and zero Money, unlike Start, which seeds real defaults.
    start_ = result_ = Date();
    days_ = Money();
}

void WorkingDaysCheckPanel::Start() {
    for (const char* f : {kStart, kDays, kResult}) SetEnabled(f, true);
    // Result starts equal to the start, so zero days shows the same date in both fields.
    start_ = Date::serialOf(2008, 1, 1);
    days_ = Money();
    result_ = start_;
    Display();
}

void WorkingDaysCheckPanel::Display() {
    SetText(kStart, date_rules::FormatDate(start_, kShortDate));
    SetText(kDays, field_text::FormatNumber(days_, kDaysPicture));
    SetText(kResult, date_rules::FormatDate(result_, kShortDate));
}

// On a parse error the member is left unchanged, focus returns to the field and false is returned;
// on success the text is rewritten in dd/mm/yy.
bool WorkingDaysCheckPanel::ReadDate(const std::string& control, Date& value) {
    bool error = false;
    const Date d = field_text::StrToDateTime(Text(control), kShortDate, value, error);
    if (error) {
        MsgBox("Fecha inválida", MsgButtons::Ok, MsgIcon::None, "EvalFechas");
        FocusControl(control);
        return false;
    }
    value = d;
    SetText(control, date_rules::FormatDate(value, kShortDate));
    return true;
}

void WorkingDaysCheckPanel::OnLostFocus(const std::string& control) {
    if (control == kStart) ReadDate(kStart, start_);
    else if (control == kResult) ReadDate(kResult, result_);
    else if (control == kDays) days_ = form_helpers::ValCurrency(Text(kDays), 10, 2);
}

void WorkingDaysCheckPanel::OnMouseDown(const std::string& control, int button) {
    // Only button 2 opens the picker; other buttons do nothing here.
    if (button != 2) return;
    if (control == kStart) date_picker::PickDateForField(*this, kStart, kShortDate, start_);
    if (control == kResult) date_picker::PickDateForField(*this, kResult, kShortDate, result_);
}

void WorkingDaysCheckPanel::Vn_Enter_exec() {
    const std::string& f = FocusedControl();
    // Enter can fire while a field still has focus, before its lost-focus handler runs; storing
    // and parsing the typed text first keeps Execute from using the previous value.
    if (f == kStart || f == kDays || f == kResult) {
        StoreTyped(f);
        OnLostFocus(f);
    }
    working_days::Execute(ProgramDatabase(), start_, days_, result_);
    Display();
}

}  // namespace kodavi
