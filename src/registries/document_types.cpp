/*
 * Three screens over the DOCUMENTO table share one code picture and the Pictured button helper.
 * DocumentTypeEntry binds the code and description boxes for the RecordEntryScreen base and
 * upper-cases the description. DocumentTypesList reads its mode text at open, enables its add,
 * delete and change buttons only for the administrator in "TRC", numbers a new type as the highest
 * code plus one, and on a description click either shows the type in a nested entry or keeps its
 * code and closes. DocumentTypePrompt keeps a code and a description filter, stores each when its
 * box loses focus or on Enter, and hands back the row current on confirm.
 */
#include "registries/document_types.h"

#include "registries/name_order.h"
#include "registries/person_checks.h"
#include "registries/registries_common.h"
#include "runtime/system/current_login.h"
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

// Shared by the entry's code box, the list column and the prompt's filter box, so a code reads
// alike on all three screens; FormatNumber applies it to the filter text.
constexpr const char* kCodePicture = "##0;-#0";

// Every image button here starts at 1150 by 375 before any later resizing; enabled defaults to
// true, and false leaves a button in place but inactive.
ControlDef Pictured(const char* name, const char* image, int left, int top, int tabIndex,
                    const char* caption, bool enabled = true) {
    // A few pixels apart from the next one.
    ControlDef d = ImageButton(name, image, left, top, 1150, 375, tabIndex, caption);
    d.caption = caption;
    d.enabled = enabled;
    return d;
}

}  // namespace

// --- DocumentTypeEntry -----------------------------------------------------------------------

DocumentTypeEntry::DocumentTypeEntry()
    : RecordEntryScreen(kCode, "DOCUMENTO", {{"edtVNA54", "DocCod"}, {"edtVNA62", "Docdescripcion"}}) {}

const ViewDef& DocumentTypeEntry::View() const {
    static const ViewDef v = [] {
        ViewDef d;
        d.caption = "Tipos de Documento";
        d.left = 45;
        d.top = 420;
        d.width = 5085;
        d.height = 4140;
        d.border = BorderStyle::FixedDialog;
        d.controlBox = false;
        d.background = "imagenes\\Maestros.jpg";
        d.backColor = registries::kBack;
        // Locked: the code comes from the caller through VNObjDsp and is never typed here.
        ControlDef code = NumberBox("edtVNA54", 1500, 600, 600, 0, 3, kCodePicture);
        code.locked = true;
        ControlDef enter = Pictured("Btn_enter", "imagenes\\btnConfirmar.jpg", 120, 3600, 2, "Confirmar");
        enter.isDefault = true;
        ControlDef cancel = Pictured("Btn_cancel", "imagenes\\btnCerrar.jpg", 3750, 3600, 5, "Cerrar");
        cancel.isCancel = true;
        d.controls = {
            Label("lblCodigo", "Cod. Doc.", 240, 630, 1200),
            code,
            Label("lblDescripcion", "Tipo Doc.", 240, 1110, 1200),
            Box("edtVNA62", 1500, 1080, 3000, 1, 20),
            enter,
            Pictured("Btn_delete", "imagenes\\btnEliminar.jpg", 1330, 3600, 3, "Eliminar", false),
            Pictured("Btn_help", "imagenes\\\\btnAyuda.jpg", 2540, 3600, 4, "Ayuda"),
            cancel,
            Pictured("Btn_first", "imagenes\\btnFirst.jpg", 120, 3120, 6, "<<", false),
            Pictured("Btn_previous", "imagenes\\btnPrevious.jpg", 1100, 3120, 7, "<", false),
            Pictured("Btn_next", "imagenes\\btnNext.jpg", 2080, 3120, 8, ">", false),
            Pictured("Btn_last", "imagenes\\btnLast.jpg", 3060, 3120, 9, ">>", false),
            Pictured("Btn_select", "imagenes\\btnSeleccionar.jpg", 4040, 3120, 10, "?", false),
        };
        // Every button but the four named is narrowed to 900: the five navigation buttons sit 980
        // apart (120, 1100, 2080, 3060, 4040), which leaves 80 between them, and the last ends at
        // 4940, inside the 5085 width.
        for (auto& c : d.controls)
            if (c.name.rfind("Btn_", 0) == 0 && c.name != "Btn_enter" && c.name != "Btn_cancel" &&
                c.name != "Btn_delete" && c.name != "Btn_help")
                c.width = 900;
        return d;
    }();
    return v;
}

