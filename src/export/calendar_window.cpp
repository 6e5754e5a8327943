/*
 * Runs the calendar window. View builds a fixed layout once, Start picks the month to show, and
 * BuildGrid fills the 37 cell buttons with that month's days; every month change reruns BuildGrid.
 * result_ holds the date handed back and changes only when PickCell takes a filled cell, so any
 * other close returns the caller's date. shown_ is the month on display, cells_ the date behind
 * each cell, and todayField_ backs the editable date field.
 */
#include "export/calendar_window.h"

#include "runtime/values/clock.h"
#include "runtime/system/msgbox.h"
#include "runtime/screens/date_picker.h"
#include "runtime/values/field_text.h"
#include "runtime/values/date_rules.h"

namespace kodavi {

namespace {

constexpr const char* kToday = "edtVNVDfechoy";
constexpr const char* kMonth = "edtVNVMes";
constexpr const char* kPicture = "dd/mm/yyyy";

const char* const kMonthNames[] = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio",
                                   "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"};

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Day 7, month 3 of 2024 gives "07/03/2024", or "07/03/24" with the short year; the double modulo
// keeps the short year in 0 to 99 even for a negative year.
std::string DayMonthYear(Date d, bool fourDigitYear) {
    const int y = d.year();
    return TwoDigits(d.day()) + "/" + TwoDigits(d.month()) + "/" +
           (fourDigitYear ? std::to_string(y) : TwoDigits(((y % 100) + 100) % 100));
}

}  // namespace

CalendarWindow::CalendarWindow() : Screen(kCode, ScreenKind::Panel) {}

const ViewDef& CalendarWindow::View() const {
    static const ViewDef view = [] {
        ViewDef v{.caption = "Calendario", .width = 2925, .height = 3675,
                  .border = BorderStyle::FixedDialog, .icon = "imagenes\\calendario.ico",
                  .background = "imagenes\\Maestros.jpg"};
        v.controls = {
            {.name = "lbl34", .kind = ControlKind::Label, .caption = "Hoy es", .left = 180, .top = 105,
             .width = 700, .height = 255, .transparent = true, .bold = true},
            {.name = kToday, .kind = ControlKind::TextBox, .left = 930, .top = 75, .width = 1200,
             .height = 285, .tabIndex = 0, .maxLength = 10, .type = InputType::Date,
             .picture = kPicture, .selectOnFocus = true},
            {.name = kMonth, .kind = ControlKind::TextBox, .left = 180, .top = 420, .width = 2565,
             .height = 285, .locked = true, .align = Align::Center, .bold = true},
            {.name = "Btnminmes", .kind = ControlKind::Button, .caption = "<", .left = 180, .top = 735,
             .width = 450, .height = 255, .tabIndex = 1, .image = "imagenes\\FlechaIzq.bmp",
             .tooltip = "Resta un mes"},
            {.name = "Btn_irafecha", .kind = ControlKind::Button, .caption = "Hoy", .left = 1230,
             .top = 735, .width = 450, .height = 255, .tabIndex = 2, .image = "imagenes\\Fecha.bmp",
             .tooltip = "Ir a fecha actual"},
            {.name = "Btnaddmes", .kind = ControlKind::Button, .caption = ">", .left = 2295, .top = 735,
             .width = 450, .height = 255, .tabIndex = 3, .image = "imagenes\\FlechaDer.bmp",
             .tooltip = "Agrega un mes"},
        };
        // Cell n sits in column (n - 1) % 7 and row (n - 1) / 7, so cell 8 starts the second row
        // under "Dom". Thirty-seven cells suffice because a 31-day month starting on Saturday ends
        // in cell 37.
        static const int xs[7] = {180, 555, 930, 1290, 1665, 2040, 2400};
        static const int ys[6] = {1185, 1575, 1980, 2385, 2775, 3165};
        static const char* days[7] = {"Dom", "Lun", "Mar", "Mie", "Jue", "Vie", "Sab"};
        for (int c = 0; c < 7; ++c)
            v.controls.push_back({.name = std::string("lblDia") + std::to_string(c + 1),
                                  .kind = ControlKind::Label, .caption = days[c], .left = xs[c],
                                  .top = 990, .width = 345, .height = 195, .transparent = true,
                                  .align = Align::Center, .fontSize = 7});
        // Cells start hidden, with tab order after the three month buttons.
        for (int n = 1; n <= kCells; ++n)
            v.controls.push_back({.name = CellButton(n), .kind = ControlKind::Button,
                                  .left = xs[(n - 1) % 7], .top = ys[(n - 1) / 7], .width = 345,
                                  .height = 345, .tabIndex = 3 + n, .visible = false});
        return v;
    }();
    return view;
}

// The first lambda keeps the date part of the argument in result_, and the second writes result_
// back, so the caller gets its own date when nothing is picked.
int16_t CalendarWindow::VNObjDsp(Date& frAV21Dfecpa) {
    return Envelope([&] { result_ = frAV21Dfecpa.dateOnly(); },
                    [&] { frAV21Dfecpa = result_.dateOnly(); });
}

void CalendarWindow::vn_Init_all() {
    result_ = shown_ = todayField_ = Date::empty();
    cells_.fill(Date::empty());
}

void CalendarWindow::Start() {
    // An empty date from the caller opens on today's month.
    shown_ = result_.isEmpty() ? Clock::today() : result_;
    BuildGrid();
}

