#include "runtime/screens/browsing_entry.h"

#include "runtime/database/error_translation.h"
#include "runtime/screens/screen_host.h"
#include "runtime/screens/form_values.h"

namespace kodavi {

BrowsingEntryScreen::BrowsingEntryScreen(std::string name, std::string table,
                                         std::vector<EntryField> fields)
    : RecordEntryScreen(std::move(name), std::move(table), std::move(fields)) {}

int16_t BrowsingEntryScreen::BrowseCall() {
    Value key;
    ScreenMode mode = Mode::Update;
    return EntryCall(key, mode);
}

void BrowsingEntryScreen::SetModes(Mode mode) {
    Vn_mode = mode;
    SetInitialMode(mode);
    Host().SetStatusText(1, form_helpers::ModeText(2, Vn_mode));
}

void BrowsingEntryScreen::EnableDelete(bool enabled) {
    if (HasControl("Btn_delete")) SetEnabled("Btn_delete", enabled && DeletesRows());
}

void BrowsingEntryScreen::FocusFirstField() {
    std::vector<std::string> controls{KeyControl()};
    for (const auto& c : DataControls()) controls.push_back(c);
    SetFocusTo(controls);
}

void BrowsingEntryScreen::ShowBlank() {
    SetVar(1, Value());
    BlankDataFields();
    ShowVariables();
    ForgetShownRow();
    SetModes(Mode::Insert);
    EnableDelete(false);
}

void BrowsingEntryScreen::Start() {
    RecordEntryScreen::Start();
    if (CloseRequested) return;
    // The key is typed to fetch a row or start one, even when the database
    // assigns it.
    if (HasControl(KeyControl())) SetLocked(KeyControl(), false);
    MoveTo(Move::First);
    SetNextToValidate(1);
    FocusFirstField();
}

bool BrowsingEntryScreen::MoveTo(Move move) {
    Recordset* rs = Cursor();
    if (!rs) return false;
    try {
        if (rs->RecordCount() == 0) {
            ShowBlank();
            return false;
        }
        switch (move) {
            case Move::First: rs->MoveFirst(); break;
            case Move::Last: rs->MoveLast(); break;
            case Move::Next:
                if (!rs->HasCurrent()) {
                    rs->MoveFirst();
                    break;
                }
                rs->MoveNext();
                if (!rs->HasCurrent()) {
                    // Past the end: the cursor comes back, the screen stays.
                    rs->MoveLast();
                    Data().Idle();
                    return false;
                }
                break;
            case Move::Previous:
                if (!rs->HasCurrent()) {
                    rs->MoveFirst();
                    break;
                }
                rs->MovePrevious();
                if (!rs->HasCurrent()) {
                    rs->MoveFirst();
                    Data().Idle();
                    return false;
                }
                break;
            case Move::AtOrAfter:
                rs->Seek(">=", {Var(1)});
                if (rs->NoMatch()) {
                    rs->MoveLast();
                    Data().Idle();
                    return false;
                }
                break;
            case Move::AfterDelete:
                rs->MoveNext();
                if (!rs->HasCurrent()) rs->MovePrevious();
                if (!rs->HasCurrent()) {
                    Data().Idle();
                    ShowBlank();
                    return false;
                }
                break;
        }
        Data().Idle();
        ReadRecord();
        ShowRecordBuffer();
        SetModes(Mode::Update);
        EnableDelete(true);
        SetNextToValidate(1);
        return true;
    } catch (const DaoError& e) {
        db_errors::HandleError(e);
        return false;
    }
}

bool BrowsingEntryScreen::CheckField(int field) {
    if (field != 1) return RecordEntryScreen::CheckField(field);
    SetVar(1, Var(1));  // shown by its picture
    bool found = false;
    try {
        found = SeekKey();
    } catch (const DaoError& e) {
        db_errors::HandleError(e);
        return false;
    }
    KeepComparison();
    if (found) {
        // The stored row is shown, also when the key was validated again
        // after a change by another user: what is written next starts from it.
        ShowRecordBuffer();
        SetModes(Mode::Update);
    } else {
        // A new row under the typed key (or under the one the database
        // assigns when it is written).
        ForgetShownRow();
        BlankDataFields();
        ShowVariables();
        SetModes(Mode::Insert);
    }
    EnableDelete(found);
    SetNextToValidate(2);
    return true;
}

void BrowsingEntryScreen::AfterWrite(Mode written) {
    if (HasControl(KeyControl())) SetLocked(KeyControl(), false);
    switch (written) {
        case Mode::Insert:
            // Ready for the next row.
            ShowBlank();
            break;
        case Mode::Update:
            // The row as now stored is the one on screen: a later change or
            // delete compares against it, not against the row before the write.
            try {
                if (SeekKey()) ShowRecordBuffer();
            } catch (const DaoError& e) {
                db_errors::HandleError(e);
            }
            EnableDelete(true);
            break;
        case Mode::Delete:
            SetModes(Mode::Update);
            MoveTo(Move::AfterDelete);
            break;
        default: break;
    }
    SetNextToValidate(1);
    FocusFirstField();
}

void BrowsingEntryScreen::DeleteNotDone() {
    // The row stays, shown again in update.
    if (HasControl(KeyControl())) SetLocked(KeyControl(), false);
    SetModes(Mode::Update);
    ShowRecordBuffer();
    EnableDelete(true);
    FocusFirstField();
}

void BrowsingEntryScreen::DeleteShown() {
    if (Level() != 1 || !DeletesRows()) return;
    const bool done = ProcessConfirm(Mode::Delete);
    // The delete locked the key; whatever came of it, the key is typed again.
    if (HasControl(KeyControl())) SetLocked(KeyControl(), false);
    if (!done && Vn_mode == Mode::Delete) {
        // Changed or locked by someone else: nothing was deleted, and the
        // screen goes back to the mode it had.
        Vn_mode = InitialMode();
        Host().SetStatusText(1, form_helpers::ModeText(2, Vn_mode));
    }
}

void BrowsingEntryScreen::SelectRow() {
    std::optional<Value> key = SelectKey();
    if (!key) return;
    const Value shown = Var(1);
    SetVar(1, *key);
    // Nothing at or after it: the screen keeps what it showed, key included.
    if (!MoveTo(Move::AtOrAfter)) SetVar(1, shown);
}

bool BrowsingEntryScreen::OnClick(const std::string& control) {
    if (control == "Btn_first" || control == "Btn_previous" || control == "Btn_next" ||
        control == "Btn_last") {
        if (Level() != 1) return true;
        MoveTo(control == "Btn_first"    ? Move::First
               : control == "Btn_last"   ? Move::Last
               : control == "Btn_next"   ? Move::Next
                                         : Move::Previous);
        return true;
    }
    if (control == "Btn_select") {
        SelectRow();
        return true;
    }
    if (control == "Btn_delete") {
        DeleteShown();
        return true;
    }
    return RecordEntryScreen::OnClick(control);
}

void BrowsingEntryScreen::VNMoveMnu(int index) {
    switch (index) {
        case 0: RunHandler([this] { if (Level() == 1) MoveTo(Move::Previous); }); return;
        case 1: RunHandler([this] { if (Level() == 1) MoveTo(Move::Next); }); return;
        case 2: RunHandler([this] { if (Level() == 1) MoveTo(Move::First); }); return;
        case 3: RunHandler([this] { if (Level() == 1) MoveTo(Move::Last); }); return;
        case 5: RunHandler([this] { SelectRow(); }); return;
        case 6: RunHandler([this] { DeleteShown(); }); return;
        case 7: RecordEntryScreen::VNMoveMnu(7); return;
        default: return;
    }
}

}  // namespace kodavi
