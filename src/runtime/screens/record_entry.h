#pragma once
// The record-entry pattern: a screen that adds, changes, deletes or shows one
// row of one table, opened with the row's key and a mode ("INS", "UPD",
// "DLT", "DSP"), one record per opening. The base does everything the
// screens share: the start routine, the field-by-field validation as the
// focus moves (next_to_vld), the key's validation, the confirm with its
// delete checks, the check against changes by others, the write and its
// messages, and the status bar. A concrete screen gives its table, its
// fields (field 1 is the key), the rules of its data fields and its delete
// checks.
//
//   class MaritalStatusRecord : public RecordEntryScreen {
//   public:
//       static constexpr const char* kCode = "TESTADOCIVIL";
//       MaritalStatusRecord() : RecordEntryScreen(kCode, "ESTCIVIL",
//           {{"edtVNA1", "EstCod"}, {"edtVNA2", "EstDesc"}}) {}
//       const ViewDef& View() const override;    // edtVNA1, edtVNA2, Btn_enter ...
//       int16_t VNObjDsp(int16_t& key, ScreenMode& mode) { return EntryCall(key, mode); }
//   protected:
//       bool Rule(int field) override {
//           if (field == 2 && Var(2).toText().empty()) {
//               MsgBox("Ingrese la descripción", MsgButtons::Ok, MsgIcon::Information);
//               return false;
//           }
//           return true;
//       }
//   };
//
// (docs/architecture.md, "Adding a screen", has it whole.) A row that other
// tables refer to is guarded by DeleteChecks().
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/database/dao.h"
#include "runtime/screens/grid_screen.h"
#include "runtime/screens/screen.h"
#include "runtime/screens/subfile.h"
#include "runtime/values/value.h"

namespace kodavi {

class LookupCombo;

// One field of the screen: the control that shows it and the table field it
// edits. Text boxes, check boxes (1 or 0) and combo or list boxes are
// supported; a combo with a lookup combo holds the chosen entry's key.
struct EntryField {
    std::string control;       // "edtVNA551", "cmbVNA313", "chkVNA478"
    std::string column;        // the table's field
    LookupCombo* combo = nullptr;  // coded combo or list box
};

// A table whose rows depend on the screen's row: a delete is refused while
// it has a row with the key (its index leads with the key).
struct DeleteCheck {
    std::string table;
    std::string index;
    std::string label;  // shown between double quotes: "Contratantes"
};

// The lines of a two-level screen: a grid over the rows of a second table
// that belong to the screen's row (a rate and its dated lines).
struct LineGridDef {
    std::string grid;                 // the grid control
    std::string table;                // the lines' table
    std::string index;                // an index on parentField, then the line key columns
    std::string parentField;          // the lines' field holding the screen row's key
    std::vector<std::string> fields;  // the lines' field of each grid column
    int keyColumns = 1;               // the first grid columns form the line key
};

class RecordEntryScreen : public SubfileScreen {
public:
    // --- State ----------------------------------------------------------------
    const ScreenMode& InitialMode() const { return initialMode_; }
    int NextToValidate() const { return next_to_vld; }
    int CurrentField() const { return curr_fld; }
    int Level() const { return level_; }
    bool Changed() const { return changed_; }
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    const std::string& Table() const { return table_; }
    // A screen variable (1-based field number), as typed and read back.
    const Value& Var(int field) const;
    // Sets a screen variable and shows it.
    void SetVar(int field, const Value& value);
    // The row as last read from the table (the record buffer).
    const Value& RecordValue(int field) const;

    // --- The line level of a two-level screen -----------------------------------
    bool HasLines() const { return lineGrid_ != nullptr; }
    // Insert on the grid's new-row line, update on a loaded line.
    const ScreenMode& LineMode() const { return lineMode_; }
    // The current line as typed (one value per grid column).
    const std::vector<Value>& LineValues() const { return lineVars_; }
    // Validates the current line and processes it in its mode (Enter at
    // level 2, leaving the line).
    bool ConfirmLine();
    // Deletes the current line after the checks and the question.
    bool DeleteLine();

