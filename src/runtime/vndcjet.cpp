/*
 * Keeps a combo box or list box on a screen in step with two parallel vectors, keys_ and texts_:
 * the item at each position of the control has its key and caption at the same position of the
 * vectors. SourceControl must run first, since it records the screen, the control and the
 * control's kind, and every control operation does nothing while that kind is 0. FillControl loads
 * both vectors from a table of SourceDB. AddItem, RemoveItem and Clear change them one row at a
 * time. The lookups match keys with the trailing spaces of text ignored.
 */
#include "runtime/vndcjet.h"

#include "runtime/msgbox.h"

namespace kodavi {

namespace {

// Drops trailing spaces only, so "V  " gives "V", and a string of nothing but spaces gives the
// empty string.
std::string RTrim(const std::string& s) {
    size_t end = s.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

// Text keys are stored trimmed so they match trimmed lookups; keys of other kinds are stored as
// given.
Value StoredKey(const Value& key) {
    return key.kind() == Value::Kind::Text ? Value(RTrim(key.toText())) : key;
}

// Picks the comparison by the kinds involved, in this order: text on either side compares as
// trimmed text, then double as double, then date as date, and anything else as money, so Value(1)
// matches a Money of 1.
bool SameKey(const Value& a, const Value& b) {
    using K = Value::Kind;
    if (a.kind() == K::Text || b.kind() == K::Text) return RTrim(a.toText()) == RTrim(b.toText());
    if (a.kind() == K::Double || b.kind() == K::Double) return a.toDouble() == b.toDouble();
    if (a.kind() == K::Date || b.kind() == K::Date) return a.toDate() == b.toDate();
    return a.toMoney() == b.toMoney();
}

std::string Quote(const std::string& name) { return QuoteIdentifier(name); }

}  // namespace

namespace VNDCTYPE_MOD {
// Gives 1 for a combo box, 2 for a list box and 0 for anything else, including a name the screen
// has no control for; a kind of 0 leaves a VNDCJET unbound to its control.
int16_t GetControlType(const Screen& screen, const std::string& control) {
    const ControlDef* def = screen.View().Find(control);
    if (!def) return 0;
    switch (def->kind) {
        case ControlKind::ComboBox: return 1;
        case ControlKind::ListBox: return 2;
        default: return 0;
    }
}
}  // namespace VNDCTYPE_MOD

void VNDCJET::SourceControl(Screen& screen, const std::string& control) {
    screen_ = &screen;
    control_ = control;
    kind_ = VNDCTYPE_MOD::GetControlType(screen, control);
}

// Gives -1 when nothing is bound or the bound control is neither a combo box nor a list box.
int VNDCJET::ListIndex() const {
    if (!screen_ || kind_ == 0) return -1;
    return screen_->State(control_).listIndex;
}

// Both vectors are cleared before anything can fail, so a failure leaves them empty. Rows go into
// local vectors and are moved in only after the loop, and at most kMaxEntries rows are read.
int16_t VNDCJET::FillControl() {
    keys_.clear();
    texts_.clear();
    if (kind_ == 0) return kFillFailed;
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
        // With Sorted set, rows come by caption and then rowid, so equal captions keep table
        // order; without it they come in rowid order alone.
        auto q = SourceDB->Select(sql);
        std::vector<kodavi::Value> keys;
        std::vector<std::string> texts;
        // Column 0 is the key and column 1 the caption, matching the order of the SELECT list.
        while (!q->Eof() && static_cast<int>(keys.size()) < kMaxEntries) {
            keys.push_back(StoredKey(q->Get(0)));
            texts.push_back(q->Get(1).toText());
            q->MoveNext();
        }
        keys_ = std::move(keys);
        texts_ = std::move(texts);
        empty_ = keys_.empty();
        // A table without rows leaves the control empty too, so what it shows
        // always matches the keys.
        screen_->SetItems(control_, texts_);
        return 0;
    } catch (const DaoError& e) {
        // A failed fill marks the list empty and clears the control before showing the error
        // number and description.
        empty_ = true;
        VNDCRemoveAll();
        MsgBox(std::to_string(e.number()) + " " + e.description());
        return kFillFailed;
    }
}

void VNDCJET::VNDCRemoveAll() {
    if (screen_ && kind_ != 0) screen_->SetItems(control_, {});
}

// position is 1-based, and 0, a negative number or anything past the item count appends. The
// selection follows its item: with items a, b, c and b selected (index 1), position 1 inserts at 0
// and the selection becomes 2.
void VNDCJET::VNDCAddItem(const std::string& text, int position) {
    if (!screen_ || kind_ == 0) return;
    std::vector<std::string> items = screen_->State(control_).items;
    int selected = ListIndex();
    int at = position > 0 && position <= static_cast<int>(items.size()) ? position - 1
                                                                         : static_cast<int>(items.size());
    items.insert(items.begin() + at, text);
    if (selected >= at) ++selected;
    screen_->SetItems(control_, std::move(items));
    if (selected >= 0) screen_->SetListIndex(control_, selected);
}

// index is 0-based, and an index out of range does nothing. Removing the selected item leaves
// nothing selected, and a selection after the removed item moves back by one.
void VNDCJET::VNDCRemoveItem(int index) {
    if (!screen_ || kind_ == 0) return;
    std::vector<std::string> items = screen_->State(control_).items;
    if (index < 0 || index >= static_cast<int>(items.size())) return;
    int selected = ListIndex();
    items.erase(items.begin() + index);
    if (selected == index) selected = -1;
    else if (selected > index) --selected;
    screen_->SetItems(control_, std::move(items));
    if (selected >= 0) screen_->SetListIndex(control_, selected);
}

std::string VNDCJET::VNDCGetText() const {
    const int i = ListIndex();
    if (i < 0) return {};
    const auto& items = screen_->State(control_).items;
    return i < static_cast<int>(items.size()) ? items[static_cast<size_t>(i)] : std::string();
}

// Changes the caption at the selected position in both texts_ and the control, then puts the
// selection back after replacing the items. Nothing happens when no selection falls within texts_.
void VNDCJET::VNDCSetText(const std::string& text) {
    const int i = ListIndex();
    if (i < 0 || i >= static_cast<int>(texts_.size())) return;
    texts_[static_cast<size_t>(i)] = text;
    std::vector<std::string> items = screen_->State(control_).items;
    if (i < static_cast<int>(items.size())) items[static_cast<size_t>(i)] = text;
    screen_->SetItems(control_, std::move(items));
    screen_->SetListIndex(control_, i);
}

// Inserts into the control and both vectors at the same place. A position from 1 to the key count
// inserts before that item; anything else appends, and 0 is passed on so the control appends too.
void VNDCJET::AddItem(const kodavi::Value& key, const std::string& caption, int position) {
    const int n = static_cast<int>(keys_.size());
    const int at = position > 0 && position <= n ? position - 1 : n;
    VNDCAddItem(caption, position > 0 && position <= n ? position : 0);
    keys_.insert(keys_.begin() + at, StoredKey(key));
    texts_.insert(texts_.begin() + at, caption);
    empty_ = false;
}

void VNDCJET::Clear() {
    keys_.clear();
    texts_.clear();
    VNDCRemoveAll();
    empty_ = true;
}

// An unknown key, or any key while the list is marked empty, shows a message and changes nothing.
void VNDCJET::RemoveItem(const kodavi::Value& key) {
    const int i = GetOrd(key);
    if (i < 0) {
        MsgBox("Invalid Combo Key");
        return;
    }
    VNDCRemoveItem(i);
    keys_.erase(keys_.begin() + i);
    texts_.erase(texts_.begin() + i);
}

// Gives a Null Value when the list is marked empty or index is out of range.
kodavi::Value VNDCJET::GetIdx(int index) const {
    if (empty_ || index < 0 || index >= static_cast<int>(keys_.size())) return {};
    return keys_[static_cast<size_t>(index)];
}

std::string VNDCJET::Text() const { return VNDCGetText(); }

void VNDCJET::Text(const std::string& text) { VNDCSetText(text); }

// The key of the selected item; with no selection, ListIndex gives -1 and so this gives a Null
// Value.
kodavi::Value VNDCJET::Value() const { return GetIdx(ListIndex()); }

std::string VNDCJET::GetText(const kodavi::Value& key) const {
    const int i = GetOrd(key);
    return i < 0 ? std::string() : texts_[static_cast<size_t>(i)];
}

// Unlike GetIdx, an unmatched caption gives Value(0) rather than Null.
kodavi::Value VNDCJET::GetValue(const std::string& text) const {
    const int i = GetOrdText(text);
    return i < 0 ? kodavi::Value(0) : keys_[static_cast<size_t>(i)];
}

// position is 1-based here, unlike the 0-based index of GetIdx.
std::string VNDCJET::iText(int position) const {
    if (position < 1 || position > static_cast<int>(texts_.size())) return {};
    return texts_[static_cast<size_t>(position - 1)];
}

kodavi::Value VNDCJET::iValue(int position) const {
    if (position < 1 || position > static_cast<int>(keys_.size())) return {};
    return keys_[static_cast<size_t>(position - 1)];
}

// Captions compare with trailing spaces dropped on both sides, and the first match wins.
int VNDCJET::GetOrdText(const std::string& text) const {
    if (empty_) return -1;
    const std::string wanted = RTrim(text);
    for (size_t i = 0; i < texts_.size(); ++i)
        if (RTrim(texts_[i]) == wanted) return static_cast<int>(i);
    return -1;
}

// Gives the first position whose key SameKey matches, or -1.
int VNDCJET::GetOrd(const kodavi::Value& key) const {
    if (empty_) return -1;
    for (size_t i = 0; i < keys_.size(); ++i)
        if (SameKey(keys_[i], key)) return static_cast<int>(i);
    return -1;
}

// A key that is not found passes -1 as the list index. InSet is true only while SetListIndex runs,
// so code reached during that call can tell the change came from here.
void VNDCJET::SetIdx(const kodavi::Value& key) {
    const int i = GetOrd(key);
    InSet = true;
    if (screen_ && kind_ != 0) screen_->SetListIndex(control_, i);
    InSet = false;
}

}  // namespace kodavi