int16_t DocumentTypeEntry::VNObjDsp(int16_t& code, ScreenMode& mode) {
    // The code and the mode come back as they were passed.
    Value k = code;
    ScreenMode m = mode;
    return EntryCall(k, m);
}

std::vector<DeleteCheck> DocumentTypeEntry::DeleteChecks() const {
    return {{"CONTRIBUYENTESSELLOS", "ICONTRIBUYENTESSELLOS2", "ContribuyentesSellos"}};
}

void DocumentTypeEntry::OnChange(const std::string& control) {
    // Only the description box is handled, and no change is passed on to the RecordEntryScreen
    // handler.
    if (control != "edtVNA62") return;
    const std::string upper = person_checks::Upper(Text(control));
    if (upper != Text(control)) SetText(control, upper);
}

// --- DocumentTypesList ----------------------------------------------------------------

DocumentTypesList::DocumentTypesList()
    : WorkListScreen(kCode, "ctrS4gs",
                     {{.field = "DocCod", .type = FieldType::Int16, .size = 3, .caption = "Cod. Doc.",
                       .picture = kCodePicture, .width = 1000},
                      {.field = "Docdescripcion", .type = FieldType::Text, .size = 20,
                       .caption = "Tipo Doc.", .width = 3000, .textOrder = name_order::Compare}}) {}

const ViewDef& DocumentTypesList::View() const {
    static const ViewDef v = [] {
        ViewDef d;
        d.caption = "Tipos de Documento";
        d.left = 45;
        d.top = 390;
        d.width = 4995;
        d.height = 4680;
        d.border = BorderStyle::FixedSingle;
        d.icon = "Imagenes\\Folder.ico";
        d.background = "imagenes\\Maestros.jpg";
        d.backColor = registries::kBack;
        // The grid leaves its hints the room above "Cerrar".
        AddWorkListControls(d, "ctrS4gs", 120, 540, 4750, 3100);
        // No tooltips here; without their pictures the buttons keep the
        // captions standing for them ("+", "-", "E").
        for (auto& c : d.controls)
            if (c.name == "Btn_mas" || c.name == "Btn_menos" || c.name == "Btn_edit")
                c.tooltip.clear();
        ControlDef cancel = Pictured("Btn_cancel", "Imagenes\\btnCerrar.jpg", 3650, 4200, 4, "Cerrar");
        cancel.isCancel = true;
        d.controls.push_back(cancel);
        return d;
    }();
    return v;
}

int16_t DocumentTypesList::VNObjDsp(int16_t& code, const std::string& mode) {
    // The first step parses the mode text into mode_; the second copies result_ into code, which
    // stays 0 unless a "PRM" click set it.
    return Envelope([&] { mode_ = ScreenMode::FromText(mode); }, [&] { code = result_; });
}

void DocumentTypesList::vn_Init_all() {
    // Cleared on each start so a mode or a pick from an earlier opening does not carry over.
    mode_ = ScreenMode();
    result_ = 0;
}

void DocumentTypesList::StartSteps() {
    // A new database has no document type: the administrator keeps them
    // here. Everyone else only looks or picks.
    const bool keeps = CurrentLogin::IsAdministrator() && mode_.Text() == "TRC";
    for (const char* c : {"Btn_mas", "Btn_menos", "Btn_edit"}) SetEnabled(c, keeps);
}

GridListScreen::BaseTable DocumentTypesList::Base() const {
    return {"DOCUMENTO", "IDOCUMENTO", {"DocCod", "Docdescripcion"}};
}

