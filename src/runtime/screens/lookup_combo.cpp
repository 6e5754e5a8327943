/*
 * Keeps a lookup list of keys and texts, held as parallel vectors where entry i of keys_ goes with
 * entry i of texts_, and mirrors it into one target chosen by a SourceX call. The target is either
 * a list or combo control on a screen, or a column of a grid, and kind_ records which. FillControl
 * loads the pairs from a table, and AddItem, RemoveItem and Clear edit them. The VNDC methods
 * update what the control shows to match. GetOrd and GetOrdText map a key or a text to a 0-based
 * position, and return -1 while empty_ is set.
 */
#include "runtime/screens/lookup_combo.h"

#include "runtime/system/msgbox.h"
#include "runtime/values/trim.h"

namespace kodavi {

namespace {

// Text keys are stored without trailing blanks, so "AB  " is kept as "AB". Keys of other kinds are
// kept unchanged.
Value StoredKey(const Value& key) {
    return key.kind() == Value::Kind::Text ? Value(TrimTrailingBlanks(key.toText())) : key;
}

// The comparison follows the first kind found in the order text, double, date. If either side is
// text, both are compared as text with trailing blanks trimmed; otherwise both are compared as
// money.
bool SameKey(const Value& a, const Value& b) {
    using K = Value::Kind;
    if (a.kind() == K::Text || b.kind() == K::Text) return TrimTrailingBlanks(a.toText()) == TrimTrailingBlanks(b.toText());
    if (a.kind() == K::Double || b.kind() == K::Double) return a.toDouble() == b.toDouble();
    if (a.kind() == K::Date || b.kind() == K::Date) return a.toDate() == b.toDate();
    return a.toMoney() == b.toMoney();
}

std::string Quote(const std::string& name) { return QuoteIdentifier(name); }

}  // namespace

namespace control_kinds {
// Only combo and list boxes are recognised; a control that is missing or of another kind gives
// kOther.
int16_t GetControlType(const Screen& screen, const std::string& control) {
    const ControlDef* def = screen.View().Find(control);
    if (!def) return kOther;
    switch (def->kind) {
        case ControlKind::ComboBox: return kComboBox;
        case ControlKind::ListBox: return kListBox;
        default: return kOther;
    }
}

int16_t GetControlType(const SubfileGrid& grid, int column) {
    return column >= 0 && column < grid.ColumnCount() ? kGridColumn : kOther;
}
}  // namespace control_kinds

// Clears the grid fields, so only one target is ever active. A kind of 0 makes FillControl fail
// and makes the other Source calls keep their kind.
void LookupCombo::SourceControl(Screen& screen, const std::string& control) {
    screen_ = &screen;
    control_ = control;
    grid_ = nullptr;
    column_ = -1;
    kind_ = control_kinds::GetControlType(screen, control);
}

// A valid column gets the current lists at once, even before any fill.
void LookupCombo::SourceControl(SubfileGrid& grid, int column) {
    screen_ = nullptr;
    control_.clear();
    grid_ = &grid;
    column_ = column;
    kind_ = control_kinds::GetControlType(grid, column);
    if (kind_ != 0) PushColumnList();
}

// The drop-down kind is set only when the control resolved, so a missing control keeps kind 0.
void LookupCombo::SourceDropDown(Screen& screen, const std::string& control) {
    SourceControl(screen, control);
    if (kind_ != 0) kind_ = control_kinds::kGridDropDown;
}

void LookupCombo::SourceCombo(Screen& screen, const std::string& control) {
    SourceControl(screen, control);
    if (kind_ != 0) kind_ = control_kinds::kGridCombo;
}

void LookupCombo::SecondaryControl(Screen& screen, const std::string& control) {
    secondaryScreen_ = &screen;
    secondary_ = control;
}

// Returns a reference to a function-local static empty string when no secondary control is set or
// it is missing, so the reference stays valid.
const std::string& LookupCombo::SecondaryText() const {
    static const std::string none;
    if (!secondaryScreen_ || !secondaryScreen_->HasControl(secondary_)) return none;
    return secondaryScreen_->Text(secondary_);
}

// For example, key "A1" with text "Uno" shows as "A1;Uno".
std::string LookupCombo::ItemText(size_t i) const {
    // The drop-downs of the grids show the key and the text in two columns.
    if (kind_ == control_kinds::kGridDropDown || kind_ == control_kinds::kGridCombo)
        return keys_[i].toText() + ";" + texts_[i];
    return texts_[i];
}

void LookupCombo::PushColumnList() {
    if (grid_ && kind_ == control_kinds::kGridColumn) grid_->SetColumnList(column_, keys_, texts_);
}

// For a grid column, the position is the index of the current row's cell value in keys_. On the
// new-row line, the values still being entered are used. Otherwise it is the control's own list
// index, and -1 when the control is absent.
int LookupCombo::ListIndex() const {
    if (kind_ == control_kinds::kGridColumn) {
        // The entry of the current row's cell.
        if (!grid_) return -1;
        const int row = grid_->CurrentRow();
        std::vector<kodavi::Value> values =
            grid_->IsNewRowLine(row) ? grid_->NewRowValues() : grid_->RowValues(row);
        if (column_ < 0 || column_ >= static_cast<int>(values.size())) return -1;
        return GetOrd(values[static_cast<size_t>(column_)]);
    }
    if (!OnScreen()) return -1;
    return screen_->State(control_).listIndex;
}

int16_t LookupCombo::FillControl() {
    keys_.clear();
    texts_.clear();
    if (kind_ == 0) return kFillFailed;
    // The lists were cleared above, and only DaoError is caught, so any failure leaves them empty.
    // Rows are collected into locals and moved in only after the loop.
    try {
        if (!SourceDB) throw DaoError(daoerr::kTableNotFound, "No hay base de datos para la lista.");
        const TableDef* def = SourceDB->tableDef(SourceTbl);
        if (!def) throw DaoError(daoerr::kTableNotFound, "No se encuentra la tabla " + SourceTbl + ".");
        const FieldDef* key = def->field(SourceKey);
        const FieldDef* text = def->field(SourceField);
        if (!key || !text)
            throw DaoError(daoerr::kItemNotFound, "Elemento no encontrado en esta colección.");
        // Table and column names come from the screen's code and are checked
        // against the schema above; nothing typed goes into the statement.
        std::string sql = "SELECT " + Quote(key->name) + ", " + Quote(text->name) + " FROM " +
                          Quote(def->name) + " ORDER BY " +
                          (Sorted ? Quote(text->name) + ", rowid" : std::string("rowid"));
        auto q = SourceDB->Select(sql);
        std::vector<kodavi::Value> keys;
        std::vector<std::string> texts;
        // Stops at kMaxEntries; any further rows are left unread.
        while (!q->Eof() && static_cast<int>(keys.size()) < kMaxEntries) {
            keys.push_back(StoredKey(q->Get(0)));
            texts.push_back(q->Get(1).toText());
            q->MoveNext();
        }
        keys_ = std::move(keys);
        texts_ = std::move(texts);
        // The pairs just read are shown through ItemText, so grid drop-downs and combos get
        // "key;text" items.
        empty_ = keys_.empty();
        // A table without rows leaves the control empty too, so what it shows
        // always matches the keys.
        if (OnScreen()) {
            std::vector<std::string> items;
            for (size_t i = 0; i < keys_.size(); ++i) items.push_back(ItemText(i));
            screen_->SetItems(control_, std::move(items));
        }
        PushColumnList();
        return 0;
    } catch (const DaoError& e) {
        empty_ = true;
        VNDCRemoveAll();
        // The error is shown as its number followed by its description.
        MsgBox(std::to_string(e.number()) + " " + e.description());
        return kFillFailed;
    }
}

// Empties only what is shown; keys_ and texts_ are left as they are.
void LookupCombo::VNDCRemoveAll() {
    if (OnScreen()) screen_->SetItems(control_, {});
    if (grid_ && kind_ == control_kinds::kGridColumn) grid_->SetColumnList(column_, {}, {});
}

void LookupCombo::VNDCAddItem(const kodavi::Value& key, const std::string& text, int position) {
    if (!OnScreen()) return;  // a grid column takes the whole list afterwards
    const bool twoColumns = kind_ == control_kinds::kGridDropDown || kind_ == control_kinds::kGridCombo;
    const std::string item = twoColumns ? StoredKey(key).toText() + ";" + text : text;
    std::vector<std::string> items = screen_->State(control_).items;
    int selected = ListIndex();
    // The position is 1-based, and 0 or out of range appends. With three items and position 2, the
    // item goes in at index 1, and a selection of 1 moves to 2, so the same entry stays selected.
    int at = position > 0 && position <= static_cast<int>(items.size()) ? position - 1
                                                                         : static_cast<int>(items.size());
    items.insert(items.begin() + at, item);
    if (selected >= at) ++selected;
    screen_->SetItems(control_, std::move(items));
    if (selected >= 0) screen_->SetListIndex(control_, selected);
}

void LookupCombo::VNDCRemoveItem(int index) {
    if (!OnScreen()) return;
    std::vector<std::string> items = screen_->State(control_).items;
    if (index < 0 || index >= static_cast<int>(items.size())) return;
    int selected = ListIndex();
    items.erase(items.begin() + index);
    // Removing the selected entry leaves nothing selected, since no index is set back. With entry
    // 3 selected and entry 1 removed, the selection moves to 2.
    if (selected == index) selected = -1;
    else if (selected > index) --selected;
    screen_->SetItems(control_, std::move(items));
    if (selected >= 0) screen_->SetListIndex(control_, selected);
}

// Drop-downs read the secondary control and combos read their own text. Other kinds read texts_ at
// the selected position, and empty when there is none.
std::string LookupCombo::VNDCGetText() const {
    if (kind_ == control_kinds::kGridDropDown) return SecondaryText();
    if (kind_ == control_kinds::kGridCombo) return screen_ ? screen_->Text(control_) : std::string();
    const int i = ListIndex();
    if (i < 0 || i >= static_cast<int>(texts_.size())) return {};
    return texts_[static_cast<size_t>(i)];
}

void LookupCombo::VNDCSetText(const std::string& text) {
    if (kind_ == control_kinds::kGridDropDown || kind_ == control_kinds::kGridCombo) {
        // The entry shown now gets the new text, in the list and on view.
        const int i = GetOrdText(VNDCGetText());
        if (i >= 0) {
            texts_[static_cast<size_t>(i)] = text;
            std::vector<std::string> items = screen_->State(control_).items;
            if (i < static_cast<int>(items.size())) items[static_cast<size_t>(i)] = ItemText(static_cast<size_t>(i));
            screen_->SetItems(control_, std::move(items));
        }
        if (kind_ == control_kinds::kGridDropDown) {
            if (secondaryScreen_ && secondaryScreen_->HasControl(secondary_))
                secondaryScreen_->SetText(secondary_, text);
        } else {
            screen_->SetText(control_, text);
        }
        return;
    }
    // Renames the selected entry. A grid column gets the whole list again, while a screen control
    // gets the item replaced and the same position selected again.
    const int i = ListIndex();
    if (i < 0 || i >= static_cast<int>(texts_.size())) return;
    texts_[static_cast<size_t>(i)] = text;
    if (kind_ == control_kinds::kGridColumn) {
        PushColumnList();
        return;
    }
    std::vector<std::string> items = screen_->State(control_).items;
    if (i < static_cast<int>(items.size())) items[static_cast<size_t>(i)] = text;
    screen_->SetItems(control_, std::move(items));
    screen_->SetListIndex(control_, i);
}

void LookupCombo::AddItem(const kodavi::Value& key, const std::string& caption, int position) {
    const int n = static_cast<int>(keys_.size());
    const int at = position > 0 && position <= n ? position - 1 : n;
    // The view is updated before keys_ grows, because VNDCAddItem reads the current selection
    // through ListIndex. A position out of range is passed as 0, so both sides append.
    VNDCAddItem(key, caption, position > 0 && position <= n ? position : 0);
    keys_.insert(keys_.begin() + at, StoredKey(key));
    texts_.insert(texts_.begin() + at, caption);
    empty_ = false;
    PushColumnList();
}

void LookupCombo::Clear() {
    keys_.clear();
    texts_.clear();
    VNDCRemoveAll();
    empty_ = true;
}

void LookupCombo::RemoveItem(const kodavi::Value& key) {
    // An unknown key shows "Invalid Combo Key" and removes nothing. Otherwise the view is updated
    // first, while the selection still matches the old lists.
    const int i = GetOrd(key);
    if (i < 0) {
        MsgBox("Invalid Combo Key");
        return;
    }
    VNDCRemoveItem(i);
    keys_.erase(keys_.begin() + i);
    texts_.erase(texts_.begin() + i);
    PushColumnList();
}

// Takes a 0-based index and returns an empty Value when out of range or while empty_ is set.
kodavi::Value LookupCombo::GetIdx(int index) const {
    if (empty_ || index < 0 || index >= static_cast<int>(keys_.size())) return {};
    return keys_[static_cast<size_t>(index)];
}

std::string LookupCombo::Text() const { return VNDCGetText(); }

void LookupCombo::Text(const std::string& text) { VNDCSetText(text); }

// Drop-downs and combos are looked up by the text shown, other kinds by the selected position.
kodavi::Value LookupCombo::Value() const {
    if (kind_ == control_kinds::kGridDropDown || kind_ == control_kinds::kGridCombo)
        return GetValue(VNDCGetText());
    return GetIdx(ListIndex());
}

std::string LookupCombo::GetText(const kodavi::Value& key) const {
    const int i = GetOrd(key);
    return i < 0 ? std::string() : texts_[static_cast<size_t>(i)];
}

// A text with no match gives Value(0), not the empty Value that GetIdx returns.
kodavi::Value LookupCombo::GetValue(const std::string& text) const {
    const int i = GetOrdText(text);
    return i < 0 ? kodavi::Value(0) : keys_[static_cast<size_t>(i)];
}

// Takes a 1-based position: iText(1) is the first entry, and 0 gives an empty string.
std::string LookupCombo::iText(int position) const {
    if (position < 1 || position > static_cast<int>(texts_.size())) return {};
    return texts_[static_cast<size_t>(position - 1)];
}

kodavi::Value LookupCombo::iValue(int position) const {
    if (position < 1 || position > static_cast<int>(keys_.size())) return {};
    return keys_[static_cast<size_t>(position - 1)];
}

// Both sides are compared without trailing blanks, and the first match wins when texts repeat.
int LookupCombo::GetOrdText(const std::string& text) const {
    if (empty_) return -1;
    const std::string wanted = TrimTrailingBlanks(text);
    for (size_t i = 0; i < texts_.size(); ++i)
        if (TrimTrailingBlanks(texts_[i]) == wanted) return static_cast<int>(i);
    return -1;
}

int LookupCombo::GetOrd(const kodavi::Value& key) const {
    if (empty_) return -1;
    for (size_t i = 0; i < keys_.size(); ++i)
        if (SameKey(keys_[i], key)) return static_cast<int>(i);
    return -1;
}

// InSet stays true for the whole update. An unknown key empties the grid cell, blanks the shown
// text, or passes -1 as the list index, depending on the kind.
void LookupCombo::SetIdx(const kodavi::Value& key) {
    const int i = GetOrd(key);
    InSet = true;
    const std::string text = i < 0 ? std::string() : texts_[static_cast<size_t>(i)];
    switch (kind_) {
        case control_kinds::kGridColumn:
            // The cell holds the key and shows its text; none: an empty cell.
            if (grid_ && grid_->CurrentRow() >= 0)
                grid_->SetCell(grid_->CurrentRow(), column_,
                               i < 0 ? kodavi::Value() : keys_[static_cast<size_t>(i)]);
            break;
        case control_kinds::kGridDropDown:
            if (secondaryScreen_ && secondaryScreen_->HasControl(secondary_))
                secondaryScreen_->SetText(secondary_, text);
            break;
        case control_kinds::kGridCombo:
            if (screen_) screen_->SetText(control_, text);
            break;
        default:
            if (OnScreen()) screen_->SetListIndex(control_, i);
            break;
    }
    InSet = false;
}

}  // namespace kodavi
