// VNDCTYPE_MOD, VNDCJET — the lookup combo
#pragma once
// The lookup combo: a combo box or list box that shows descriptions while the
// screen works with their keys. Beside the control it keeps the keys and the
// texts of its entries, in list order; the screen fills it with fixed entries
// (AddItem) or from a table (FillControl), selects an entry by key (SetIdx,
// Value(key)) and reads the key of the chosen entry back (Value()).
//
//   LookupCombo currency;                       // a member of the screen
//   currency.SourceControl(*this, "cmbVNA313");
//   currency.SourceDB = &Data();
//   currency.SourceTbl = "MONEDASELLOS";
//   currency.SourceKey = "MonedaId";
//   currency.SourceField = "MonedaDescripcion";
//   currency.Sorted = true;
//   currency.FillControl();                 // in the start routine
//   currency.SetIdx(Value(1));
//   Value chosen = currency.Value();
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/database/dao.h"
#include "runtime/screens/screen.h"
#include "runtime/screens/subfile.h"
#include "runtime/values/value.h"

namespace kodavi {

namespace control_kinds {
// The kinds of the controls a lookup list serves.
inline constexpr int16_t kOther = 0, kComboBox = 1, kListBox = 2, kGridColumn = 3,
                         kGridDropDown = 4, kGridCombo = 6;
// The kind of a screen control: 1 a combo box, 2 a list box, 0 anything else.
int16_t GetControlType(const Screen& screen, const std::string& control);
// A column of a grid: 3.
int16_t GetControlType(const SubfileGrid& grid, int column);
}  // namespace control_kinds

class LookupCombo {
public:
    static constexpr int16_t kFillFailed = 156;
    static constexpr int kMaxEntries = 32767;

    // Set while SetIdx changes the selection, so that the screen's own
    // handlers can tell that change from the user's.
    bool InSet = false;

    // --- Properties ---------------------------------------------------------
    // The control that shows the list; also sets the control kind.
    void SourceControl(Screen& screen, const std::string& control);
    // A grid column (kind 3): its cells hold keys and show their texts, and
    // the list becomes the column's value list; the selected entry is the
    // one of the current row's cell.
    void SourceControl(SubfileGrid& grid, int column);
    // The two drop-down kinds of the grids, on a combo or list control of
    // the screen whose items read "key;text": kind 4, a drop-down list whose
    // choice shows in SecondaryControl; kind 6, a combo whose own text is
    // the choice.
    void SourceDropDown(Screen& screen, const std::string& control);
    void SourceCombo(Screen& screen, const std::string& control);
    // The control that shows the text chosen in a kind-4 drop-down.
    void SecondaryControl(Screen& screen, const std::string& control);
    Database* SourceDB = nullptr;
    std::string SourceTbl;
    std::string SourceKey;
    std::string SourceField;
    bool Sorted = false;  // order by the text column; otherwise the table's own order
    int16_t ControlKind() const { return kind_; }

    // --- Members ----------------------------------------------------------------
    // Fills the list from SourceTbl (at most 32767 entries). Returns 0, or 156
    // when the control kind is 0 or the table cannot be read (the error number
    // and its description are shown; the list stays empty).
    int16_t FillControl();
    // Appends an entry, or inserts it before the 1-based position given.
    void AddItem(const kodavi::Value& key, const std::string& caption, int position = 0);
    void Clear();
    // Removes the entry with that key; "Invalid Combo Key" when there is none.
    void RemoveItem(const kodavi::Value& key);
    // The key at a list index (0-based); empty outside the list.
    kodavi::Value GetIdx(int index) const;
    // The text shown in the control / changes the text of the selected entry.
    std::string Text() const;
    void Text(const std::string& text);
    // The key of the selected entry (empty when none) / selects by key.
    kodavi::Value Value() const;
    void Value(const kodavi::Value& key) { SetIdx(key); }
    int16_t Count() const { return static_cast<int16_t>(keys_.size()); }
    // The text of the entry with that key; empty when none.
    std::string GetText(const kodavi::Value& key) const;
    // The key of the entry with that text; 0 when none.
    kodavi::Value GetValue(const std::string& text) const;
    // The text and key at a 1-based position; empty outside the list.
    std::string iText(int position) const;
    kodavi::Value iValue(int position) const;
    // The index of the entry with that text (both right-trimmed) or key (a
    // text key right-trimmed); -1 when none or the list is empty.
    int GetOrdText(const std::string& text) const;
    int GetOrd(const kodavi::Value& key) const;
    // Selects the entry with that key; nothing is selected when there is none.
    void SetIdx(const kodavi::Value& key);
    bool IsEmpty() const { return empty_; }

private:
    void VNDCRemoveAll();
    void VNDCAddItem(const kodavi::Value& key, const std::string& text, int position);
    void VNDCRemoveItem(int index);
    std::string VNDCGetText() const;
    void VNDCSetText(const std::string& text);
    int ListIndex() const;
    bool OnScreen() const { return screen_ && (kind_ == 1 || kind_ == 2 || kind_ == 4 || kind_ == 6); }
    std::string ItemText(size_t i) const;
    void PushColumnList();
    const std::string& SecondaryText() const;

    Screen* screen_ = nullptr;
    std::string control_;
    SubfileGrid* grid_ = nullptr;
    int column_ = -1;
    Screen* secondaryScreen_ = nullptr;
    std::string secondary_;
    int16_t kind_ = 0;
    std::vector<kodavi::Value> keys_;
    std::vector<std::string> texts_;
    bool empty_ = true;
};

}  // namespace kodavi
