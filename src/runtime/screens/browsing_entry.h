#pragma once
// The browsing record entry: a record-entry screen that the user walks
// through instead of being opened on one row. It takes no key and no mode,
// opens on the first row in update (on an empty table, blank in insert),
// switches between update and insert by the key typed (a stored key shows
// its row in update, a new one blanks the other fields in insert), offers
// the first, previous, next and last buttons and a select button, and stays
// open after every write: after an insert the fields are blank for the next
// row, after an update the row stays shown, after a delete the next row
// (else the previous, else a blank insert) is shown. Only its close button
// or the window's close ends it.
//
//   class CivilStatusEntry : public BrowsingEntryScreen {
//   public:
//       static constexpr const char* kCode = "TESTCIVIL";
//       CivilStatusEntry() : BrowsingEntryScreen(kCode, "ESTCIVIL",
//           {{"edtVNA125", "EstCod"}, {"edtVNA124", "EstDesc"}}) {}
//       const ViewDef& View() const override;  // + Btn_first ... Btn_last, Btn_select, Btn_delete
//       int16_t VNObjDsp() { return BrowseCall(); }
//   protected:
//       std::optional<Value> SelectKey() override {
//           int16_t code = 0;
//           ScreenInstance<CivilStatusPrompt>().VNObjDsp(code);
//           return Value(code);
//       }
//   };
#include <optional>
#include <string>
#include <vector>

#include "runtime/screens/record_entry.h"

namespace kodavi {

class BrowsingEntryScreen : public RecordEntryScreen {
public:
    // The moves of the navigation (MV).
    enum class Move {
        First,
        Next,
        Previous,
        Last,
        AtOrAfter,    // the first row at or after the key on screen
        AfterDelete,  // the next row, else the previous, else blank
    };
    // Moves and shows the row reached in update; true when a row was
    // reached. Past either end the screen keeps what it shows; an empty
    // table leaves it blank in insert.
    bool MoveTo(Move move);
    // Deletes the row on screen after the question (Btn_delete, command 6).
    void DeleteShown();
    // The select button: the screen's prompt gives a key, and the first row
    // at or after it is shown (a cancelled prompt gives 0: the first row).
    void SelectRow();

    // The default menu's record commands: 0 previous, 1 next, 2 first,
    // 3 last, 5 select, 6 delete, 7 confirm; the others do nothing.
    void VNMoveMnu(int index) override;

protected:
    BrowsingEntryScreen(std::string name, std::string table, std::vector<EntryField> fields);

    // The screen's entry: no parameters; returns 0 once the window closed.
    int16_t BrowseCall();
    // The key the select button's prompt returned; nothing when the screen
    // has no prompt.
    virtual std::optional<Value> SelectKey() { return std::nullopt; }
    // Whether the shown row may be deleted here at all (its button and the
    // menu's delete command); when not, the button stays disabled.
    virtual bool DeletesRows() const { return true; }

    void Start() override;
    bool CheckField(int field) override;
    void AfterWrite(Mode written) override;
    void DeleteNotDone() override;
    bool OnClick(const std::string& control) override;

private:
    // Mode and initial mode, shown in status panel 1.
    void SetModes(Mode mode);
    // Blank fields (the key 0) in insert.
    void ShowBlank();
    void EnableDelete(bool enabled);
    void FocusFirstField();
};

}  // namespace kodavi