void CalendarWindow::BuildGrid() {
    // All cells are hidden and unbolded first, so cells filled for the previous month do not stay
    // visible.
    for (int n = 1; n <= kCells; ++n) {
        SetVisible(CellButton(n), false);
        SetBold(CellButton(n), false);
    }
    const Date today = Clock::today();
    // Every rebuild resets the date field to today, dropping any typed date.
    todayField_ = today;
    cells_.fill(Date::empty());
    const int year = shown_.year(), month = shown_.month();
    const Date first = Date::serialOf(year, month, 1);
    const int w = first.weekday();  // 1 = Sunday
    // Asks for day 0 of the following month to get the last day of this one.
    const int last = Date::serialOf(year, month + 1, 0).day();
    // Day d goes to index w + d - 2, so day 1 lands in cell w. A month starting on Wednesday (w =
    // 4) puts day 1 in cell 4 under "Mie" and day 31 in cell 34.
    for (int d = 1; d <= last; ++d) cells_[static_cast<size_t>(w + d - 2)] = Date::serialOf(year, month, d);
    SetText(kMonth, std::string(kMonthNames[month - 1]) + " de " + std::to_string(year));
    for (int n = 1; n <= kCells; ++n) {
        const Date cell = cells_[static_cast<size_t>(n - 1)];
        // The tooltip is set before the empty check, so hidden cells get one too.
        SetToolTip(CellButton(n), DayMonthYear(cell, false) + " ");
        if (cell.isEmpty()) continue;
        const int day = cell.day();
        // A leading space makes day 9 show as " 9", lining up with two-digit days.
        SetText(CellButton(n), (day < 10 ? " " : "") + std::to_string(day));
        SetBold(CellButton(n), cell.dayNumber() == today.dayNumber());
        SetVisible(CellButton(n), true);
    }
    SetText(kToday, DayMonthYear(todayField_, true));
}

void CalendarWindow::NextMonth() {
    // BuildGrid uses only the year and month of shown_, so the day that DateAdd lands on does not
    // matter.
    shown_ = date_rules::DateAdd("m", 1, shown_);
    BuildGrid();
}

void CalendarWindow::PreviousMonth() {
    shown_ = date_rules::DateAdd("m", -1, shown_);
    BuildGrid();
}

void CalendarWindow::TodaysMonth() {
    shown_ = Clock::today();
    BuildGrid();
}

void CalendarWindow::PickCell(int n) {
    // An out-of-range number or an empty cell picks nothing and leaves the window open.
    if (n < 1 || n > kCells) return;
    const Date cell = cells_[static_cast<size_t>(n - 1)];
    if (cell.isEmpty()) return;
    result_ = cell;
    CloseRequested = true;
}

void CalendarWindow::ReadTodayField() {
    bool error = false;
    Date d = field_text::StrToDateTime(Text(kToday), kPicture, todayField_, error);
    // On an error, todayField_ keeps its old date and focus returns to the field.
    if (error) {
        MsgBox("Fecha inválida", MsgButtons::Ok, MsgIcon::None, "Calendar");
        FocusControl(kToday);
        return;
    }
    todayField_ = d;
    SetText(kToday, DayMonthYear(d, true));
}

void CalendarWindow::Vn_Enter_exec() {
    // Enter only takes over the typed date; it neither picks nor closes.
    if (FocusedControl() == kToday) ReadTodayField();
}

void CalendarWindow::OnLostFocus(const std::string& control) {
    // Leaving the field also reads it, so a typed date is checked whether Enter or a focus change
    // ends the edit.
    if (control == kToday) ReadTodayField();
}

void CalendarWindow::OnMouseDown(const std::string& control, int button) {
    if (control == kToday && button == 2) {
        Date d = todayField_;
        date_picker::PickDateForField(*this, control, kPicture, d);
        todayField_ = d;
    }
}

// "Btn_dia" has seven characters, so "Btn_dia12" picks cell 12. A click in the date field jumps to
// today's month. Returns false when the control is not handled here.
bool CalendarWindow::OnClick(const std::string& control) {
    if (control == "Btnaddmes") NextMonth();
    else if (control == "Btnminmes") PreviousMonth();
    else if (control == "Btn_irafecha" || control == kToday) TodaysMonth();
    else if (control.rfind("Btn_dia", 0) == 0) PickCell(std::atoi(control.c_str() + 7));
    else return false;
    return true;
}

bool CalendarWindow::OnKeyDown(int keyCode, int shift) {
    if (keyCode == keys::Escape) {
        CloseRequested = true;  // nothing picked: the date passed in
        return true;
    }
    return Screen::OnKeyDown(keyCode, shift);
}

// "SelecDia" has eight characters, so "SelecDia5" picks cell 5. "Muestra Feriados" only rewrites
// the date field. Unknown ids go to the base screen.
void CalendarWindow::VNDspMnu(const std::string& id) {
    if (id == "MasUnMes") return RunHandler([this] { NextMonth(); });
    if (id == "MenosUnMes") return RunHandler([this] { PreviousMonth(); });
    if (id == "Ir a Fecha") return RunHandler([this] { TodaysMonth(); });
    if (id == "Muestra Feriados") return RunHandler([this] { SetText(kToday, DayMonthYear(todayField_, true)); });
    if (id.rfind("SelecDia", 0) == 0) return RunHandler([&] { PickCell(std::atoi(id.c_str() + 8)); });
    Screen::VNDspMnu(id);
}

}  // namespace kodavi
