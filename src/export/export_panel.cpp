/*
 * Lists the declarations of one agent and exports the ticked ones as an XML file packed into a zip
 * archive, which a destination window then delivers. VNObjDsp stores the agent and procedure type,
 * and StartSteps picks the mode, reads the export sequence and builds the file paths. BaseSelect,
 * QueryParameters and Condition then feed the grid. The flags deeds_ and certifications_ choose
 * between a day range (from_, to_) and a month (year_, month_). Export counts the ticks, and
 * Generate stores them and writes and packs the file. After delivery the declarations go to
 * export_mark, and if the attempt fails the stored ticks are cleared.
 */
#include "export/export_panel.h"

#include <filesystem>

#include "export/export_state.h"
#include "export/export_file.h"
#include "export/calendar_window.h"
#include "export/export_destination_panel.h"
#include "parameters/archive_pack.h"
#include "runtime/values/clock.h"
#include "runtime/database/error_translation.h"
#include "runtime/system/msgbox.h"
#include "runtime/database/program_state.h"
#include "runtime/screens/screen_host.h"
#include "runtime/screens/date_picker.h"
#include "runtime/values/field_text.h"
#include "runtime/values/date_rules.h"

namespace kodavi {

namespace {

// Names of the window's controls, shared by the view definition and the event handlers.
constexpr const char* kDeeds = "chkVNVEscrituras";
constexpr const char* kCertifications = "chkVNVCertificaciones";
constexpr const char* kSentBox = "chkVNVEnviados";
constexpr const char* kAll = "chkVNVTodas";
constexpr const char* kFrom = "edtVNVDesdeescr";
constexpr const char* kTo = "edtVNVHastaescr";
constexpr const char* kYearField = "edtVNVAnio";
constexpr const char* kMonthField = "edtVNVMes";
constexpr const char* kDatePicture = "dd/mm/yyyy";
constexpr uint32_t kBlue = Rgb(48, 105, 139);

// The columns match BaseSelect's select list position by position, twelve each, so row indexes
// such as kSelect and kType refer to the same place in both. Seleccion is the only unlocked column
// and is shown as a check box.
std::vector<GridColumn> Columns() {
    // List keys 1 and 0 pair with the texts "Si" and "No" of the two flag columns.
    const std::vector<Value> yesNo{Value(1), Value(0)};
    return {
        {.field = "DecJurEscribanosSellosid", .type = FieldType::Int32, .caption = "Declaración",
         .picture = "#########0;-########0", .visible = false},
        {.field = "DecJurEscribanosSellosAnio", .type = FieldType::Int16, .caption = "Año",
         .picture = "###0;-##0", .width = 700},
        {.field = "DecJurEscribanosSellosEscritur", .type = FieldType::Currency, .caption = "Escritura",
         .picture = "#########0;-########0", .width = 1300},
        {.field = "DecJurEscribanosSellosRectific", .type = FieldType::Int16, .caption = "Rectif.",
         .picture = "#0;-0", .width = 700},
        {.field = "DecJurEscribanosSellosFechaCer", .type = FieldType::Date,
         .caption = "Fecha Certificación", .picture = "dd/mm/yyyy", .width = 2000},
        {.field = "DecJurEscribanosSellosFecha", .type = FieldType::Date, .caption = "Fecha Carga",
         .picture = "dd/mm/yyyy", .visible = false},
        {.field = "DecJurEscribanosSellosMarca", .type = FieldType::Int16,
         .caption = "Dec Jur Escribanos Sellos Marca", .visible = false, .listKeys = yesNo,
         .listTexts = {"Si", "No"}},
        {.field = "StAgenteResponsableId", .type = FieldType::Currency, .caption = "Agente",
         .picture = "##########0;-#########0", .visible = false},
        {.field = "StAgenteResponsableCUIT", .type = FieldType::Currency, .caption = "CUIT",
         .picture = "00-00000000-0;-0-00000000-0", .width = 1700},
        {.field = "DecJurEscribanosSellosEnviado", .type = FieldType::Int16,
         .caption = "Dec Jur Escribanos Sellos Enviado", .visible = false, .listKeys = yesNo,
         .listTexts = {"Si", "No"}},
        {.field = "Seleccion", .type = FieldType::Int16, .caption = "Enviar", .width = 800,
         .locked = false, .checkBox = true},
        {.field = "DecJurEscribanosSellosTipoTr", .type = FieldType::Int16, .caption = "Tipo de Trámite",
         .visible = false, .listKeys = {Value(1), Value(2), Value(3), Value(4)},
         .listTexts = {"Escritura", "Escritura Foranea", "Otros Trámites", "Bis"}},
    };
}

// A white, bold, transparent label 255 high, drawn over the background image.
ControlDef Label(const char* name, const char* caption, int left, int top, int width) {
    return {.name = name, .kind = ControlKind::Label, .caption = caption, .left = left, .top = top,
            .width = width, .height = 255, .transparent = true, .bold = true,
            .foreColor = Rgb(255, 255, 255)};
}

// A check box styled like Label, with a tab index.
ControlDef Check(const char* name, const char* caption, int left, int top, int width, int tab) {
    return {.name = name, .kind = ControlKind::CheckBox, .caption = caption, .left = left, .top = top,
            .width = width, .height = 255, .tabIndex = tab, .transparent = true, .bold = true,
            .foreColor = Rgb(255, 255, 255)};
}

// Every picture button is 1335 × 345.
ControlDef PictureButton(const char* name, const char* image, const char* caption, int left, int top,
                         int tab, const char* tooltip = "") {
    return {.name = name, .kind = ControlKind::Button, .caption = caption, .left = left, .top = top,
            .width = 1335, .height = 345, .tabIndex = tab, .image = image, .tooltip = tooltip};
}

// Integer division by the scale keeps only the whole part and truncates toward zero, so the
// fraction is dropped and not rounded.
std::string WholeNumberText(Money m) { return std::to_string(m.raw() / Money::kScale); }

}  // namespace

ExportPanel::ExportPanel() : GridListScreen(kCode, ScreenKind::List, kGrid, Columns(), true) {}

const ViewDef& ExportPanel::View() const {
    // Built once, on first use. The date fields and the year/month fields share a position, so
    // DeedSetup and CertificationSetup must keep only one pair visible.
    static const ViewDef view = [] {
        ViewDef v{.caption = "Exportar Archivo", .width = 9150, .height = 7200,
                  .border = BorderStyle::FixedSingle, .icon = "Imagenes\\Folder.ico",
                  .background = "Imagenes\\Maestros.jpg", .backColor = kBlue};
        v.controls = {
            Label("Lbl_docs", "Exportación de Escrituras", 240, 150, 5000),
            Check(kDeeds, "Escrituras", 240, 540, 1800, 0),
            Check(kCertifications, "Certificaciones", 2160, 540, 2000, 1),
            Check(kSentBox, "Presentadas", 4440, 540, 1700, 2),
            Check(kAll, "Seleccionar Todas", 6300, 540, 2500, 3),
            Label("lblDesde", "Desde:", 240, 1020, 700),
            {.name = kFrom, .kind = ControlKind::TextBox, .left = 960, .top = 990, .width = 1300,
             .height = 315, .tabIndex = 4, .maxLength = 10, .type = InputType::Date,
             .picture = kDatePicture, .selectOnFocus = true},
            {.name = "Img_fechadesde", .kind = ControlKind::Button, .caption = "...", .left = 2300,
             .top = 990, .width = 315, .height = 315, .image = "Imagenes\\calendario.bmp",
             .tooltip = "Calendario"},
            Label("lblHasta", "Hasta:", 2880, 1020, 700),
            {.name = kTo, .kind = ControlKind::TextBox, .left = 3600, .top = 990, .width = 1300,
             .height = 315, .tabIndex = 5, .maxLength = 10, .type = InputType::Date,
             .picture = kDatePicture, .selectOnFocus = true},
            {.name = "Img_fechahasta", .kind = ControlKind::Button, .caption = "...", .left = 4940,
             .top = 990, .width = 315, .height = 315, .image = "Imagenes\\calendario.bmp",
             .tooltip = "Calendario"},
            Label("lblAnio", "Año:", 240, 1020, 700),
            {.name = kYearField, .kind = ControlKind::TextBox, .left = 960, .top = 990, .width = 800,
             .height = 315, .tabIndex = 6, .maxLength = 4, .type = InputType::Short, .digits = 4,
             .picture = "###0;-##0", .selectOnFocus = true, .align = Align::Right},
            Label("lblMes", "Mes:", 2000, 1020, 600),
            {.name = kMonthField, .kind = ControlKind::TextBox, .left = 2640, .top = 990, .width = 500,
             .height = 315, .tabIndex = 7, .maxLength = 2, .type = InputType::Short, .digits = 2,
             .picture = "#0;-0", .selectOnFocus = true, .align = Align::Right},
            PictureButton("Btn_fechas", "Imagenes\\btnBuscar.jpg", "Filtrar", 5700, 975, 8,
                          "Filtrar por las fechas dadas"),
            {.name = kGrid, .kind = ControlKind::Grid, .left = 240, .top = 1500, .width = 8670,
             .height = 4800, .tabIndex = 9},
            PictureButton("Btn_aceptar", "Imagenes\\btnAceptar.jpg", "Exportar", 4500, 6540, 10),
            PictureButton("Ayuda", "Imagenes\\btnAyuda.jpg", "Ayuda", 6000, 6540, 11),
            {.name = "Btn_cancel", .kind = ControlKind::Button, .caption = "Cerrar", .left = 7575,
             .top = 6540, .width = 1335, .height = 345, .tabIndex = 12, .isCancel = true,
             .image = "Imagenes\\btnCerrar.jpg"},
            // Kept out of sight: saving to a floppy and sending by e-mail are
            // not part of this system.
            {.name = "Btn_guardar", .kind = ControlKind::Button, .left = 240, .top = 6540, .width = 500,
             .height = 345, .image = "Imagenes\\Black Floppy 1.jpg", .visible = false},
            {.name = "Btn_mail", .kind = ControlKind::Button, .left = 840, .top = 6540, .width = 500,
             .height = 345, .image = "Imagenes\\SubreRojo.jpg", .visible = false},
            {.name = "Lbl_enviomail", .kind = ControlKind::Label, .caption = "Enviar por e-mail a O.R.V.",
             .left = 1440, .top = 6600, .width = 2400, .height = 255, .visible = false},
            {.name = "Lbl_mensaje", .kind = ControlKind::Label,
             .caption = "Solo se puede exportar las escrituras del usuario actual", .left = 240,
             .top = 6300, .width = 5000, .height = 255, .visible = false},
        };
        return v;
    }();
    return view;
}

// Only stores the agent and the procedure type, inside Envelope, and returns Envelope's answer.
int16_t ExportPanel::VNObjDsp(Money& agent, int16_t& procedureType) {
    return Envelope([&] {
        agent_ = agent;
        procedureType_ = procedureType;
    });
}

// Resets to deeds mode with nothing selected. The paths stay empty until StartSteps computes them.
void ExportPanel::vn_Init_all() {
    agent_ = Money();
    procedureType_ = 0;
    deeds_ = 1;
    certifications_ = 0;
    sentFilter_ = 0;
    selectAll_ = 0;
    from_ = to_ = Date::empty();
    year_ = month_ = 0;
    sequence_ = 0;
    registration_.clear();
    folder_.clear();
    baseName_.clear();
    xmlPath_.clear();
    archivePath_.clear();
}

// U14V082 with the start steps of UPV082.
void ExportPanel::StartSteps() {
    // Every filter control starts enabled, whatever the mode.
    for (const char* c : {kFrom, kTo, kYearField, kMonthField, kDeeds, kCertifications, kSentBox, kAll})
        SetEnabled(c, true);
    const Date today = Clock::today();
    // Procedure type 3 opens in certifications mode with "select all" on. Any other type opens in
    // deeds mode.
    if (procedureType_ == 3) {
        deeds_ = 0;
        certifications_ = 1;
        selectAll_ = 1;
        CertificationSetup();
    } else {
        deeds_ = 1;
        certifications_ = 0;
        DeedSetup();
    }
    Database& db = Data();
    Money sequence;
    export_sequence::Execute(db, sequence);
    // The sequence keeps only its whole part, which becomes part of the file name.
    sequence_ = sequence.raw() / Money::kScale;
    const std::string& programFolder = Program().ProgramFolder;
    // ProgramFolder is used as it is, and ComputePaths appends the name directly, so it has to end
    // in a separator. Only the fallback to the working directory adds one.
    folder_ = programFolder.empty() ? std::filesystem::current_path().string() + "/" : programFolder;
    to_ = today;
    // The default range runs from two months back to today, for example from 15/03 to 15/05.
    from_ = date_rules::DateAdd("m", -2, today);
    sentFilter_ = 0;
    SetVisible("Lbl_mensaje", false);
    SetVisible("Btn_guardar", false);
    SetVisible("Btn_mail", false);
    SetVisible("Lbl_enviomail", false);
    SetVisible(kSentBox, true);
    // When the agent has no row, registration_ keeps its earlier value.
    auto agent = db.Select("SELECT AgentesSellosNroInscripcion FROM AGENTESSELLOS WHERE AgentessellosId = ?",
                           {Value(agent_)});
    if (!agent->Eof()) registration_ = WholeNumberText(agent->Get(0).toMoney());
    // Must run after registration_ and sequence_ are set, because both go into the names.
    ComputePaths();
    ShowFilters();
}

void ExportPanel::ComputePaths() {
    // Registration "1234" with sequence 7 gives "1234_7", then folder_ + "1234_7.xml" and the
    // archive folder_ + "1234_7.xml.zip". An empty registration gives "_7".
    baseName_ = registration_ + "_" + std::to_string(sequence_);
    xmlPath_ = folder_ + baseName_ + ".xml";
    archivePath_ = xmlPath_ + ".zip";
}

// Copies the members into the controls only. Typed text returns through OnLostFocus or
// ReadDateField.
void ExportPanel::ShowFilters() {
    SetChecked(kDeeds, deeds_ == 1);
    SetChecked(kCertifications, certifications_ == 1);
    SetChecked(kSentBox, sentFilter_ == 1);
    SetChecked(kAll, selectAll_ == 1);
    SetText(kFrom, from_.toDMY());
    SetText(kTo, to_.toDMY());
    SetText(kYearField, std::to_string(year_));
    SetText(kMonthField, std::to_string(month_));
}

// Shows the day range and hides the month fields. It also turns "select all" off and unlocks the
// tick column. It does not reload the list, so its callers do.
void ExportPanel::DeedSetup() {
    for (const char* c : {"lblDesde", "lblHasta", kFrom, kTo, "Img_fechadesde", "Img_fechahasta"})
        SetVisible(c, true);
    for (const char* c : {"lblAnio", "lblMes", kYearField, kMonthField}) SetVisible(c, false);
    SetText("Lbl_docs", "Exportación de Escrituras");
    selectAll_ = 0;
    SetEnabled(kAll, true);
    Grid().SetColumnLocked(kSelect, false);
    ShowFilters();
}

// Year and month are reset to today every time, which overwrites any typed values.
void ExportPanel::CertificationSetup() {
    for (const char* c : {"lblDesde", "lblHasta", kFrom, kTo, "Img_fechadesde", "Img_fechahasta"})
        SetVisible(c, false);
    for (const char* c : {"lblAnio", "lblMes", kYearField, kMonthField}) SetVisible(c, true);
    const Date today = Clock::today();
    year_ = today.year();
    month_ = today.month();
    SetText("Lbl_docs", "Exportación de Certificaciones");
    ShowFilters();
    if (Grid().Source()) Reload();  // at opening the first load follows
    SetVisible(kGrid, true);
}

// Seleccion is selected as 0 for every row, so a reload drops any ticks the user made on screen.
GridListScreen::BaseQuery ExportPanel::BaseSelect() const {
    // Every declaration of the agent with the sent state asked for, in key
    // order, with the CUIT of the agent's person; the mode's dates are
    // checked by Condition.
    return {"SELECT d.DecJurEscribanosSellosid, d.DecJurEscribanosSellosAnio, "
            "d.DecJurEscribanosSellosEscritur, d.DecJurEscribanosSellosRectific, "
            "d.DecJurEscribanosSellosFechaCer, d.DecJurEscribanosSellosFecha, "
            "d.DecJurEscribanosSellosMarca, d.StAgenteResponsableId, c.ContribuyentesSellosCUIT, "
            "d.DecJurEscribanosSellosEnviado, 0 AS Seleccion, d.DecJurEscribanosSellosTipoTr "
            "FROM DECJURESCRIBANOSSELLOS d LEFT JOIN CONTRIBUYENTESSELLOS c "
            "ON c.ContribuyentesSellosid = d.StAgenteResponsableId / 10000 "
            "WHERE d.StAgenteResponsableId = ? AND d.DecJurEscribanosSellosEnviado = ? "
            "ORDER BY d.DecJurEscribanosSellosid",
            {}};
}

// Fills the two placeholders in order: the agent, then the sent state (0 or 1).
std::vector<Value> ExportPanel::QueryParameters() const {
    return {Value(agent_), Value(int64_t{sentFilter_})};
}

// In deeds mode a row stays only when it has a certification date between from_ and to_ inclusive
// and is not type 3. dateOnly drops the time, so a certification at 15/05 14:30 passes when to_ is
// 15/05. In certifications mode only type 3 rows of month_/year_ stay. When both flags are equal
// every row would pass, but the shown setters always assign them in opposite pairs.
bool ExportPanel::Condition(const std::vector<Value>& row) const {
    const Date certified = row[kCertified].toDate();
    const int64_t type = row[kType].toInt();
    if (deeds_ == 1 && certifications_ == 0) {
        const double day = certified.dateOnly().serial();
        if (certified.isEmpty() || day < from_.serial() || day > to_.serial() || type == 3) return false;
    }
    if (deeds_ == 0 && certifications_ == 1) {
        // The empty date has month and year 0.
        const int m = certified.isEmpty() ? 0 : certified.month();
        const int y = certified.isEmpty() ? 0 : certified.year();
        if (type != 3 || m != month_ || y != year_) return false;
    }
    return true;
}

void ExportPanel::Reload() {
    // Asks for a refresh before refreshing, so the list is read again even when no filter field
    // changed.
    RequestRefresh();
    RefreshList();
}

void ExportPanel::SetEveryTick(int tick) {
    SubfileGrid& g = Grid();
    // The scroll position is saved and restored, so ticking every row does not move the view.
    const int top = g.TopRow();
    for (int r = 0; r < g.RowCount(); ++r) g.SetCell(r, kSelect, Value(tick));
    g.SetTopRow(top);
}

// The grid stays hidden after the switch until Filter shows it again.
void ExportPanel::SwitchToDeeds() {
    deeds_ = 1;
    certifications_ = 0;
    DeedSetup();
    SetVisible(kGrid, false);
    Reload();
}

// CertificationSetup shows the grid, but it is hidden again right after, so the user still has to
// press Filtrar.
void ExportPanel::SwitchToCertifications() {
    deeds_ = 0;
    certifications_ = 1;
    ShowFilters();
    MsgBox(kMsgCertifications, MsgButtons::Ok, MsgIcon::Information);
    CertificationSetup();
    SetVisible(kGrid, false);
    Reload();
}

// The sent state is the second query parameter. Deeds mode turns "select all" off and
// certifications mode turns it on.
void ExportPanel::SentFilterClicked() {
    sentFilter_ = Checked(kSentBox) ? 1 : 0;
    if (deeds_ == 1) {
        selectAll_ = 0;
        DeedSetup();
    } else {
        selectAll_ = 1;
        CertificationSetup();
    }
    SetVisible(kGrid, false);
    Reload();
}

// Applies the check box to every loaded row. Nothing is stored until Generate.
void ExportPanel::SelectAllClicked() {
    selectAll_ = Checked(kAll) ? 1 : 0;
    SetEveryTick(selectAll_);
}

// In certifications mode every row is ticked, because Export takes the whole month anyway.
void ExportPanel::Filter() {
    Reload();
    SetVisible(kGrid, true);
    if (certifications_ == 1) SetEveryTick(1);
}

void ExportPanel::Vn_Enter_exec() {
    // Enter reloads when a filter changed; it never exports.
    if (StoreFocusedField()) RefreshList();
}

// Returns false only when a date field holds text that is not a valid date. ReadDateField has then
// already shown the message and moved the focus back.
bool ExportPanel::StoreFocusedField() {
    const std::string& f = FocusedControl();
    if (f == kFrom) return ReadDateField(kFrom, from_);
    if (f == kTo) return ReadDateField(kTo, to_);
    if (f == kYearField || f == kMonthField) {
        StoreTyped(f);
        OnLostFocus(f);
    }
    return true;
}

bool ExportPanel::OnKeyDown(int keyCode, int shift) {
    // F5 with an invalid date is swallowed here, so the base screen never reloads with a stale
    // value.
    if (keyCode == keys::F5 && !StoreFocusedField()) return true;
    return GridListScreen::OnKeyDown(keyCode, shift);
}

// The text is parsed against kDatePicture, with the current value passed in. A changed value asks
// for a refresh. The field is rewritten as dd/mm/yyyy, so what it shows matches the member.
bool ExportPanel::ReadDateField(const std::string& control, Date& value) {
    bool error = false;
    Date d = field_text::StrToDateTime(Text(control), kDatePicture, value, error);
    if (error) {
        MsgBox("Fecha inválida", MsgButtons::Ok, MsgIcon::None, Title());
        FocusControl(control);
        return false;
    }
    if (d != value) RequestRefresh();
    value = d;
    SetText(control, value.toDMY());
    return true;
}

void ExportPanel::OnLostFocus(const std::string& control) {
    if (control == kFrom) ReadDateField(kFrom, from_);
    else if (control == kTo) ReadDateField(kTo, to_);
    else if (control == kYearField || control == kMonthField) {
        // Text that is not a number is taken through Value's toInt. A changed number asks for a
        // refresh, which happens on the next Enter, F5 or Filter.
        int& target = control == kYearField ? year_ : month_;
        const int typed = static_cast<int>(Value(Text(control)).toInt());
        if (typed != target) RequestRefresh();
        target = typed;
    }
}

void ExportPanel::OnDoubleClick(const std::string& control) {
    if (control == kGrid) Vn_Enter_exec();
}

// Only the right button (2) on one of the two date fields opens the picker.
void ExportPanel::OnMouseDown(const std::string& control, int button) {
    if (button != 2 || (control != kFrom && control != kTo)) return;
    Date& value = control == kFrom ? from_ : to_;
    Date before = value;
    date_picker::PickDateForField(*this, control, kDatePicture, value);
    if (value != before) RequestRefresh();  // reloaded at the next filter, Enter or F5
}

// Returns true when the click was handled here and false to leave it to the caller.
bool ExportPanel::OnClick(const std::string& control) {
    if (control == kDeeds) SwitchToDeeds();
    else if (control == kCertifications) SwitchToCertifications();
    else if (control == kSentBox) SentFilterClicked();
    else if (control == kAll) SelectAllClicked();
    else if (control == "Btn_fechas") Filter();
    else if (control == "Btn_aceptar" || control == "Btn_guardar") Export();
    else if (control == "Img_fechadesde" || control == "Img_fechahasta") {
        // The calendar edits from_ or to_ in place. The fields and the list then follow the new
        // value.
        Date& value = control == "Img_fechadesde" ? from_ : to_;
        ScreenInstance<CalendarWindow>().VNObjDsp(value);
        ShowFilters();
        Reload();
    } else if (control == "Ayuda") {
        // There is no help file.
    } else if (control == "Btn_mail") {
        // E-mail delivery is not part of the system (the button is never shown).
    } else {
        return false;
    }
    return true;
}

// The grid's ticks are first stored in the database, because the export file takes its
// declarations from the stored ticks and not from the screen.
bool ExportPanel::Generate() {
    Database& db = Data();
    std::vector<std::pair<Money, int16_t>> ticks;
    for (const auto& row : Grid().ReadRows(0, Grid().RowCount()))
        ticks.emplace_back(Money::fromInt(row[kId].toInt()), static_cast<int16_t>(row[kSelect].toInt()));
    const int top = Grid().TopRow();
    export_tick::StoreListTicks(db, ticks);
    Grid().SetTopRow(top);
    // Pending events run before the long write.
    ProcessPendingEvents();

    int16_t written = 0;
    int16_t year = static_cast<int16_t>(year_), month = static_cast<int16_t>(month_);
    // The file is dated only for certifications: what counts is the mode
    // chosen in the window now, not the one it was opened with.
    const int16_t exportType =
        certifications_ == 1 ? 3 : static_cast<int16_t>(procedureType_ == 3 ? 1 : procedureType_);
    try {
        // A database error while writing counts as nothing written. Errors from StoreListTicks are
        // not caught here and reach Export.
        export_file::Execute(db, xmlPath_, "999999", written, exportType, year, month);
    } catch (const DaoError& e) {
        db_errors::HandleError(e);
        written = 0;
    }
    // Execute sets year and month to today for type 3 and to 0 otherwise, and the members take
    // that value.
    year_ = year;
    month_ = month;
    if (written == 0) {
        MsgBox(kMsgWriter, MsgButtons::Ok, MsgIcon::Information);
        return false;
    }
    // Copies are passed because the archiver takes references. The archive's password is the
    // registration number.
    std::string archive = archivePath_, xml = xmlPath_, password = registration_;
    int16_t mode = 1, result = 0;
    archive_pack::Execute(archive, xml, mode, password, result);
    // Any result other than 0 means the archive was not made.
    if (result != 0) {
        MsgBox(kMsgArchiver, MsgButtons::Ok, MsgIcon::Information);
        return false;
    }
    return true;
}

// Checks that something is selected, generates and packs the file, and has it delivered. After
// delivery it runs export_mark, and on any failure it clears the ticks it stored.
void ExportPanel::Export() {
    // The whole attempt ends by closing the window, whatever its outcome.
    struct CloseAtEnd {
        ExportPanel& w;
        ~CloseAtEnd() { w.CloseRequested = true; }
    } closeAtEnd{*this};
    MsgBox(kMsgLargeFile, MsgButtons::Ok, MsgIcon::Information);
    SubfileGrid& g = Grid();
    int count = 0;
    // Deeds mode counts the ticked rows. Certifications mode ticks every row and counts them all,
    // so an empty month gives 0.
    if (deeds_ == 1) {
        for (const auto& row : g.ReadRows(0, g.RowCount()))
            if (row[kSelect].toInt() == 1) ++count;
    } else {
        SetEveryTick(1);
        count = g.RowCount();
    }
    if (count == 0) {
        MsgBox(kMsgNothing, MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    Database& db = Data();
    // Ticks this attempt stored are cleared again unless the declarations
    // were delivered, so they never reach a later export.
    auto clearTicks = [&] {
        try {
            export_tick::ClearTicks(db);
        } catch (const DaoError& e) {
            db_errors::HandleError(e);
        }
    };
    bool generated = false;
    try {
        generated = Generate();
    } catch (const DaoError& e) {
        db_errors::HandleError(e);
    }
    if (!generated) {
        MsgBox(kMsgGeneration, MsgButtons::Ok, MsgIcon::Information);
        clearTicks();
        return;
    }
    int16_t result = 0;
    // Result 1 means delivered, 2 means the user cancelled, and any other value means the copy
    // failed.
    ScreenInstance<ExportDestinationPanel>().VNObjDsp(registration_, folder_, baseName_, result);
    if (result != 1) {
        MsgBox(result == 2 ? kMsgCancelled : kMsgCopyFailed, MsgButtons::Ok, MsgIcon::Information);
        clearTicks();
        return;
    }
    try {
        // Runs only after a successful delivery. The ticks are not cleared on this path.
        export_mark::Execute(db);
    } catch (const DaoError& e) {
        db_errors::HandleError(e);
        clearTicks();
        return;
    }
    MsgBox(kMsgSaved, MsgButtons::Ok, MsgIcon::Information);
}

}  // namespace kodavi
