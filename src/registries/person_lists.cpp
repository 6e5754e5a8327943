/*
 * Three list screens over the CONTRIBUYENTESSELLOS table: PartyPrompt picks a person by name
 * pattern and document number and can add one through PersonEntry; PersonPrompt picks a person by
 * part of the name; PersonsAdministrator filters by name, document and CUIT and opens PersonEntry
 * to add, delete, change or show the current row. Each screen keeps the typed filters in its own
 * fields, stores a box's text when it loses focus or before any action, and asks for a reload only
 * when a stored filter really changed. The grid's condition then decides row by row what is shown.
 * The two prompts hand back the key taken from the current row through VNObjDsp, or zero when
 * nothing was taken.
 */
#include "registries/person_lists.h"

#include "registries/name_order.h"
#include "registries/person_checks.h"
#include "registries/registries_common.h"
#include "registries/person_entry.h"
#include "runtime/values/like_pattern.h"
#include "runtime/screens/form_values.h"
#include "runtime/values/field_text.h"
#include "runtime/values/trim.h"

namespace kodavi {

using registries::Box;
using registries::GridBox;
using registries::ImageButton;
using registries::Label;
using registries::NumberBox;

namespace {

// Used by the key and document columns and by the document filter boxes, which rewrite whatever
// was typed in this picture once it is stored.
constexpr const char* kNumberPicture = "##########0;-#########0";
// Used to display the CUIT; the CUIT filter box is read with the dashed picture alone and
// rewritten in this one.
constexpr const char* kCuitPicture = "##-########-0;-#-########-0";
// The prompt box names differ from the list box names below, which are the same names PersonEntry
// uses for its name, document and CUIT controls.
constexpr const char* kPromptName = "edtVNVCcontribuyentessellosnombrers";
constexpr const char* kPromptDoc = "edtVNVCcontribuyentessellosnrodoc";
constexpr const char* kListName = "edtVNVContribuyentessellosnombrers";
constexpr const char* kListDoc = "edtVNVContribuyentessellosnrodoc";
constexpr const char* kListCuit = "edtVNVContribuyentesselloscuit";

// Hidden unless asked; the key is read from the row by position, which is set by the field lists
// of Base or OpenSource and not by column order.
GridColumn KeyColumn(bool visible = false) {
    return {.field = "ContribuyentesSellosid", .type = FieldType::Int32, .size = 11,
            .caption = "Numero", .picture = kNumberPicture, .width = 1200, .visible = visible};
}
// CUITs are held as Currency so that all eleven digits fit.
GridColumn CuitColumn(bool visible) {
    return {.field = "ContribuyentesSellosCUIT", .type = FieldType::Currency, .size = 13,
            .caption = "Cuit/Cuil/Cdi", .picture = kCuitPicture, .width = 1500, .visible = visible};
}
GridColumn DocColumn(const char* caption, bool visible) {
    return {.field = "ContribuyentesSellosNroDoc", .type = FieldType::Currency, .size = 11,
            .caption = caption, .picture = kNumberPicture, .width = 1300, .visible = visible};
}
// Names sort with name_order::Compare and not by plain text order.
GridColumn NameColumn(const char* caption, int width) {
    return {.field = "ContribuyentesSellosNombreRs", .type = FieldType::Text, .size = 70,
            .caption = caption, .width = width, .textOrder = name_order::Compare};
}

// Gives all three windows the same place, frame, background and color; only caption and size
// differ.
ViewDef ChildView(const char* caption, int width, int height) {
    ViewDef v;
    v.caption = caption;
    v.left = 45;
    v.top = 420;
    v.width = width;
    v.height = height;
    v.border = BorderStyle::FixedSingle;
    v.background = "imagenes\\Maestros.jpg";
    v.backColor = registries::kBack;
    return v;
}

// Works on a copy and returns it, so it can wrap the result of ImageButton inline.
ControlDef Captioned(ControlDef d, const char* caption, bool isDefault = false, bool isCancel = false) {
    d.caption = caption;
    d.isDefault = isDefault;
    d.isCancel = isCancel;
    return d;
}

// Typed letters become capitals.
void Capitals(Screen& s, const std::string& control) {
    // The text is written back only when uppercasing changed it, so a box that is already in
    // capitals is left untouched.
    const std::string upper = person_checks::Upper(s.Text(control));
    if (upper != s.Text(control)) s.SetText(control, upper);
}

// Only a plain Enter counts; with Shift held, the key goes on to the base handler.
bool IsEnter(int keyCode, int shift) {
    return keyCode == keys::Enter && (shift & keys::ShiftMask) == 0;
}

}  // namespace

// --- PartyPrompt -----------------------------------------------------------------------------

PartyPrompt::PartyPrompt()
    : PromptScreen(kCode, "ctrS9gs",
                   {KeyColumn(), CuitColumn(true), DocColumn("Nro Documento", true),
                    NameColumn("Nombre o Razon Social", 5600)},
                   {}) {}

// Built once on first use and shared by every instance, since the layout never changes.
const ViewDef& PartyPrompt::View() const {
    static const ViewDef v = [] {
        ViewDef d = ChildView("Lista de Selección ContribuyentesSellos", 10065, 6000);
        d.controls = {
            Label("lblNombre", "Nombre ", 120, 180, 1000, 255, true),
            Box(kPromptName, 1200, 150, 7000, 0, 70),
            Label("lblDocumento", "Documento", 120, 600, 1000, 255, true),
            NumberBox(kPromptDoc, 1200, 570, 1600, 1, 11, kNumberPicture),
            Captioned(ImageButton("Buscar", "Imagenes\\btnBuscar.jpg", 2900, 540, 1215, 375, 2, "Buscar"),
                      "Buscar"),
            GridBox("ctrS9gs", 120, 1080, 9300, 4200, 3),
            Captioned(ImageButton("Btn_contratantenuevo", "Imagenes\\BotonMas.jpg", 9480, 1080, 375,
                                  375, 4, "Ingresa un nuevo contratante a la base de datos"),
                      "+"),
            Captioned(ImageButton("Btn_enter", "Imagenes\\btnAceptar.jpg", 7300, 5460, 1215, 375, 5,
                                  "Aceptar"),
                      "Aceptar", true),
            Captioned(ImageButton("Btn_cancel", "Imagenes\\btnCerrar.jpg", 8640, 5460, 1215, 375, 6,
                                  "Cerrar"),
                      "Cerrar", false, true),
        };
        return d;
    }();
    return v;
}

// The callback given to Envelope copies result_ into personKey, so the caller gets the key TakeRow
// took, or zero.
int16_t PartyPrompt::VNObjDsp(Money& personKey) {
    return Envelope({}, [&] { personKey = result_; });
}

// A prompt that opens again starts unfiltered and with no result, so closing it without taking a
// row yields zero.
void PartyPrompt::vn_Init_all() {
    nameFilter_.clear();
    docFilter_ = Money();
    toFirstRow_ = false;
    result_ = Money();
}

// A zero document means no document filter in Condition.
void PartyPrompt::StartSteps() { SetText(kPromptDoc, "0"); }

GridListScreen::BaseTable PartyPrompt::Base() const {
    return {"CONTRIBUYENTESSELLOS",
            "ICONTRIBUYENTESSELLOS",
            {"ContribuyentesSellosid", "ContribuyentesSellosCUIT", "ContribuyentesSellosNroDoc",
             "ContribuyentesSellosNombreRs"}};
}

// Row fields follow Base: 0 key, 1 CUIT, 2 document, 3 name. A blank name and a zero document each
// let every row through; with document 20123456, only rows with that exact number stay.
bool PartyPrompt::Condition(const std::vector<Value>& row) const {
    if (!registries::Blank(nameFilter_) &&
        !LikeMatch(TrimTrailingBlanks(row[3].toText()), field_text::LikeToPattern(nameFilter_)))
        return false;
    return docFilter_.isZero() || row[2].toMoney() == docFilter_;
}

// The box is rewritten trimmed and in capitals, but the filter keeps the text as typed; only a
// change in the trimmed text triggers a reload, so adding trailing blanks alone does not.
void PartyPrompt::StoreFilter(const std::string& control) {
    if (control == kPromptName) {
        const std::string v = Text(kPromptName);
        SetText(kPromptName, person_checks::Upper(TrimTrailingBlanks(v)));
        if (TrimTrailingBlanks(v) != TrimTrailingBlanks(nameFilter_)) {
            nameFilter_ = v;
            toFirstRow_ = true;
            RequestRefresh();
        }
    } else if (control == kPromptDoc) {
        // The text is read as at most 11 digits with no decimals and shown again in the number
        // picture, so for example "00123" shows as 123.
        const Money v = form_helpers::ValCurrency(Text(kPromptDoc), 11, 0);
        SetText(kPromptDoc, field_text::FormatNumber(v, kNumberPicture));
        if (v != docFilter_) {
            docFilter_ = v;
            toFirstRow_ = true;
            RequestRefresh();
        }
    }
}

// Only the focused box can hold unstored text; the others were stored when they lost focus.
void PartyPrompt::ReadFilters() { StoreFilter(FocusedControl()); }
void PartyPrompt::OnLostFocus(const std::string& control) { StoreFilter(control); }

void PartyPrompt::OnChange(const std::string& control) {
    if (control == kPromptName) Capitals(*this, control);
}

// After a reload caused by a changed filter, the grid moves once to its first row; the flag is
// cleared even when the grid is empty.
void PartyPrompt::ShowRowVariables() {
    if (toFirstRow_ && !Grid().IsEmpty()) Grid().MoveTo(0, 0);
    toFirstRow_ = false;
}

// With no current row, the result is zero and not a stale key.
void PartyPrompt::TakeRow(const std::vector<Value>& row) {
    result_ = row.empty() ? Money() : row[0].toMoney();
}

// The reload is requested even when no filter changed, so Buscar always reads the table again.
void PartyPrompt::Search() {
    StoreFilter(FocusedControl());
    RequestRefresh();
    toFirstRow_ = true;
    RefreshList();
}

// Opens PersonEntry modally in insert mode with IsBusy set for the length of the call. The key it
// returns goes unused; the filters are cleared instead so the full list, new person included, is
// shown from its first row.
void PartyPrompt::NewPerson() {
    StoreFilter(FocusedControl());
    Money key;
    ScreenMode mode = Mode::Insert;
    IsBusy = true;
    ScreenInstance<PersonEntry>().VNObjDsp(key, mode);
    IsBusy = false;
    nameFilter_.clear();
    docFilter_ = Money();
    SetText(kPromptName, "");
    SetText(kPromptDoc, "0");
    RequestRefresh();
    toFirstRow_ = true;
    RefreshList();
}

// Confirms without reloading: a filter changed in the focused box is stored, but the row taken is
// the one current before it.
void PartyPrompt::Vn_Enter_exec() {
    StoreFilter(FocusedControl());
    TakeRow(CurrentRowValues());
    CloseRequested = true;
}

bool PartyPrompt::OnClick(const std::string& control) {
    if (control == "Btn_enter") {
        // A filter changed since the last load is applied first; the row
        // current after that reload is the one chosen.
        RefreshList();
        Vn_Enter_exec();
    } else if (control == "Buscar") {
        // Buscar reloads and stays open; it does not choose a row.
        Search();
    } else if (control == "Btn_contratantenuevo") {
        // The plus button adds a person and returns to the refreshed list.
        NewPerson();
    } else {
        return false;
    }
    return true;
}

// Menu ids other than these two go to the base prompt.
void PartyPrompt::VNDspMnu(const std::string& id) {
    if (id == "ContratanteNuevo") RunHandler([this] { NewPerson(); });
    else if (id == "Buscar") RunHandler([this] { Search(); });
    else PromptScreen::VNDspMnu(id);
}

// A double-click on the grid takes its current row at once, the same as pressing Enter there.
void PartyPrompt::OnDoubleClick(const std::string& control) {
    if (control == GridControl()) Vn_Enter_exec();
}

bool PartyPrompt::OnKeyDown(int keyCode, int shift) {
    // Enter on the grid confirms the row at once, without a reload.
    if (IsEnter(keyCode, shift) && FocusedControl() == GridControl()) {
        Vn_Enter_exec();
        return true;
    }
    return PromptScreen::OnKeyDown(keyCode, shift);
}

// --- PersonPrompt -----------------------------------------------------------------------------

PersonPrompt::PersonPrompt()
    : OneFilterPrompt(kCode, "ctrS5gs",
                      {DocColumn("Dni", true), NameColumn("Nombre", 5200), KeyColumn()}, {}) {}

// Built once like the other views; this prompt has only a name box.
const ViewDef& PersonPrompt::View() const {
    static const ViewDef v = [] {
        ViewDef d = ChildView("Seleccione un Contribuyente", 7710, 6420);
        d.controls = {
            Label("lblNombre", "Nombre:", 120, 180, 900, 255, true),
            Box(kListName, 1000, 150, 5200, 0, 70),
            Captioned(ImageButton("Btn_buscar", "Imagenes\\btnBuscar.jpg", 6300, 120, 1215, 375, 1,
                                  "Buscar"),
                      "Buscar"),
            GridBox("ctrS5gs", 120, 660, 7450, 5100, 2),
            Captioned(ImageButton("Btn_enter", "Imagenes\\btnConfirmar.jpg", 5000, 5940, 1215, 375, 3,
                                  "Confirmar"),
                      "Confirmar", true),
            Captioned(ImageButton("Btn_cancel", "Imagenes\\btnCerrar.jpg", 6330, 5940, 1215, 375, 4,
                                  "Cerrar"),
                      "Cerrar", false, true),
        };
        return d;
    }();
    return v;
}

int16_t PersonPrompt::VNObjDsp(Money& personKey) {
    return Envelope({}, [&] { personKey = result_; });
}

// Clears the filter and result, so each opening starts with every name listed and a zero result.
void PersonPrompt::vn_Init_all() {
    filter_.clear();
    toFirstRow_ = false;
    result_ = Money();
}

GridListScreen::BaseTable PersonPrompt::Base() const {
    return {"CONTRIBUYENTESSELLOS",
            "ICONTRIBUYENTESSELLOS",
            {"ContribuyentesSellosNroDoc", "ContribuyentesSellosNombreRs", "ContribuyentesSellosid"}};
}

// Row fields follow Base: 0 document, 1 name, 2 key. The filter is wrapped in asterisks, so it can
// match anywhere in the name.
bool PersonPrompt::Condition(const std::vector<Value>& row) const {
    return LikeMatch(TrimTrailingBlanks(row[1].toText()), "*" + filter_ + "*");
}

// The single filter box OneFilterPrompt works with.
const char* PersonPrompt::FilterBox() const { return kListName; }

// As in PartyPrompt, the box shows trimmed capitals, the filter holds the typed text, and only a
// trimmed change reloads and moves to the first row.
void PersonPrompt::StoreFilter() {
    const std::string typed = Text(kListName);
    SetText(kListName, person_checks::Upper(TrimTrailingBlanks(typed)));
    if (TrimTrailingBlanks(typed) != TrimTrailingBlanks(filter_)) {
        filter_ = typed;
        toFirstRow_ = true;
        RequestRefresh();
    }
}

// The key is the third field because Base lists the id last.
void PersonPrompt::TakeRow(const std::vector<Value>& row) {
    result_ = row.empty() ? Money() : row[2].toMoney();
}

// The filter is stored only when the name box has focus; otherwise it was stored when that box
// lost focus.
void PersonPrompt::Vn_Enter_exec() {
    if (FocusedControl() == kListName) StoreFilter();
    TakeRow(CurrentRowValues());
    CloseRequested = true;
}

// Btn_buscar and Btn_enter: a changed name reloads the list from its first
// row, then the current row is confirmed.
void PersonPrompt::SearchAndConfirm() {
    // Reloads first, so a name typed but not yet applied selects from the new list.
    RefreshList();
    Vn_Enter_exec();
}

// Cancel clears the result, so the caller gets zero even when a row had been taken before.
bool PersonPrompt::OnClick(const std::string& control) {
    if (control == "Btn_buscar" || control == "Btn_enter") {
        SearchAndConfirm();
        return true;
    }
    if (control == "Btn_cancel") {
        result_ = Money();
        CloseRequested = true;
        return true;
    }
    return false;
}

// The menu's Cancelar does the same as Btn_cancel; other ids go to the base prompt.
void PersonPrompt::VNDspMnu(const std::string& id) {
    if (id == "Cancelar") {
        RunHandler([this] {
            result_ = Money();
            CloseRequested = true;
        });
        return;
    }
    PromptScreen::VNDspMnu(id);
}

// A double-click on the grid takes its current row without a reload.
void PersonPrompt::OnDoubleClick(const std::string& control) {
    if (control == GridControl()) Vn_Enter_exec();
}

// Enter on the grid confirms at once, without the reload that the buttons do first.
bool PersonPrompt::OnKeyDown(int keyCode, int shift) {
    if (IsEnter(keyCode, shift) && FocusedControl() == GridControl()) {
        Vn_Enter_exec();
        return true;
    }
    return PromptScreen::OnKeyDown(keyCode, shift);
}

// --- PersonsAdministrator ------------------------------------------------------------------------

PersonsAdministrator::PersonsAdministrator()
    : WorkListScreen(kCode, "ctrS5gs",
                     {KeyColumn(), CuitColumn(false), NameColumn("Nombre o Razon Social", 7600),
                      {.field = "CalCod", .type = FieldType::Int16, .size = 4, .caption = "Cod. Calle",
                       .picture = "###0;-##0", .visible = false},
                      {.field = "CalDescripcion", .type = FieldType::Text, .size = 50,
                       .caption = "Calle", .visible = false, .textOrder = name_order::Compare},
                      {.field = "ContribuyentesSellosDto", .type = FieldType::Text, .size = 5,
                       .caption = "Dto", .visible = false},
                      DocColumn("Nro Documento", false)}) {}

// Built once; the CUIT box needs its own maxLength before being placed.
const ViewDef& PersonsAdministrator::View() const {
    static const ViewDef v = [] {
        ViewDef d = ChildView("Administrador de Personas", 8535, 7440);
        d.icon = "Imagenes\\Personas.ico";
        // Thirteen characters leave room for the 11 digits and the two dashes.
        ControlDef cuit = NumberBox(kListCuit, 5400, 570, 1900, 2, 11, kCuitPicture);
        cuit.maxLength = 13;
        d.controls = {
            Label("lblNombre", "Nombre:", 120, 180, 1300, 255, true),
            Box(kListName, 1900, 150, 5400, 0, 70),
            Label("lblNrodoc", "Nro. Documento", 120, 600, 1750, 255, true),
            NumberBox(kListDoc, 1900, 570, 1500, 1, 11, kNumberPicture),
            Label("lblCuit", "CUIT/CUIL", 4300, 600, 1050, 255, true),
            cuit,
            Captioned(ImageButton("Buscar", "Imagenes\\btnBuscar.jpg", 7400, 150, 960, 375, 3, "Buscar"),
                      "Buscar"),
            Captioned(ImageButton("Mostrar_todos", "Imagenes\\btnVerTodo.jpg", 7400, 570, 960, 375, 4,
                                  "Mostrar todos"),
                      "Todos"),
            GridBox("ctrS5gs", 120, 1500, 8250, 4900, 5),
            Captioned(ImageButton("Btn_mas", "Imagenes\\BotonMas.jpg", 6795, 1065, 375, 375, 6,
                                  "Agregar Nuevo Contribuyente"),
                      "+"),
            Captioned(ImageButton("Btn_menos", "Imagenes\\BotonMenos.jpg", 7230, 1065, 375, 375, 7,
                                  "Borrar Contribuyente Seleccionado"),
                      "-"),
            Captioned(ImageButton("Btn_edit", "Imagenes\\BotonEdit.jpg", 7665, 1065, 375, 375, 8,
                                  "Modificar Contribuyente Seleccionado"),
                      "E"),
            Captioned(ImageButton("Btn_ver", "Imagenes\\btnVer.jpg", 8100, 1065, 375, 375, 9,
                                  "Mostrar datos Contribuyente Seleccionado"),
                      "V"),
            Label("lblActualizar", "(F5) Para actualizar lista", 120, 6480, 3500),
            Label("lblOrdenar", "(Click en columna) Para ordenar lista", 4500, 6480, 3800),
            Captioned(ImageButton("Btn_help", "Imagenes\\btnAyuda.jpg", 5800, 6900, 1215, 375, 10,
                                  "Ayuda"),
                      "Ayuda"),
            Captioned(ImageButton("Btn_cancel", "Imagenes\\btnCerrar.jpg", 7150, 6900, 1215, 375, 11,
                                  "Cerrar"),
                      "Cerrar", false, true),
        };
        return d;
    }();
    return v;
}

// Clears all three filters, so every person that is not marked deleted is listed at first.
void PersonsAdministrator::vn_Init_all() {
    nameFilter_.clear();
    docFilter_ = Money();
    cuitFilter_ = Money();
}

// The filter boxes show zero formatted in their pictures, meaning no filter.
void PersonsAdministrator::StartSteps() {
    SetText(kListDoc, field_text::FormatNumber(Money(), kNumberPicture));
    SetText(kListCuit, field_text::FormatNumber(Money(), kCuitPicture));
}

// Each record is read into a seven-field row: 0 key, 1 CUIT, 2 name, 3 street code, 4 street name,
// 5 flat, 6 document. Persons marked as deleted are read but never shown.
std::unique_ptr<GridRowSource> PersonsAdministrator::OpenSource() {
    auto source = std::make_unique<TableRowSource>(
        Data(), "CONTRIBUYENTESSELLOS", "ICONTRIBUYENTESSELLOS",
        std::vector<std::string>{"ContribuyentesSellosid", "ContribuyentesSellosCUIT",
                                 "ContribuyentesSellosNombreRs", "CalCod", "ProCod",
                                 "ContribuyentesSellosDto", "ContribuyentesSellosNroDoc"});
    // Holds the deleted flag of the record reader handled last; condition relies on being called
    // after reader for that same record.
    auto baja = std::make_shared<bool>(false);
    Database& db = Data();
    // The database is captured by reference, so it must outlive the row source.
    source->reader = [baja, &db](Recordset& rs, std::vector<Value>& row) {
        *baja = rs.Get("ContribuyentesSellosBaja").toInt() != 0;
        // Province and locality are read only to look up the street name; they are not kept in the
        // row.
        const Value pro = rs.Get("ProCod"), loc = rs.Get("LocCod"), cal = rs.Get("CalCod");
        // The street name slot starts empty and is filled only when the lookup finds the street.
        row = {rs.Get("ContribuyentesSellosid"), rs.Get("ContribuyentesSellosCUIT"),
               rs.Get("ContribuyentesSellosNombreRs"), cal, Value(std::string()),
               rs.Get("ContribuyentesSellosDto"), rs.Get("ContribuyentesSellosNroDoc")};
        // Deleted records skip the lookup, since condition drops them anyway.
        if (*baja) return;
        // One query per shown record; a street code with no match in PROVINCIASLOCALIDADESCALLES
        // leaves the name empty.
        auto q = db.Select("SELECT CalDescripcion FROM PROVINCIASLOCALIDADESCALLES "
                           "WHERE ProCod = ? AND LocCod = ? AND CalCod = ?",
                           {pro, loc, cal});
        if (!q->Eof()) row[4] = q->Get(0);
    };
    // Tests run in order: deleted flag, name anywhere in the text, then exact document and exact
    // CUIT; a zero number filter lets every row through.
    source->condition = [this, baja](const std::vector<Value>& row) {
        if (*baja) return false;
        if (!registries::Blank(nameFilter_) &&
            !LikeMatch(TrimTrailingBlanks(row[2].toText()), "*" + nameFilter_ + "*"))
            return false;
        if (!docFilter_.isZero() && row[6].toMoney() != docFilter_) return false;
        return cuitFilter_.isZero() || row[1].toMoney() == cuitFilter_;
    };
    return source;
}

// Reloads with RequestRefresh(true) only when the stored filter actually changed; for a name, both
// the raw and the trimmed text have to differ.
void PersonsAdministrator::StoreFilter(const std::string& control) {
    bool changed = false;
    if (control == kListName) {
        const std::string typed = Text(kListName);
        SetText(kListName, person_checks::Upper(TrimTrailingBlanks(typed)));
        if (typed != nameFilter_ && TrimTrailingBlanks(typed) != TrimTrailingBlanks(nameFilter_)) {
            nameFilter_ = typed;
            changed = true;
        }
    } else if (control == kListDoc) {
        const Money v = form_helpers::ValCurrency(Text(kListDoc), 11, 0);
        SetText(kListDoc, field_text::FormatNumber(v, kNumberPicture));
        // The number is stored even when unchanged, so reformatting alone never triggers a reload.
        changed = v != docFilter_;
        docFilter_ = v;
    } else if (control == kListCuit) {
        // The CUIT is typed with or without its dashes.
        const double digits = form_helpers::ValPicture(Text(kListCuit), "##-########-0");
        // The digits go through text with 11 digits and no decimals before becoming Money, so
        // "20-12345678-9" and "20123456789" both give 20123456789, shown back with dashes.
        const Money v = form_helpers::ValCurrency(field_text::NumToStr(digits, 11, 0), 11, 0);
        SetText(kListCuit, field_text::FormatNumber(v, kCuitPicture));
        changed = v != cuitFilter_;
        cuitFilter_ = v;
    }
    if (changed) RequestRefresh(true);
}

void PersonsAdministrator::StoreTyped(const std::string& control) {
    // The CUIT is read through its picture when the filter is stored; the
    // plain number reader would take a CUIT typed with dashes for none.
    if (control == kListCuit) return;
    WorkListScreen::StoreTyped(control);
}

// Only the focused box can still hold an unstored filter.
void PersonsAdministrator::ReadFilters() { StoreFilter(FocusedControl()); }
void PersonsAdministrator::OnLostFocus(const std::string& control) { StoreFilter(control); }

void PersonsAdministrator::OnChange(const std::string& control) {
    if (control == kListName) Capitals(*this, control);
}

// Unlike the prompts, the list keeps its position after a reload.
void PersonsAdministrator::ShowRowVariables() {}

// The generic entry path passes key and mode straight on to PersonEntry.
void PersonsAdministrator::OpenEntry(Value& key, ScreenMode& mode) {
    OpenEntryScreen<PersonEntry>(key, mode);
}

// Delete, change and show need the key of the current row; with none, nothing opens. Add and the
// other modes open PersonEntry modally under IsBusy; only the modes that can change data force a
// reload, and the list is refreshed in every case.
void PersonsAdministrator::Open(Mode mode, bool reload) {
    StoreFilter(FocusedControl());
    Money key;
    if (mode != Mode::Insert) {
        auto row = CurrentRowValues();
        if (!row.empty()) key = row[0].toMoney();
        if (key.isZero()) {
            // Nothing to open; delete and change still reload.
            if (reload) {
                RequestRefresh(true);
                RefreshList();
            }
            return;
        }
    }
    ScreenMode m = mode;
    IsBusy = true;
    ScreenInstance<PersonEntry>().VNObjDsp(key, m);
    IsBusy = false;
    if (reload) RequestRefresh(true);
    RefreshList();
}

// Search asks for a reload with false, while filter changes and edits ask with true.
void PersonsAdministrator::Search() {
    StoreFilter(FocusedControl());
    RequestRefresh(false);
    RefreshList();
}

// The focused box is stored first so its text is not kept back after the reset; then all filters
// and boxes return to zero or empty and the list is reloaded.
void PersonsAdministrator::ShowAll() {
    StoreFilter(FocusedControl());
    nameFilter_.clear();
    docFilter_ = Money();
    cuitFilter_ = Money();
    SetText(kListName, "");
    SetText(kListDoc, field_text::FormatNumber(Money(), kNumberPicture));
    SetText(kListCuit, field_text::FormatNumber(Money(), kCuitPicture));
    RequestRefresh(true);
    RefreshList();
}

// Each button maps to the matching mode; showing a person is the only one that does not force a
// reload.
bool PersonsAdministrator::OnClick(const std::string& control) {
    if (control == "Btn_mas") Open(Mode::Insert, true);
    else if (control == "Btn_menos") Open(Mode::Delete, true);
    else if (control == "Btn_edit") Open(Mode::Update, true);
    else if (control == "Btn_ver") Open(Mode::Display, false);
    else if (control == "Buscar") Search();
    else if (control == "Mostrar_todos") ShowAll();
    else return false;
    return true;
}

// The menu ids open the same actions as the buttons; others go to the base list.
void PersonsAdministrator::VNDspMnu(const std::string& id) {
    if (id == "Agregar") RunHandler([this] { Open(Mode::Insert, true); });
    else if (id == "Borrar") RunHandler([this] { Open(Mode::Delete, true); });
    else if (id == "Editar") RunHandler([this] { Open(Mode::Update, true); });
    else if (id == "VerPersona") RunHandler([this] { Open(Mode::Display, false); });
    else if (id == "Buscar") RunHandler([this] { Search(); });
    else if (id == "Mostrar_Todos") RunHandler([this] { ShowAll(); });
    else GridListScreen::VNDspMnu(id);
}

// Enter reloads only when a filter changed; it never opens a row.
void PersonsAdministrator::Vn_Enter_exec() { RefreshList(); }

// A double-click on the grid only reloads the list; it does not open the person.
void PersonsAdministrator::OnDoubleClick(const std::string& control) {
    if (control == GridControl()) RefreshList();
}

// Single clicks on the grid are ignored here.
void PersonsAdministrator::OnGridClick(const std::string&, int, int) {}

}  // namespace kodavi
