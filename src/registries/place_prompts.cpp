/*
 * Three selection dialogs over the place tables: provinces, localities of one province and streets
 * of one locality. Each VNObjDsp runs the dialog through Envelope, whose first step (when given)
 * stores the input the list needs and whose last step copies the result fields out. While the
 * dialog is open, a changed filter sets toFirstRow_ and requests a reload. Confirming (Enter
 * without shift, a grid double click, or Vn_Enter_exec directly) applies the pending filter,
 * reloads, copies the current row through TakeRow and asks the screen to close. ProvincePrompt
 * lists a base table from a start code, LocalityPrompt a parameterised query, and StreetPrompt
 * rows gathered and sorted in memory.
 */
#include "registries/place_prompts.h"

#include <algorithm>

#include "registries/name_order.h"
#include "registries/person_checks.h"
#include "registries/registries_common.h"
#include "runtime/system/home_place.h"
#include "runtime/values/like_pattern.h"
#include "runtime/database/program_state.h"
#include "runtime/screens/form_values.h"
#include "runtime/values/field_text.h"
#include "runtime/values/trim.h"

namespace kodavi {

using registries::Box;
using registries::ImageButton;
using registries::Label;
using registries::NumberBox;

namespace {

constexpr const char* kGrid8 = "ctrS8gs";
constexpr const char* kGrid4 = "ctrS4gs";
constexpr const char* kProvCode = "edtVNVCprocod";
constexpr const char* kProvName = "edtVNVCprodenominacion";
constexpr const char* kLocName = "edtVNVClocdescripcion";
constexpr const char* kStreetName = "edtVNVCcaldescripcion";

// Enter counts only when no bit of ShiftMask is set, so Shift+Enter goes on to
// PromptScreen::OnKeyDown like any other key.
bool IsEnter(int keyCode, int shift) {
    return keyCode == keys::Enter && (shift & keys::ShiftMask) == 0;
}

// The common frame of the three dialogs: a fixed position of 45/420, a fixed-dialog border, the
// shared background image and colour. Each View adds its own controls.
ViewDef DialogView(const char* caption, int width, int height) {
    ViewDef v;
    v.caption = caption;
    v.left = 45;
    v.top = 420;
    v.width = width;
    v.height = height;
    v.border = BorderStyle::FixedDialog;
    v.background = "imagenes\\Maestros.jpg";
    v.backColor = registries::kBack;
    return v;
}

// Every dialog's close button is an image button named Btn_cancel, captioned "Cerrar" and flagged
// isCancel. Only its place and tab index vary.
ControlDef CloseButton(int left, int top, int tabIndex) {
    ControlDef d = ImageButton("Btn_cancel", "Imagenes\\btnCerrar.jpg", left, top, 1215, 375,
                               tabIndex, "Cerrar");
    d.caption = "Cerrar";
    d.isCancel = true;
    return d;
}

}  // namespace

// --- ProvincePrompt ------------------------------------------------------------------------

ProvincePrompt::ProvincePrompt()
    : PromptScreen(kCode, kGrid8,
                   {{.field = "ProCod", .type = FieldType::Int16, .size = 2, .caption = "Código",
                     .picture = "#0;-0", .width = 900},
                    {.field = "ProDenominacion", .type = FieldType::Text, .size = 50,
                     .caption = "Provincia", .width = 5700, .textOrder = name_order::Compare}},
                   {}) {}

const ViewDef& ProvincePrompt::View() const {
    // The view is built once, in a function-local static on the first call, and every
    // ProvincePrompt returns that same ViewDef.
    static const ViewDef v = [] {
        ViewDef d = DialogView("Seleccione la Provincia", 7575, 4620);
        d.controls = {
            Label("lblCodigo", "Código", 120, 150, 900),
            NumberBox(kProvCode, 120, 420, 700, 0, 2, "#0;-0"),
            Label("lblProvincia", "Provincia", 960, 150, 2000),
            Box(kProvName, 960, 420, 5000, 1, 50),
            registries::GridBox(kGrid8, 120, 840, 7300, 3150, 2),
            CloseButton(6200, 4110, 3),
        };
        return d;
    }();
    return v;
}

// No setup step is needed. Afterwards code and name are those of the last row TakeRow copied, and
// home is what FindHomeProvince found (0 when nothing matched).
int16_t ProvincePrompt::VNObjDsp(int16_t& code, std::string& name, int16_t& home) {
    return Envelope({}, [&] {
        code = code_;
        name = name_;
        home = home_;
    });
}

void ProvincePrompt::vn_Init_all() {
    codeFilter_ = 0;
    nameFilter_.clear();
    toFirstRow_ = false;
    code_ = 0;
    name_.clear();
    home_ = 0;
}

// The box starts at "0", the value vn_Init_all gives codeFilter_, so the first StoreFilter on it
// sees no change and does not jump to the first row.
void ProvincePrompt::StartSteps() {
    SetText(kProvCode, "0");
    FindHomeProvince();
}

// Walks every province in ProCod order and compares CodProv, with trailing blanks removed, to the
// home code. A later match overwrites an earlier one, and with no match home_ stays 0.
void ProvincePrompt::FindHomeProvince() {
    const std::string letter = home_place::HomeProvinceCode();
    home_ = 0;
    auto q = Data().Select("SELECT ProCod, CodProv FROM PROVINCIAS ORDER BY ProCod");
    for (; !q->Eof(); q->MoveNext())
        if (TrimTrailingBlanks(q->Get(1).toText()) == letter) home_ = static_cast<int16_t>(q->Get(0).toInt());
}

GridListScreen::BaseTable ProvincePrompt::Base() const {
    return {"PROVINCIAS", "IPROVINCIAS", {"ProCod", "ProDenominacion"}};
}

// The typed code is the start key of the list on IPROVINCIAS.
std::optional<std::vector<Value>> ProvincePrompt::StartKey() const {
    return std::vector<Value>{Value(codeFilter_)};
}

// A blank name filter lets every row through. Otherwise the denomination, with trailing blanks
// removed, must match the pattern LikeToPattern builds from the stored filter.
bool ProvincePrompt::Condition(const std::vector<Value>& row) const {
    if (registries::Blank(nameFilter_)) return true;
    return LikeMatch(TrimTrailingBlanks(row[1].toText()), field_text::LikeToPattern(nameFilter_));
}

// The code box is read through ValShort with 2 digits and written back in the #0;-0 picture, so
// text such as " 7" shows as "7". The name box is written back trimmed, so added trailing blanks
// alone never count as a change. Only a real change moves the list to its first row and requests a
// reload.
void ProvincePrompt::StoreFilter(const std::string& control) {
    if (control == kProvCode) {
        const int16_t v = form_helpers::ValShort(Text(kProvCode), 2);
        SetText(kProvCode, field_text::FormatNumber(static_cast<double>(v), "#0;-0"));
        if (v != codeFilter_) {
            codeFilter_ = v;
            toFirstRow_ = true;
            RequestRefresh();
        }
    } else if (control == kProvName) {
        const std::string v = TrimTrailingBlanks(Text(kProvName));
        SetText(kProvName, v);
        if (v != nameFilter_) {
            nameFilter_ = v;
            toFirstRow_ = true;
            RequestRefresh();
        }
    }
}

void ProvincePrompt::ReadFilters() { StoreFilter(FocusedControl()); }
void ProvincePrompt::OnLostFocus(const std::string& control) { StoreFilter(control); }

// Clearing the flag on every call means only the reload that follows a filter change puts the
// cursor on row 0. Later reloads keep the row the user chose.
void ProvincePrompt::ShowRowVariables() {
    if (toFirstRow_ && !Grid().IsEmpty()) Grid().MoveTo(0, 0);
    toFirstRow_ = false;
}

// Without a current row, code_ and name_ keep the values they had before.
void ProvincePrompt::TakeRow(const std::vector<Value>& row) {
    if (row.empty()) return;
    code_ = static_cast<int16_t>(row[0].toInt());
    name_ = row[1].toText();
}

// Enter, a grid double click and the keyboard handler all end here.
void ProvincePrompt::Vn_Enter_exec() {
    StoreFilter(FocusedControl());
    // A filter typed and confirmed at once is applied before the row is read.
    RefreshList();
    TakeRow(CurrentRowValues());
    CloseRequested = true;
}

void ProvincePrompt::OnDoubleClick(const std::string& control) {
    if (control == GridControl()) Vn_Enter_exec();
}

bool ProvincePrompt::OnKeyDown(int keyCode, int shift) {
    if (IsEnter(keyCode, shift)) {
        Vn_Enter_exec();
        return true;
    }
    return PromptScreen::OnKeyDown(keyCode, shift);
}

// --- LocalityPrompt ------------------------------------------------------------------

LocalityPrompt::LocalityPrompt()
    : OneFilterPrompt(
          kCode, kGrid4,
          {{.field = "ProCod", .type = FieldType::Int16, .size = 2, .caption = "Código",
            .picture = "#0;-0", .visible = false},
           {.field = "LocCod", .type = FieldType::Int16, .size = 4, .caption = "Cod. de Localidad",
            .picture = "###0;-##0", .visible = false},
           {.field = "LocDescripcion", .type = FieldType::Text, .size = 20, .caption = "Localidad",
            .width = 3000, .textOrder = name_order::Compare},
           {.field = "LocCPost", .type = FieldType::Int16, .size = 4, .caption = "Cod. Postal",
            .picture = "###0;-##0", .width = 1200},
           {.field = "LocSPost", .type = FieldType::Int16, .size = 3, .caption = "Cod. Sub. Postal",
            .picture = "##0;-#0", .width = 1650}},
          {}) {}

const ViewDef& LocalityPrompt::View() const {
    static const ViewDef v = [] {
        ViewDef d = DialogView("Seleccione la Localidad", 6450, 6585);
        d.controls = {
            Label("lblLocalidad", "Localidad:", 120, 180, 1000),
            Box(kLocName, 1140, 150, 2600, 0, 20),
            ImageButton("Btn_buscar", "Imagenes\\btnBuscar.jpg", 3840, 120, 1215, 375, 1, "Buscar"),
            registries::GridBox(kGrid4, 120, 660, 6200, 5250, 2),
            CloseButton(5100, 6090, 3),
        };
        d.controls[2].caption = "Buscar";
        return d;
    }();
    return v;
}

// The province is stored before the list opens, because the query's parameter lambda reads
// province_. spare is always returned as 0.
int16_t LocalityPrompt::VNObjDsp(int16_t province, int16_t& locality, std::string& name,
                                  int16_t& postalCode, int16_t& subPostalCode, int16_t& spare) {
    return Envelope([&] { province_ = province; },
                    [&] {
                        locality = locality_;
                        name = name_;
                        postalCode = postal_;
                        subPostalCode = subPostal_;
                        spare = 0;
                    });
}

void LocalityPrompt::vn_Init_all() {
    province_ = 0;
    filter_.clear();
    toFirstRow_ = false;
    locality_ = postal_ = subPostal_ = 0;
    name_.clear();
}

// Parameters and condition are lambdas over this, so each load uses the current province_ and
// filter_. The match is case-insensitive: both the trimmed description and the filter are
// upper-cased, and the filter is wrapped as "*" + filter + "*".
std::unique_ptr<GridRowSource> LocalityPrompt::OpenSource() {
    auto source = std::make_unique<SqlRowSource>(
        Data(),
        "SELECT ProCod, LocCod, LocDescripcion, LocCPost, LocSPost FROM PROVINCIASLOCALIDADES "
        "WHERE ProCod = ? ORDER BY LocCod");
    source->parameters = [this] { return std::vector<Value>{Value(province_)}; };
    source->condition = [this](const std::vector<Value>& row) {
        return LikeMatch(person_checks::Upper(TrimTrailingBlanks(row[2].toText())),
                         "*" + person_checks::Upper(filter_) + "*");
    };
    return source;
}

const char* LocalityPrompt::FilterBox() const { return kLocName; }

// The box shows the filter upper-cased and trimmed, but filter_ keeps the text as typed. A change
// needs both the raw and the trimmed text to differ, so "ROSA " after "ROSA" changes nothing. The
// upper-casing shown in the box makes no difference to the match, which upper-cases both sides.
void LocalityPrompt::StoreFilter() {
    const std::string typed = Text(kLocName);
    SetText(kLocName, person_checks::Upper(TrimTrailingBlanks(typed)));
    if (typed != filter_ && TrimTrailingBlanks(typed) != TrimTrailingBlanks(filter_)) {
        filter_ = typed;
        toFirstRow_ = true;
        RequestRefresh();
    }
}

// With no row, the result goes back to codes 0 and an empty name, so a confirm on an empty list
// returns zeros.
void LocalityPrompt::TakeRow(const std::vector<Value>& row) {
    if (row.empty()) {
        locality_ = postal_ = subPostal_ = 0;
        name_.clear();
        return;
    }
    locality_ = static_cast<int16_t>(row[1].toInt());
    name_ = row[2].toText();
    postal_ = static_cast<int16_t>(row[3].toInt());
    subPostal_ = static_cast<int16_t>(row[4].toInt());
}

// The current row becomes the result only when there is one. toFirstRow_ is cleared so the forced
// reload keeps the cursor where it is.
void LocalityPrompt::Search() {
    if (FocusedControl() == kLocName) StoreFilter();
    auto row = CurrentRowValues();
    if (!row.empty()) TakeRow(row);
    toFirstRow_ = false;
    RequestRefresh(true);
    RefreshList();
}

// The filter is applied and the list reloaded before the row is read, so a filter typed and
// confirmed at once selects from the filtered list. The close is requested even with no row.
void LocalityPrompt::Vn_Enter_exec() {
    if (FocusedControl() == kLocName) StoreFilter();
    RefreshList();
    TakeRow(CurrentRowValues());
    CloseRequested = true;
}

// Buscar runs the search inside RunHandler, and every id, Buscar included, is then passed on to
// PromptScreen::VNDspMnu.
void LocalityPrompt::VNDspMnu(const std::string& id) {
    if (id == "Buscar") RunHandler([this] { Search(); });
    PromptScreen::VNDspMnu(id);
}

// Only Btn_buscar is handled here; any other control returns false.
bool LocalityPrompt::OnClick(const std::string& control) {
    if (control == "Btn_buscar") {
        Search();
        return true;
    }
    return false;
}

void LocalityPrompt::OnDoubleClick(const std::string& control) {
    if (control == GridControl()) Vn_Enter_exec();
}

bool LocalityPrompt::OnKeyDown(int keyCode, int shift) {
    if (IsEnter(keyCode, shift)) {
        Vn_Enter_exec();
        return true;
    }
    return PromptScreen::OnKeyDown(keyCode, shift);
}

// --- StreetPrompt ----------------------------------------------------------------------

StreetPrompt::StreetPrompt()
    : OneFilterPrompt(
          kCode, kGrid4,
          {{.field = "LocCod", .type = FieldType::Int16, .size = 4, .caption = "Cod. de Localidad",
            .picture = "###0;-##0", .visible = false},
           {.field = "CalCod", .type = FieldType::Int16, .size = 4, .caption = "Código",
            .picture = "###0;-##0", .width = 900},
           {.field = "CalDescripcion", .type = FieldType::Text, .size = 50, .caption = "Calle",
            .width = 4800, .textOrder = name_order::Compare}},
          {}) {}

const ViewDef& StreetPrompt::View() const {
    static const ViewDef v = [] {
        ViewDef d = DialogView("Seleccione la Calle", 6345, 5610);
        d.controls = {
            Box(kStreetName, 120, 150, 4400, 0, 50),
            ImageButton("Btn_buscar", "Imagenes\\btnBuscar.jpg", 4620, 120, 1215, 375, 1, "Buscar"),
            registries::GridBox(kGrid4, 120, 660, 6100, 4300, 2),
            CloseButton(5000, 5130, 3),
        };
        d.controls[1].caption = "Buscar";
        return d;
    }();
    return v;
}

// The locality is stored before the list opens, because OpenSource's query reads locality_.
int16_t StreetPrompt::VNObjDsp(int16_t locality, int16_t& street, std::string& name) {
    return Envelope([&] { locality_ = locality; },
                    [&] {
                        street = street_;
                        name = name_;
                    });
}

void StreetPrompt::vn_Init_all() {
    locality_ = 0;
    filter_.clear();
    shown_.clear();
    toFirstRow_ = false;
    street_ = 0;
    name_.clear();
}

// Each load selects the streets of locality_ whose code is at least street_, keeps those whose
// trimmed name matches "***" + filter_ + "*", and sorts them with name_order::Less. The sort is
// stable, so streets whose names compare equal stay in code order.
std::unique_ptr<GridRowSource> StreetPrompt::OpenSource() {
    return std::make_unique<registries::MemoryRowSource>([this] {
        // The typed filter never becomes SQL text: the query takes the
        // locality and the lowest code as parameters, the name is matched
        // here.
        const std::string pattern = "***" + filter_ + "*";
        std::vector<std::vector<Value>> rows;
        auto q = Data().Select(
            "SELECT LocCod, CalCod, CalDescripcion FROM PROVINCIASLOCALIDADESCALLES "
            "WHERE LocCod = ? AND CalCod >= ? ORDER BY ProCod, LocCod, CalCod",
            {Value(locality_), Value(street_)});
        for (; !q->Eof(); q->MoveNext()) {
            if (!LikeMatch(TrimTrailingBlanks(q->Get(2).toText()), pattern)) continue;
            rows.push_back({q->Get(0), q->Get(1), q->Get(2)});
        }
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
            return name_order::Less(a[2].toText(), b[2].toText());
        });
        return rows;
    });
}

