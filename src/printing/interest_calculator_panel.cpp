/*
 * Computes late interest on an amount between two dates and lists the TASASINTERES rows whose year
 * and month fall inside that date range. StartSteps fills in the defaults and Display writes the
 * four fields from the members. OnLostFocus parses typed text back into those members. Filter
 * turns the two dates into year and month bounds that Condition tests on each grid row, then
 * refreshes the list. Confirm (Vn_Enter_exec) passes the stored dates and amount to
 * late_interest::Execute and shows the interest it returns. Both Filter and Confirm call
 * StoreCurrent first, so a field still being edited is read before its value is used.
 */
#include "printing/interest_calculator_panel.h"

#include "liquidation/late_interest.h"
#include "runtime/values/clock.h"
#include "runtime/system/msgbox.h"
#include "runtime/database/program_state.h"
#include "runtime/screens/form_values.h"
#include "runtime/screens/date_picker.h"
#include "runtime/values/field_text.h"
#include "runtime/values/date_rules.h"

namespace kodavi {
namespace {

constexpr const char* kShortDate = "dd/mm/yy";
constexpr const char* kAmountPicture = "########0.00;-#######0.00";
constexpr const char* kInterestPicture = "######0.00;-#####0.00";

// Every label gets the same height of 255 and a transparent background; only the name, caption,
// position and width change.
ControlDef Label(const char* name, const char* caption, int left, int top, int width) {
    return {.name = name, .kind = ControlKind::Label, .caption = caption, .left = left,
            .top = top, .width = width, .height = 255, .transparent = true};
}

}  // namespace

InterestCalculatorPanel::InterestCalculatorPanel()
    : GridListScreen(
          kCode, ScreenKind::Panel, kGrid,
          {{.field = "TasasInteresAnio", .type = FieldType::Int16, .caption = "TasasInteresAnio",
            .picture = "###0;-##0"},
           {.field = "TasasInteresDiasMes", .type = FieldType::Int16,
            .caption = "TasasInteresDiasMes", .picture = "###0;-##0"},
           {.field = "TasasInteresId", .type = FieldType::Int32, .caption = "TasasInteresId",
            .picture = "#########0;-########0"},
           {.field = "TasasInteresMes", .type = FieldType::Int16, .caption = "TasasInteresMes",
            .picture = "###0;-##0"},
           {.field = "TasasInteresTasa", .type = FieldType::Double, .caption = "TasasInteresTasa",
            .picture = "0.000000;-.000000"}}) {}

const ViewDef& InterestCalculatorPanel::View() const {
    static const ViewDef v = [] {
        ViewDef v;
        v.caption = "Impresión de la Declaración Jurada";
        v.width = 9225;
        v.height = 6840;
        v.background = "Imagenes\\Maestros.jpg";
        v.controls = {
            Label("lblFechainicial", "Fecha Inicial", 240, 240, 1500),
            {.name = kStart, .kind = ControlKind::TextBox, .left = 1800, .top = 210,
             .width = 1200, .height = 285, .tabIndex = 0, .maxLength = 10,
             .type = InputType::Date, .picture = kShortDate},
            Label("lblFechafinal", "Fecha Final", 240, 600, 1500),
            {.name = kEnd, .kind = ControlKind::TextBox, .left = 1800, .top = 570,
             .width = 1200, .height = 285, .tabIndex = 1, .maxLength = 10,
             .type = InputType::Date, .picture = kShortDate},
            Label("lblImporte", "Importe", 3360, 240, 1500),
            {.name = kAmount, .kind = ControlKind::TextBox, .left = 5040, .top = 210,
             .width = 1600, .height = 285, .tabIndex = 2, .maxLength = 14,
             .type = InputType::Currency, .digits = 14, .decimals = 2,
             .picture = kAmountPicture, .align = Align::Right},
            Label("lblInteres", "Interes Calculado", 3360, 600, 1600),
            {.name = kInterest, .kind = ControlKind::TextBox, .left = 5040, .top = 570,
             .width = 1600, .height = 285, .tabIndex = 3, .maxLength = 10,
             .type = InputType::Currency, .digits = 10, .decimals = 2,
             .picture = kInterestPicture, .align = Align::Right},
            {.name = kGrid, .kind = ControlKind::Grid, .left = 240, .top = 1080, .width = 8745,
             .height = 4920, .tabIndex = 4},
            {.name = "Btn_filtrar", .kind = ControlKind::Button, .caption = "Filtrar",
             .left = 4440, .top = 6240, .width = 1455, .height = 375, .tabIndex = 5},
            {.name = "Btn_enter", .kind = ControlKind::Button, .caption = "Confirmar",
             .left = 6000, .top = 6240, .width = 1455, .height = 375, .tabIndex = 6,
             .isDefault = true},
            {.name = "Btn_cancel", .kind = ControlKind::Button, .caption = "Cerrar",
             .left = 7560, .top = 6240, .width = 1455, .height = 375, .tabIndex = 7,
             .isCancel = true},
        };
        return v;
    }();
    return v;
}

int16_t InterestCalculatorPanel::VNObjDsp() {
    return ShowWithoutWaiting();
}

void InterestCalculatorPanel::vn_Init_all() {
    start_ = end_ = Date();
    amount_ = interest_ = Money();
    firstYear_ = firstMonth_ = lastYear_ = lastMonth_ = 0;
}

void InterestCalculatorPanel::StartSteps() {
    for (const char* f : {kStart, kEnd, kAmount, kInterest}) SetEnabled(f, true);
    // The defaults are 1 Jan 2006 to today, on an amount of 100, with the interest cleared.
    start_ = Date::serialOf(2006, 1, 1);
    end_ = Clock::today();
    amount_ = Money::fromInt(100);
    interest_ = Money();
    Display();
}

// Condition reads row[0] as the year and row[3] as the month, so this field order must keep
// TasasInteresAnio first and TasasInteresMes fourth.
GridListScreen::BaseTable InterestCalculatorPanel::Base() const {
    return {"TASASINTERES", "ITASASINTERES",
            {"TasasInteresAnio", "TasasInteresDiasMes", "TasasInteresId", "TasasInteresMes",
             "TasasInteresTasa"}};
}

// Example: with bounds 2006/3 to 2007/2, row 2006/5 passes, 2007/2 passes, and 2007/3 and 2005/12
// fail. A null year or month counts as 0. Until Filter runs, all four bounds are 0, so only rows
// with year 0 and month 0 pass.
bool InterestCalculatorPanel::Condition(const std::vector<Value>& row) const {
    const int64_t year = row[0].isNull() ? 0 : row[0].toInt();
    const int64_t month = row[3].isNull() ? 0 : row[3].toInt();
    return ((year == firstYear_ && month >= firstMonth_) || year > firstYear_) &&
           ((year == lastYear_ && month <= lastMonth_) || year < lastYear_);
}

void InterestCalculatorPanel::Display() {
    SetText(kStart, date_rules::FormatDate(start_, kShortDate));
    SetText(kEnd, date_rules::FormatDate(end_, kShortDate));
    SetText(kAmount, field_text::FormatNumber(amount_, kAmountPicture));
    SetText(kInterest, field_text::FormatNumber(interest_, kInterestPicture));
}

// When the text does not parse, the user sees a message, focus returns to the field and `value` is
// left unchanged. When it does parse, the field is rewritten in dd/mm/yy form. OnLostFocus ignores
// the returned flag.
bool InterestCalculatorPanel::ReadDate(const std::string& control, Date& value) {
    bool error = false;
    const Date d = field_text::StrToDateTime(Text(control), kShortDate, value, error);
    if (error) {
        MsgBox("Fecha inválida", MsgButtons::Ok, MsgIcon::None, "CalcInt");
        FocusControl(control);
        return false;
    }
    value = d;
    SetText(control, date_rules::FormatDate(value, kShortDate));
    return true;
}

void InterestCalculatorPanel::OnLostFocus(const std::string& control) {
    if (control == kStart) {
        ReadDate(kStart, start_);
    } else if (control == kEnd) {
        ReadDate(kEnd, end_);
    } else if (control == kAmount) {
        // The digit and decimal limits match the ones declared for each field in View: 14 and 2
        // for the amount, 10 and 2 for the interest.
        amount_ = form_helpers::ValCurrency(Text(kAmount), 14, 2);
    } else if (control == kInterest) {
        interest_ = form_helpers::ValCurrency(Text(kInterest), 10, 2);
    }
}

// A button or menu entry can run while a field still has focus, so its lost-focus handler has not
// run yet. This stores the typed text and then parses it exactly as leaving the field would.
void InterestCalculatorPanel::StoreCurrent() {
    const std::string& f = FocusedControl();
    if (f == kStart || f == kEnd || f == kAmount || f == kInterest) {
        StoreTyped(f);
        OnLostFocus(f);
    }
}

void InterestCalculatorPanel::OnMouseDown(const std::string& control, int button) {
    // Only button 2 opens the date picker, and only over one of the two date fields.
    if (button != 2) return;
    if (control == kStart) date_picker::PickDateForField(*this, kStart, kShortDate, start_);
    if (control == kEnd) date_picker::PickDateForField(*this, kEnd, kShortDate, end_);
}

void InterestCalculatorPanel::Filter() {
    StoreCurrent();
    // The bounds are set before the refresh so that Condition filters the grid by the new range.
    // Only the year and month of each date count; the day is ignored.
    firstYear_ = start_.year();
    firstMonth_ = start_.month();
    lastYear_ = end_.year();
    lastMonth_ = end_.month();
    RequestRefresh();
    RefreshList();
}

void InterestCalculatorPanel::Vn_Enter_exec() {
    StoreCurrent();
    // The field shows zero while Execute runs, then shows whatever Execute leaves in interest_.
    interest_ = Money();
    Display();
    late_interest::Execute(ProgramDatabase(), start_, end_, amount_, interest_);
    Display();
}

// Returning true marks the click as handled here; every other control returns false.
bool InterestCalculatorPanel::OnClick(const std::string& control) {
    if (control == "Btn_filtrar") {
        Filter();
        return true;
    }
    return false;
}

// The filter menu entry runs the same Filter as the button, through RunHandler; every other id
// goes to the grid screen's own menu handling.
void InterestCalculatorPanel::VNDspMnu(const std::string& id) {
    if (id == "Btn_filtrar") {
        RunHandler([this] { Filter(); });
        return;
    }
    GridListScreen::VNDspMnu(id);
}

}  // namespace kodavi
