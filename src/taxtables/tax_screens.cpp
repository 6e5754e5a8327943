/*
 * Holds the helpers and base classes shared by the tax-table screens. The control factories fix
 * the sizes, fonts and pictures of labels, buttons and grids for the static View definitions.
 * NextKeyFits checks the key limit. TaxEntryScreen runs that check before confirming an insert and
 * puts the named boxes in capitals as they change. TaxWorkList's RunEntry opens a derived list's
 * entry screen through OpenEntry with the current row's key, keeps the list busy meanwhile, and
 * then reloads.
 */
#include "taxtables/tax_screens.h"

#include <QString>
#include <algorithm>

#include "runtime/database/error_translation.h"
#include "runtime/system/msgbox.h"

namespace kodavi::taxtables {

std::string Capitals(const std::string& text) {
    // Going through QString makes the change Unicode-aware: a UTF-8 é becomes É, which a byte-wise
    // toupper would leave unchanged.
    return QString::fromStdString(text).toUpper().toStdString();
}

bool NextKeyFits(Database& db, const std::string& table, const std::string& keyField) {
    // Starts at 0, so a table with neither a sequence row nor any rows passes the check.
    int64_t highest = 0;
    try {
        // The engine keeps the last key handed out per table; the column's
        // maximum covers a table that never had a row added by the engine.
        auto seq = db.Select("SELECT seq FROM main.sqlite_sequence WHERE name = ?", {Value(table)});
        if (!seq->Eof()) highest = seq->Get(0).toInt();
        // The MAX query runs only when the table definition is known and has the key field,
        // because the field and table names are pasted into the SQL text rather than bound.
        const TableDef* def = db.tableDef(table);
        if (def && def->field(keyField)) {
            auto top = db.Select("SELECT MAX(\"" + keyField + "\") FROM \"" + table + "\"");
            if (!top->Eof()) highest = std::max(highest, top->Get(0).toInt());
        }
    } catch (const DaoError&) {
        return true;  // the write itself will report what is wrong
    }
    // Example: a highest key of 9998 passes, since the next key, 9999, still fits; at 9999 the
    // message shows and false is returned.
    if (highest < kHighestKey) return true;
    MsgBox(kMsgKeysExhausted, MsgButtons::Ok, MsgIcon::Exclamation);
    return false;
}

ControlDef EntryLabel(const std::string& name, const std::string& caption, int left, int top,
                      int width, bool bold) {
    // The label is drawn 45 below the given top, so a label and its box can share one top value;
    // the regime id label given 945 sits at 990.
    return {.name = name, .kind = ControlKind::Label, .caption = caption, .left = left,
            .top = top + 45, .width = width, .height = 240, .transparent = true,
            .wordWrap = false, .font = "MS Sans Serif", .fontSize = 8.25, .bold = bold,
            .foreColor = kWhite};
}

void AddEntryButtons(ViewDef& view, const EntryButtonsPlace& place) {
    const char* navNames[] = {"Btn_first", "Btn_previous", "Btn_next", "Btn_last"};
    const char* navPictures[] = {"Imagenes\\btnFirst.jpg", "Imagenes\\btnPrevious.jpg",
                                 "Imagenes\\btnNext.jpg", "Imagenes\\btnLast.jpg"};
    const char* navCaptions[] = {"|<", "<", ">", ">|"};
    // tab rises with each button made. With firstTabIndex 4, confirm gets 4, delete 5, help 6,
    // close 7, the four navigation buttons 8 to 11, and select 12.
    int tab = place.firstTabIndex;
    auto bottom = [&](const char* name, const char* picture, const char* caption, int left) {
        ControlDef b{.name = name, .kind = ControlKind::Button, .caption = caption, .left = left,
                     .top = place.bottomTop, .width = 1335, .height = 345, .tabIndex = tab++,
                     .image = picture};
        return b;
    };
    ControlDef enter = bottom("Btn_enter", "Imagenes\\btnConfirmar.jpg", "Confirmar", place.enterLeft);
    enter.isDefault = true;
    view.controls.push_back(enter);
    view.controls.push_back(bottom("Btn_delete", "Imagenes\\btnEliminar.jpg", "Eliminar", place.deleteLeft));
    view.controls.push_back(bottom("Btn_help", "Imagenes\\btnAyuda.jpg", "Ayuda", place.helpLeft));
    ControlDef cancel = bottom("Btn_cancel", "Imagenes\\btnCerrar.jpg", "Cerrar", place.cancelLeft);
    cancel.isCancel = true;
    view.controls.push_back(cancel);
    // At most four navigation buttons are made, since the name arrays hold four entries; a shorter
    // navLeft makes fewer and lowers select's tab index to match.
    for (size_t i = 0; i < place.navLeft.size() && i < 4; ++i)
        view.controls.push_back({.name = navNames[i], .kind = ControlKind::Button,
                                 .caption = navCaptions[i], .left = place.navLeft[i],
                                 .top = place.navTop, .width = 390, .height = 270, .tabIndex = tab++,
                                 .image = navPictures[i], .enabled = false});
    view.controls.push_back({.name = "Btn_select", .kind = ControlKind::Button,
                             .caption = "Seleccionar", .left = place.selectLeft, .top = place.navTop,
                             .width = 1335, .height = 270, .tabIndex = tab++,
                             .image = "Imagenes\\btnSeleccionar.jpg", .enabled = false});
}

// --- TaxEntryScreen ------------------------------------------------------------------

TaxEntryScreen::TaxEntryScreen(std::string name, std::string table, std::vector<EntryField> fields,
                               std::vector<std::string> capitalControls, bool keyAssigned)
    : RecordEntryScreen(std::move(name), std::move(table), std::move(fields)),
      capitals_(std::move(capitalControls)),
      keyAssigned_(keyAssigned) {}

void TaxEntryScreen::Vn_Enter_exec() {
    // An addition whose key would not fit four digits is refused before
    // anything is validated or written.
    if (keyAssigned_ && Vn_mode == Mode::Insert && Cursor() &&
        !NextKeyFits(Data(), Table(), Cursor()->def().fields.front().name))
        return;
    RecordEntryScreen::Vn_Enter_exec();
}

void TaxEntryScreen::OnChange(const std::string& control) {
    // Controls not named in capitalControls are left as typed.
    if (std::find(capitals_.begin(), capitals_.end(), control) == capitals_.end()) return;
    const std::string upper = Capitals(Text(control));
    // SetText runs only when the capitals differ, so if it raises OnChange again, the second call
    // finds the text unchanged and stops.
    if (upper != Text(control)) SetText(control, upper);
}

// --- TaxWorkList ---------------------------------------------------------------------

TaxWorkList::TaxWorkList(std::string name, std::vector<GridColumn> columns, std::string gridControl)
    : WorkListScreen(std::move(name), std::move(gridControl), std::move(columns)) {}

void TaxWorkList::Vn_Enter_exec() { RefreshList(); }

void TaxWorkList::OnDoubleClick(const std::string& control) {
    if (control == GridControl()) RefreshList();
}

void TaxWorkList::OnGridClick(const std::string& grid, int row, int column) {
    // Only column 0 on a row index of 0 or more calls OnKeyCellClick; the row count is not checked
    // here.
    if (grid == GridControl() && column == 0 && row >= 0) OnKeyCellClick();
}

void TaxWorkList::RunEntry(Mode mode, bool keepPosition) {
    // An addition starts from a key of its own; the other actions take the
    // current row's key, 0 when the list has no current row (the entry then
    // says that no row was found).
    Value key(0);
    if (mode != Mode::Insert) {
        const auto row = CurrentRowValues();
        if (!row.empty()) key = RowKey(row);
    }
    ScreenMode m = mode;
    // wasBusy is restored both on return and on an exception, so a failing entry does not leave
    // the list busy, and a nested call keeps an outer busy flag.
    const bool wasBusy = IsBusy;
    IsBusy = true;  // the list refuses to close while its entry is open
    try {
        OpenEntry(key, m);
    } catch (...) {
        IsBusy = wasBusy;
        throw;
    }
    IsBusy = wasBusy;
    // The reload is requested with keepPosition first, then carried out by RefreshList.
    RequestRefresh(keepPosition);
    RefreshList();
    // Without a row to return to (or when asked), the first row is current.
    if ((!keepPosition || Grid().CurrentRow() < 0) && Grid().RowCount() > 0) Grid().MoveTo(0, 0);
}

// --- List controls ------------------------------------------------------------------

ControlDef ListGrid(int left, int top, int width, int height, const std::string& name) {
    // The grid takes tab index 0, first in its window.
    return {.name = name, .kind = ControlKind::Grid, .left = left, .top = top, .width = width,
            .height = height, .tabIndex = 0};
}

ControlDef ListPictureButton(const std::string& name, const std::string& image,
                             const std::string& caption, int left, int top, int tabIndex,
                             const std::string& tooltip) {
    // Picture buttons are 360 square; the view button is widened to kViewButtonWidth by its caller
    // afterwards.
    return {.name = name, .kind = ControlKind::Button, .caption = caption, .left = left, .top = top,
            .width = 360, .height = 360, .tabIndex = tabIndex, .image = image, .tooltip = tooltip};
}

ControlDef ListCloseButton(int left, int top, int width, int height, int tabIndex) {
    // Named Btn_cancel and marked isCancel, like the close button of the entry windows.
    return {.name = "Btn_cancel", .kind = ControlKind::Button, .caption = "Cerrar", .left = left,
            .top = top, .width = width, .height = height, .tabIndex = tabIndex, .isCancel = true,
            .image = "Imagenes\\btnCerrar.jpg"};
}

ControlDef ListHint(const std::string& name, const std::string& caption, int left, int top,
                    int width) {
    // Hints are 195 high, bold and white; callers may change these fields after the call, as the
    // regimes administrator does.
    return {.name = name, .kind = ControlKind::Label, .caption = caption, .left = left, .top = top,
            .width = width, .height = 195, .transparent = true, .wordWrap = false,
            .font = "MS Sans Serif",
            .fontSize = 8.25, .bold = true, .foreColor = kWhite};
}

}  // namespace kodavi::taxtables