const char* StreetPrompt::FilterBox() const { return kStreetName; }

// shown_ holds the text last written into the box, and an untouched box returns before anything is
// compared. For example, typing "san" shows "SAN", sets shown_ to "SAN" and filter_ to "san". A
// later call reading "SAN" stops at once.
void StreetPrompt::StoreFilter() {
    const std::string typed = Text(kStreetName);
    if (typed == shown_) return;  // untouched since it was last shown
    shown_ = person_checks::Upper(TrimTrailingBlanks(typed));
    SetText(kStreetName, shown_);
    if (typed != filter_) {
        filter_ = typed;
        toFirstRow_ = true;
        RequestRefresh();
    }
}

// With no row, the result and the lowest code of the next loads go back to 0 and an empty name.
void StreetPrompt::TakeRow(const std::vector<Value>& row) {
    if (row.empty()) {
        street_ = 0;
        name_.clear();
        return;
    }
    street_ = static_cast<int16_t>(row[1].toInt());
    name_ = row[2].toText();
}

void StreetPrompt::Search() {
    if (FocusedControl() == kStreetName) StoreFilter();
    // The row current at the search becomes the result, and its code the
    // lowest code of the loads that follow.
    TakeRow(CurrentRowValues());
    toFirstRow_ = false;
    RequestRefresh(true);
    RefreshList();
}

// Same order as LocalityPrompt: apply the filter, reload, read the current row, then request the
// close even when the list is empty.
void StreetPrompt::Vn_Enter_exec() {
    if (FocusedControl() == kStreetName) StoreFilter();
    RefreshList();
    TakeRow(CurrentRowValues());
    CloseRequested = true;
}

void StreetPrompt::VNDspMnu(const std::string& id) {
    if (id == "Buscar") RunHandler([this] { Search(); });
    PromptScreen::VNDspMnu(id);
}

bool StreetPrompt::OnClick(const std::string& control) {
    if (control == "Btn_buscar") {
        Search();
        return true;
    }
    return false;
}

void StreetPrompt::OnDoubleClick(const std::string& control) {
    if (control == GridControl()) Vn_Enter_exec();
}

bool StreetPrompt::OnKeyDown(int keyCode, int shift) {
    if (IsEnter(keyCode, shift)) {
        Vn_Enter_exec();
        return true;
    }
    return PromptScreen::OnKeyDown(keyCode, shift);
}

}  // namespace kodavi