void DocumentTypesList::OpenEntry(Value& key, ScreenMode& mode) {
    OpenEntryScreen<DocumentTypeEntry>(key, mode);
}

// The highest code plus 1; 1 for an empty table.
Value DocumentTypesList::NewKey() const {
    // Data() is reached through a non-const this, hence the cast in this const method.
    auto q = const_cast<DocumentTypesList*>(this)->Data().Select("SELECT MAX(DocCod) FROM DOCUMENTO");
    // With codes 1, 2 and 5 stored the new key is 6; a gap below the highest code is never reused.
    return Value(q->Eof() ? 1 : static_cast<int>(q->Get(0).toInt()) + 1);
}

void DocumentTypesList::Pick(int row) {
    auto values = Grid().RowValues(row);
    if (values.empty()) return;
    const int16_t code = static_cast<int16_t>(values[0].toInt());
    // "TRC" shows the type in a display-only entry working on a copy of the code; IsBusy is held
    // true for as long as that nested screen runs.
    if (mode_.Text() == "TRC") {
        int16_t shown = code;
        ScreenMode mode = Mode::Display;
        IsBusy = true;
        ScreenInstance<DocumentTypeEntry>().VNObjDsp(shown, mode);
        IsBusy = false;
    } else if (mode_.Text() == "PRM") {
        result_ = code;
        CloseRequested = true;
        return;
    }
    // After a show, and in any mode other than "PRM", the description cell is rewritten trimmed
    // and in capitals, e.g. "dni   " becomes "DNI".
    values[1] = Value(person_checks::Upper(TrimTrailingBlanks(values[1].toText())));
    Grid().WriteRow(row, values);
}

void DocumentTypesList::OnGridClick(const std::string& grid, int row, int column) {
    // Only a click on a real row in the description column, column 1, acts; a click on the code
    // column does nothing.
    if (grid == GridControl() && column == 1 && row >= 0) Pick(row);
}

// Enter and a double click only run a pending reload.
void DocumentTypesList::Vn_Enter_exec() { RefreshList(); }
void DocumentTypesList::OnDoubleClick(const std::string& control) {
    if (control == GridControl()) RefreshList();
}

// --- DocumentTypePrompt ------------------------------------------------------------------------

DocumentTypePrompt::DocumentTypePrompt()
    : PromptScreen(kCode, "ctrS8gs",
                   {{.field = "DocCod", .type = FieldType::Int16, .size = 3, .caption = "Código",
                     .picture = kCodePicture, .width = 900},
                    {.field = "Docdescripcion", .type = FieldType::Text, .size = 20,
                     .caption = "Tipo Documento", .width = 2800, .textOrder = name_order::Compare}},
                   {}) {}

const ViewDef& DocumentTypePrompt::View() const {
    static const ViewDef v = [] {
        ViewDef d;
        d.caption = "Seleccione Tipo Documento";
        d.left = 45;
        d.top = 420;
        d.width = 4395;
        d.height = 3645;
        d.border = BorderStyle::None;
        d.background = "imagenes\\Maestros.jpg";
        d.backColor = registries::kBack;
        ControlDef cancel = Pictured("Btn_cancel", "Imagenes\\btnCancelar.jpg", 3060, 3150, 3, "Cancelar");
        cancel.isCancel = true;
        d.controls = {
            Label("lblCodigo", "Cod. Doc.", 120, 120, 900),
            NumberBox("edtVNVCdoccod", 120, 390, 600, 0, 3, kCodePicture),
            Label("lblDescripcion", "Tipo Doc.", 1080, 120, 1500),
            Box("edtVNVCdocdescripcion", 1080, 390, 3120, 1, 20),
            GridBox("ctrS8gs", 120, 810, 4150, 2250, 2),
            cancel,
        };
        return d;
    }();
    return v;
}

int16_t DocumentTypePrompt::VNObjDsp(int16_t& code, std::string& description) {
    // No start step is needed here: vn_Init_all already clears the filters and the result.
    return Envelope({}, [&] {
        code = code_;
        description = description_;
    });
}

