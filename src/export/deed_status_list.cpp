/*
 * Lists, read-only, one agent's declarations from DECJURESCRIBANOSSELLOS whose load date lies in
 * an inclusive range and whose sent flag matches the chosen state. The filter lives in from_, to_,
 * presented_ and pending_. The date fields and the two check boxes write it, ShowFilters copies it
 * back to the screen, and QueryParameters binds it into the placeholders of BaseSelect. Handlers
 * that change it call RequestRefresh before RefreshList so the grid is reloaded. A click on the
 * deed number column opens that declaration in WESCRITURAS for viewing, and the list is reloaded
 * once that panel is left.
 */
#include "export/deed_status_list.h"

#include "runtime/values/clock.h"
#include "runtime/system/msgbox.h"
#include "runtime/screens/screen_registry.h"
#include "runtime/screens/date_picker.h"
#include "runtime/values/field_text.h"
#include "runtime/values/date_rules.h"

namespace kodavi {

namespace {

// The one picture used for typing, showing and parsing dates, so a date written back into a field
// reads in again the same way.
constexpr const char* kPicture = "dd/mm/yyyy";
constexpr uint32_t kWhite = Rgb(255, 255, 255);

// Widths given in hundredths of a millimetre, as twips.
int Twips(int hundredthsMm) { return hundredthsMm * 567 / 1000; }

// The order of these entries fixes the column indexes: the deed number is index 2, matching
// kNumberColumn, and the hidden declaration id at index 0 is what ViewCurrent reads. Widths go
// through Twips, so 1693 becomes 1693 * 567 / 1000 = 959 after integer division.
std::vector<GridColumn> Columns() {
    return {
        {.field = "DecJurEscribanosSellosid", .type = FieldType::Int32, .caption = "Declaración",
         .picture = "#########0;-########0", .visible = false},
        {.field = "DecJurEscribanosSellosAnio", .type = FieldType::Int16, .caption = "Año",
         .picture = "###0;-##0", .width = Twips(1693)},
        {.field = "DecJurEscribanosSellosEscritur", .type = FieldType::Currency,
         .caption = "Escritura/Trámite", .picture = "#########0;-########0", .width = Twips(2910)},
        {.field = "DecJurEscribanosSellosRectific", .type = FieldType::Int16, .caption = "Rectif.",
         .picture = "#0;-0", .width = Twips(1482)},
        {.field = "DecJurEscribanosSellosFecha", .type = FieldType::Date, .caption = "Fecha Carga",
         .picture = kPicture, .width = Twips(2328)},
        {.field = "Seleccion", .type = FieldType::Int16, .caption = "Selección", .visible = false,
         .checkBox = true},
        {.field = "DecJurEscribanosSellosMarca", .type = FieldType::Int16,
         .caption = "Dec Jur Escribanos Sellos Marca", .visible = false},
        {.field = "DecJurEscribanosSellosEnviado", .type = FieldType::Int16,
         .caption = "Dec Jur Escribanos Sellos Enviado", .visible = false},
        {.field = "DecJurEscribanosSellosTGF", .type = FieldType::Currency,
         .caption = "Total General", .picture = "#,###,##0.00;-####,##0.00",
         .width = Twips(3493)},
    };
}

}  // namespace

DeedStatusList::DeedStatusList() : GridListScreen(kCode, ScreenKind::List, kGrid, Columns(), true) {}

const ViewDef& DeedStatusList::View() const {
    static const ViewDef v{
        .caption = "Estado de Escrituras",
        .width = 10035,
        .height = 6585,
        .icon = "Imagenes\\Folder.ico",
        .background = "Imagenes\\Utilidades.jpg",
        .backColor = Rgb(48, 105, 139),  // under the picture, and where it is missing
        .controls = {
            {.name = "fraFechas", .kind = ControlKind::Frame, .caption = "Seleccione las fechas:",
             .left = 240, .top = 120, .width = 5775, .height = 855, .transparent = true,
             .bold = true, .foreColor = kWhite},
            {.name = "lblDesde", .kind = ControlKind::Label, .caption = "Desde Fecha:",
             .left = 360, .top = 480, .width = 1260, .height = 255, .transparent = true,
             .wordWrap = false, .bold = true, .foreColor = kWhite},
            {.name = kFrom, .kind = ControlKind::TextBox, .left = 1680, .top = 435,
             .width = 1215, .height = 315, .tabIndex = 0, .maxLength = 10,
             .picture = kPicture, .selectOnFocus = true},
            {.name = "lblHasta", .kind = ControlKind::Label, .caption = "Hasta Fecha:",
             .left = 3060, .top = 480, .width = 1260, .height = 255, .transparent = true,
             .wordWrap = false, .bold = true, .foreColor = kWhite},
            {.name = kTo, .kind = ControlKind::TextBox, .left = 4380, .top = 435,
             .width = 1215, .height = 315, .tabIndex = 1, .maxLength = 10,
             .picture = kPicture, .selectOnFocus = true},
            {.name = kPresented, .kind = ControlKind::CheckBox, .caption = "Presentadas",
             .left = 6000, .top = 240, .width = 1695, .height = 255, .tabIndex = 2,
             .transparent = true, .bold = true, .foreColor = kWhite},
            {.name = kPending, .kind = ControlKind::CheckBox, .caption = "Pendientes",
             .left = 6000, .top = 600, .width = 1695, .height = 255, .tabIndex = 3,
             .transparent = true, .bold = true, .foreColor = kWhite},
            {.name = "Btn_fechas", .kind = ControlKind::Button, .caption = "Filtrar",
             .left = 7920, .top = 360, .width = 1335, .height = 375, .tabIndex = 4,
             .image = "Imagenes\\btnFiltrar.jpg"},
            {.name = "lblVer", .kind = ControlKind::Label,
             .caption = "* Click en nro. de escritura para visualizar", .left = 240,
             .top = 1080, .width = 4800, .height = 255, .transparent = true, .wordWrap = false,
             .bold = true, .foreColor = kWhite},
            {.name = kGrid, .kind = ControlKind::Grid, .left = 240, .top = 1380, .width = 9555,
             .height = 4200, .tabIndex = 5},
            {.name = "lblOrdenar", .kind = ControlKind::Label,
             .caption = "* Click en cualquier columna para ordenar", .left = 240, .top = 5640,
             .width = 4800, .height = 255, .transparent = true, .wordWrap = false, .bold = true,
             .foreColor = kWhite},
            {.name = "Btn_cancel", .kind = ControlKind::Button, .caption = "Cerrar",
             .left = 8460, .top = 5985, .width = 1335, .height = 375, .tabIndex = 6,
             .isCancel = true, .image = "Imagenes\\btnCerrar.jpg"}}};
    return v;
}

int16_t DeedStatusList::VNObjDsp(Money& agent) {
    return Envelope([&] { agent_ = agent; }, [&] { agent = agent_; });
}

// Empties every filter variable; the working defaults come only from SetDefaults.
void DeedStatusList::vn_Init_all() {
    agent_ = Money();
    from_ = Date();
    to_ = Date();
    presented_ = 0;
    pending_ = 0;
}

// The four placeholders take, in order, the first date, the last date, the sent flag and the
// responsible agent, and both date bounds are inclusive. The constant 0 AS Seleccion fills the
// hidden check-box column, so every row starts unticked.
GridListScreen::BaseQuery DeedStatusList::BaseSelect() const {
    return {"SELECT DecJurEscribanosSellosid, DecJurEscribanosSellosAnio, "
            "DecJurEscribanosSellosEscritur, DecJurEscribanosSellosRectific, "
            "DecJurEscribanosSellosFecha, 0 AS Seleccion, DecJurEscribanosSellosMarca, "
            "DecJurEscribanosSellosEnviado, DecJurEscribanosSellosTGF "
            "FROM DECJURESCRIBANOSSELLOS "
            "WHERE DecJurEscribanosSellosFecha >= ? AND DecJurEscribanosSellosFecha <= ? "
            "AND DecJurEscribanosSellosEnviado = ? AND StAgenteResponsableId = ? "
            "ORDER BY DecJurEscribanosSellosid",
            {}};
}

std::vector<Value> DeedStatusList::QueryParameters() const {
    // Bound in the placeholder order of BaseSelect. Only presented_ reaches the query: 1 lists
    // sent declarations and 0 pending ones, while pending_ only drives its check box.
    return {Value(from_), Value(to_), Value(static_cast<int64_t>(presented_)), Value(agent_)};
}

// Starts on the pending state, from a fixed first date up to today.
void DeedStatusList::SetDefaults() {
    pending_ = 1;
    presented_ = 0;
    from_ = Date::serialOf(2000, 1, 1);
    // Today straight from the clock: a round trip through a two-digit year
    // would turn 2040 into 1940.
    to_ = Clock::today();
}

void DeedStatusList::ShowFilters() {
    SetText(kFrom, date_rules::FormatDate(from_, kPicture));
    SetText(kTo, date_rules::FormatDate(to_, kPicture));
    SetChecked(kPresented, presented_ == 1);
    SetChecked(kPending, pending_ == 1);
}

void DeedStatusList::StartSteps() {
    for (const char* c : {kFrom, kTo, kPresented, kPending}) SetEnabled(c, true);
    SetDefaults();
    ShowFilters();
}

// Parses the field with the date picture into from_ or to_, chosen by the control's name. Text
// that does not parse stores the empty date, so the field is rewritten empty; a message is shown
// and focus goes back to the field. A refresh is requested only when the stored value actually
// changes, so leaving an untouched field does not force a reload.
bool DeedStatusList::ReadDate(const std::string& control) {
    Date& var = control == kFrom ? from_ : to_;
    bool error = false;
    const Date read = field_text::StrToDateTime(Text(control), kPicture, var, error);
    const Date value = error ? Date() : read;
    if (!(value == var)) RequestRefresh();
    var = value;
    SetText(control, date_rules::FormatDate(var, kPicture));
    if (error) {
        MsgBox("Fecha inválida", MsgButtons::Ok, MsgIcon::None, "Estados");
        SetFocusTo({control});
        return false;
    }
    return true;
}

void DeedStatusList::OnLostFocus(const std::string& control) {
    if (control == kFrom || control == kTo) ReadDate(control);
}

// Button 2 on either date field opens the date picker bound to that field's variable. A pick that
// fails clears the variable and the field and warns. Either way a refresh is requested only when
// the date differs from what it was before.
void DeedStatusList::OnMouseDown(const std::string& control, int button) {
    if (button != 2 || (control != kFrom && control != kTo)) return;
    Date& var = control == kFrom ? from_ : to_;
    const Date before = var;
    if (!date_picker::PickDateForField(*this, control, kPicture, var)) {
        var = Date();
        SetText(control, "");
        MsgBox("Fecha inválida", MsgButtons::Ok, MsgIcon::None, "Estados");
    } else {
        SetText(control, date_rules::FormatDate(var, kPicture));
    }
    if (!(var == before)) RequestRefresh();
}

// Sets presented_ and pending_ as opposites, shows them and reloads at once; the refresh is
// requested even when the state did not change.
void DeedStatusList::SetState(bool presented) {
    presented_ = presented ? 1 : 0;
    pending_ = presented ? 0 : 1;
    ShowFilters();
    RequestRefresh();
    RefreshList();
}

// The focused date field has not lost focus yet, so its text is read here first, and an invalid
// date stops the filter without reloading. ShowFilters runs after the reload so the fields show
// the values that were queried.
void DeedStatusList::Filter() {
    const std::string focused = FocusedControl();
    if (focused == kFrom || focused == kTo) {
        if (!ReadDate(focused)) return;
    }
    RequestRefresh();
    RefreshList();
    ShowFilters();
}

bool DeedStatusList::OnClick(const std::string& control) {
    if (control == "Btn_fechas") {
        Filter();
        return true;
    }
    // The two boxes act as a pair: a click on either, even on the one that
    // is ticked already, ticks it and clears the other.
    if (control == kPresented) {
        SetState(true);
        return true;
    }
    if (control == kPending) {
        SetState(false);
        return true;
    }
    return false;
}

// Opens the declaration only for a click on this grid, in the deed number column (index 2), on a
// row numbered 0 or above.
void DeedStatusList::OnGridClick(const std::string& grid, int row, int column) {
    if (grid == kGrid && column == kNumberColumn && row >= 0) ViewCurrent();
}

// Column 0 of the current row is the hidden declaration id; it is passed as a Money key together
// with the mode "V". With no current row nothing opens. Once the panel is left,
// RequestRefresh(true) and RefreshList reload the list, and the filters are shown again.
void DeedStatusList::ViewCurrent() {
    const std::vector<Value> row = CurrentRowValues();
    if (row.empty()) return;
    std::vector<Value> args{Value(Money::fromInt(row[0].toInt())), Value(std::string("V"))};
    // The list refuses to close while the declaration is shown.
    WhileBusy([&] { OpenScreen("WESCRITURAS", args); });
    RequestRefresh(true);
    RefreshList();
    ShowFilters();
}

// Reads a focused date field as Filter does but requests no refresh of its own, so RefreshList
// reloads only when ReadDate or an earlier handler asked for one.
void DeedStatusList::Vn_Enter_exec() {
    const std::string focused = FocusedControl();
    if (focused == kFrom || focused == kTo) {
        if (!ReadDate(focused)) return;
    }
    RefreshList();
}

// Menu ids run their actions inside RunHandler; any other id goes to the list screen base.
void DeedStatusList::VNDspMnu(const std::string& id) {
    if (id == "Fechas") {
        RunHandler([this] { Filter(); });
        return;
    }
    if (id == "VerRegistro") {
        RunHandler([this] { ViewCurrent(); });
        return;
    }
    GridListScreen::VNDspMnu(id);
}

}  // namespace kodavi