    // --- The record-entry routines ------------------------------------------------
    // Each keeps its routine code at the end of its comment (PR, WR, VL ...),
    // so that a reader holding the routine list finds it.
    // Confirm: validates every field still to validate and processes the row
    // in the current mode. Does nothing in display.
    void Vn_Enter_exec() override;
    // Processes the confirm in a mode: delete checks and the question for
    // "DLT", the lock and change checks for every mode but "INS", the write. (PR)
    bool ProcessConfirm(ScreenMode In_mode);
    // Writes the row in the current mode; a failure is shown through the
    // error translation and the focus goes to the first data field. (WR)
    bool WriteRecord();
    // Validates the fields from next_to_vld up to the one before curr_fld;
    // the first failing field stops the chain. (VL)
    bool ValidateFields(int next_to_vld, int curr_fld);
    // Validates one field, when its number is in range. (VF)
    bool ValidateField(int ToValid);
    // Enters a level: at level 1 the initial mode comes back; status panel 1
    // shows the mode's name. On a two-level screen level 2 first validates
    // and writes the row (false when that fails: the focus goes back to the
    // row's fields), and leaving level 2 requests the close, since the row
    // was confirmed on the way in. (SL)
    bool EnterLevel(int LvlNum);
    // After the start: the next field to validate is the first; the key is
    // locked when the database assigns it. (SA)
    void AfterStart();
    // Shows the screen variables in the controls. (DS)
    void ShowVariables();
    // Prepares a delete: mode "DLT", the key locked, the row shown. (DC)
    void PrepareDelete();
    // Deletes: mode "DLT" and the write. (DE)
    bool DeleteRecord();
    // Blanks the variables of the data fields. (BL)
    void BlankDataFields();
    // Copies the row as read into the comparison copies. (ZM)
    void KeepComparison();
    // Moves the cursor to the first row. (UK)
    void MoveToFirst();
    // Requests the close after a confirm. (PE)
    void CloseAfterConfirm();

    // A box bound to a text field takes no more than the field holds.
    int MaxLength(const std::string& control) const override;

protected:
    RecordEntryScreen(std::string name, std::string table, std::vector<EntryField> fields);
    ~RecordEntryScreen() override;

    // The call: copies the key and mode in, runs the envelope, and hands
    // back the key (the typed one, or the one the database assigned) and
    // the initial mode.
    int16_t EntryCall(Value& key, ScreenMode& mode);
    // The same for a key of the screen's own type: a whole number, or an
    // amount that holds a whole number (an AutoNumber key).
    template <class Key>
        requires std::is_integral_v<Key>
    int16_t EntryCall(Key& key, ScreenMode& mode) {
        Value k = key;
        const int16_t r = EntryCall(k, mode);
        key = static_cast<Key>(k.toInt());
        return r;
    }
    int16_t EntryCall(Money& key, ScreenMode& mode);
    // The mode handed back to the caller when the window closes (a screen
    // that turns to display after finding a duplicate hands back "DSP").
    void SetInitialMode(ScreenMode mode) { initialMode_ = std::move(mode); }

    // --- What a concrete screen fills in ------------------------------------------
    // The database of the table (the program's database).
    virtual Database& Data();
    // The screen's own rule of a data field (2 and up), run after the field
    // was stored and shown. Show the message and return false to refuse: the
    // focus stays in the field.
    virtual bool Rule(int /*field*/) { return true; }
    virtual std::vector<DeleteCheck> DeleteChecks() const { return {}; }
    // A field whose stored value is never shown (a password kept as its
    // hash): its box shows only what the user typed, a box left blank keeps
    // the stored value, and a typed text is stored as SecretToStore(typed).
    virtual bool IsSecretField(int /*field*/) const { return false; }
    virtual Value SecretToStore(int /*field*/, const std::string& typed) const { return Value(typed); }
    // The screen's own start steps, run once the cursor is open and before
    // the mode is processed (fill lookup combos here). (UP)
    virtual void StartSteps() {}
    // The validation of one field: field 1 is the key (seek, messages,
    // mode), the others are stored and checked by Rule. (VA)
    virtual bool CheckField(int field);

    // --- Two-level screens ---------------------------------------------------------
    // Makes `grid` the line grid (call in the constructor).
    void SetLineGrid(SubfileGrid& grid, LineGridDef def);
    // The rule of a line's column, run for every column in order when the
    // line is confirmed; it may change the value. Show the message and
    // return false to refuse: the line is not written and the cell becomes
    // current.
    virtual bool LineRule(int /*column*/, std::vector<Value>& /*line*/) { return true; }
    // A line about to be deleted: show the message and return false to keep it.
    virtual bool LineDeleteAllowed(const std::vector<Value>& /*line*/) { return true; }
    // Reloads the line grid with every line of the row on screen.
    void LoadLines();