void DocumentTypePrompt::vn_Init_all() {
    // Each opening starts with no filters; a code filter of 0 makes the list begin at code 0.
    codeFilter_ = 0;
    descFilter_.clear();
    code_ = 0;
    description_.clear();
}

void DocumentTypePrompt::StartSteps() { SetText("edtVNVCdoccod", "0"); }

GridListScreen::BaseTable DocumentTypePrompt::Base() const {
    return {"DOCUMENTO", "IDOCUMENTO", {"DocCod", "Docdescripcion"}};
}

std::optional<std::vector<Value>> DocumentTypePrompt::StartKey() const {
    // The index is entered at codeFilter_: with 5 typed, the list begins at code 5.
    return std::vector<Value>{Value(codeFilter_)};
}

bool DocumentTypePrompt::Condition(const std::vector<Value>& row) const {
    // A blank description filter lets every row through; otherwise the stored description,
    // trailing blanks removed, must fit the pattern built from the filter.
    if (registries::Blank(descFilter_)) return true;
    return LikeMatch(TrimTrailingBlanks(row[1].toText()), field_text::LikeToPattern(descFilter_));
}

void DocumentTypePrompt::StoreFilter(const std::string& control) {
    if (control == "edtVNVCdoccod") {
        // The text is read by form_helpers::ValShort and shown again through the code picture, so
        // the box shows the very value that filters.
        const int16_t v = form_helpers::ValShort(Text(control), 3);
        SetText(control, field_text::FormatNumber(static_cast<double>(v), kCodePicture));
        // A refresh is requested only when the value changed: typing 7 over a filter of 7 reloads
        // nothing.
        if (v != codeFilter_) {
            codeFilter_ = v;
            RequestRefresh();
        }
    } else if (control == "edtVNVCdocdescripcion") {
        // Trimmed and upper-cased before the compare, so with "AB" stored, typing "ab " counts as
        // the same filter and asks for no reload.
        const std::string v = person_checks::Upper(TrimTrailingBlanks(Text(control)));
        SetText(control, v);
        if (v != descFilter_) {
            descFilter_ = v;
            RequestRefresh();
        }
    }
}

// Only the focused box is stored: the other one was stored when it lost focus.
void DocumentTypePrompt::ReadFilters() { StoreFilter(FocusedControl()); }
void DocumentTypePrompt::OnLostFocus(const std::string& control) { StoreFilter(control); }

void DocumentTypePrompt::OnChange(const std::string& control) {
    if (control != "edtVNVCdocdescripcion") return;
    const std::string upper = person_checks::Upper(Text(control));
    if (upper != Text(control)) SetText(control, upper);
}

void DocumentTypePrompt::TakeRow(const std::vector<Value>& row) {
    if (row.empty()) {
        code_ = 0;
        description_.clear();
        return;
    }
    code_ = static_cast<int16_t>(row[0].toInt());
    description_ = row[1].toText();
}

void DocumentTypePrompt::Vn_Enter_exec() {
    StoreFilter(FocusedControl());
    // A filter typed and confirmed at once is applied before the row is
    // read, and the first type it leaves is the one chosen.
    if (RefreshRequested()) {
        RefreshList();
        if (!Grid().IsEmpty()) Grid().MoveTo(0, 0);
    }
    // When no reload was pending, the row already current in the grid is the one taken.
    TakeRow(CurrentRowValues());
    CloseRequested = true;
}

void DocumentTypePrompt::OnDoubleClick(const std::string& control) {
    if (control == GridControl()) Vn_Enter_exec();
}

bool DocumentTypePrompt::OnKeyDown(int keyCode, int shift) {
    // Only a plain Enter confirms; Enter with Shift, like every other key, goes to the base
    // handler.
    if (keyCode == keys::Enter && (shift & keys::ShiftMask) == 0) {
        Vn_Enter_exec();
        return true;
    }
    return PromptScreen::OnKeyDown(keyCode, shift);
}

}  // namespace kodavi