    bool OnGridMove(const std::string& grid, int fromRow, int toRow) override;
    void OnGridPress(const std::string& grid, int row, int column) override;
    bool OnGridEdit(const std::string& grid, int row, int column, const std::string& text) override;
    void OnGridTab(const std::string& grid, bool backward) override;

    // --- The envelope's steps (derived screens call these when overriding) ------
    void vn_Init_all() override;
    void Start() override;
    void OnShown() override;
    void OnUnload() override;
    void OnGotFocus(const std::string& control) override;
    void OnLostFocus(const std::string& control) override;
    bool OnClick(const std::string& control) override;

    // --- For screen families built on this one (the browsing entry) -------------
    // After a write that succeeded, in the mode written: by default the
    // screen closes (one record per opening).
    virtual void AfterWrite(Mode written);
    // A delete that did not happen (refused by a delete check, declined at
    // the question, or a failed check): by default the screen closes.
    virtual void DeleteNotDone() { CloseRequested = true; }
    // Seeks the key ("=") and reads the record buffer; false when not found.
    bool SeekKey();
    // Reads the cursor's current row into the record buffer.
    void ReadRecord();
    // The record buffer becomes the screen's variables and comparison
    // copies, is shown, and counts as the row on screen (with its lines).
    void ShowRecordBuffer();
    // No stored row is on screen (a new one is being typed).
    void ForgetShownRow() { rowShown_ = false; }
    void SetNextToValidate(int field) { next_to_vld = field; }
    // The control of field 1, the key.
    const std::string& KeyControl() const { return fields_.front().control; }

    // The field number of a control (1-based), 0 for other controls.
    int FieldOf(const std::string& control) const;
    // The controls of the data fields (2 and up), in order.
    std::vector<std::string> DataControls() const;
    Recordset* Cursor() { return cursor_.get(); }

private:
    // Reads the focused field's text into its variable (first step of every
    // validation chain).
    void ReadScreen();
    void ReadField(int field);
    void ShowField(int field);
    Value FromControl(int field) const;
    // The value a write stores for a field (a secret field: see IsSecretField).
    Value ValueToWrite(int field) const;
    Value Normalized(int field, const Value& value) const;
    bool SameAsCompare() const;
    bool KeyIsAssigned() const;
    void LockAll();
    void Navigate(const std::string& button);
    // Validates what is left and processes the row in `mode` (none: the
    // mode the validation leaves).
    bool Confirm(std::optional<ScreenMode> mode);

    // The line level.
    void TakeLine(int row);
    bool ProcessLine(Mode mode);
    bool SeekLine(const std::vector<Value>& line, std::vector<Value>& stored);
    std::vector<Value> BlankLine() const;
    void LockKeyColumns();

    SubfileGrid* lineGrid_ = nullptr;
    LineGridDef lineDef_;
    std::vector<bool> lineLocks_;    // the columns' locks as designed
    std::unique_ptr<Recordset> lineCursor_;
    ScreenMode lineMode_;
    std::vector<Value> lineVars_;    // the current line as typed
    std::vector<Value> lineKept_;    // the line as it was shown
    int lineRow_ = -1;               // the grid row lineVars_ belongs to
    bool lineChanged_ = false;
    int intent_ = 0;                 // grid_tools move intent
    bool switching_ = false;         // a level switch is writing the row

    std::string table_;
    std::vector<EntryField> fields_;
    const TableDef* def_ = nullptr;
    std::unique_ptr<Recordset> cursor_;

    Value keyIn_;
    ScreenMode modeIn_;
    ScreenMode initialMode_;
    std::vector<Value> vars_;     // screen variables
    std::vector<Value> record_;   // the row as read
    std::vector<Value> compare_;  // comparison copies
    Value shownKey_;              // key of the row shown in the fields
    bool rowShown_ = false;
    int next_to_vld = 1;
    int curr_fld = 0;
    int level_ = 0;
    bool changed_ = false;
    bool validating_ = false;
};

}  // namespace kodavi
