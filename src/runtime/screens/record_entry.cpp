/*
 * Runs a screen that edits one row of a table through its key field, optionally with a grid of
 * lines below. Each field has three copies indexed by field number minus one: vars_ holds what the
 * controls show, record_ what was last read from the table, and compare_ the row as it stood when
 * the key was validated. Focus changes drive validation in field order through next_to_vld: the
 * key field seeks the row and settles the mode, and later fields run their rules. Confirm
 * validates whatever is left, then ProcessConfirm locks the row, checks that it is unchanged
 * against compare_, and writes or deletes it. Level 1 is the row and level 2 its lines, and the
 * row is written before its lines are entered.
 */
#include "runtime/screens/record_entry.h"

#include <QString>
#include <algorithm>

#include "runtime/database/error_translation.h"
#include "runtime/screens/record_entry_support.h"
#include "runtime/system/msgbox.h"
#include "runtime/database/program_state.h"
#include "runtime/screens/screen_host.h"
#include "runtime/screens/form_values.h"
#include "runtime/values/field_text.h"
#include "runtime/screens/lookup_combo.h"
#include "runtime/values/date_rules.h"
#include "runtime/values/trim.h"

namespace kodavi {

using namespace record_entry_detail;

namespace {

// Used for any date field whose control has no picture of its own.
constexpr const char* kDatePicture = "dd/mm/yyyy";
// Error number reported with the message when a key to change or delete has no row.
constexpr int kNotFound = 1051;

// Upper-cases through Qt, which also converts letters outside ASCII.
std::string Upper(const std::string& s) { return QString::fromStdString(s).toUpper().toStdString(); }

// The control kinds that LockAll locks in display mode; buttons stay usable.
bool Lockable(ControlKind kind) {
    return kind == ControlKind::TextBox || kind == ControlKind::ComboBox ||
           kind == ControlKind::CheckBox || kind == ControlKind::ListBox;
}

}  // namespace

// Field 1 is the key. The three value vectors are sized to the field list and indexed by field
// number minus one.
RecordEntryScreen::RecordEntryScreen(std::string name, std::string table,
                                     std::vector<EntryField> fields)
    : SubfileScreen(std::move(name), ScreenKind::RecordEntry),
      table_(std::move(table)),
      fields_(std::move(fields)),
      vars_(fields_.size()),
      record_(fields_.size()),
      compare_(fields_.size()) {}

RecordEntryScreen::~RecordEntryScreen() = default;

Database& RecordEntryScreen::Data() { return ProgramDatabase(); }

// A text box bound to a text column is capped at the column's size: with a limit of 50 of its own
// and a column of 30 it gets 30, and with no limit of its own (0) it also gets 30.
int RecordEntryScreen::MaxLength(const std::string& control) const {
    const int own = SubfileScreen::MaxLength(control);
    const ControlDef* def = View().Find(control);
    if (!def || def->kind != ControlKind::TextBox || def->type != InputType::Text) return own;
    const TableDef* table = FindSchemaTable(table_);
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].control != control) continue;
        // A secret is typed in clear and stored otherwise: its own length.
        if (IsSecretField(static_cast<int>(i) + 1)) return own;
        const FieldDef* field = table ? table->field(fields_[i].column) : nullptr;
        if (!field || field->type != FieldType::Text || field->size <= 0) return own;
        return own > 0 ? std::min(own, field->size) : field->size;
    }
    return own;
}

// Field numbers are 1-based; at() throws for 0 or for one past the count.
const Value& RecordEntryScreen::Var(int field) const { return vars_.at(static_cast<size_t>(field - 1)); }

const Value& RecordEntryScreen::RecordValue(int field) const {
    return record_.at(static_cast<size_t>(field - 1));
}

void RecordEntryScreen::SetVar(int field, const Value& value) {
    // The value is converted to the column's type before it is stored and shown.
    vars_.at(static_cast<size_t>(field - 1)) = Normalized(field, value);
    ShowField(field);
}

// 0 means the control belongs to no field, which every focus handler takes as nothing to do.
int RecordEntryScreen::FieldOf(const std::string& control) const {
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].control == control) return static_cast<int>(i + 1);
    return 0;
}

// Controls of field 2 onward; the key's control is left out, so focus lands on the first data
// field.
std::vector<std::string> RecordEntryScreen::DataControls() const {
    std::vector<std::string> out;
    for (size_t i = 1; i < fields_.size(); ++i) out.push_back(fields_[i].control);
    return out;
}

// True when field 1's column is an AutoNumber; such a key is locked on screen and skipped when a
// row is added.
bool RecordEntryScreen::KeyIsAssigned() const {
    if (!def_ || fields_.empty()) return false;
    const FieldDef* f = def_->field(fields_.front().column);
    return f && f->type == FieldType::AutoNumber;
}

// Converts a value to its column's type: text, money, double and date convert to their own kind,
// and any other column type becomes an integer. Without a table definition or column the value
// passes unchanged.
Value RecordEntryScreen::Normalized(int field, const Value& v) const {
    const FieldDef* f = def_ ? def_->field(fields_[static_cast<size_t>(field - 1)].column) : nullptr;
    if (!f) return v;
    switch (f->type) {
        case FieldType::Text: return Value(v.toText());
        case FieldType::Currency: return Value(v.toMoney());
        case FieldType::Double: return Value(v.toDouble());
        case FieldType::Date: return Value(v.toDate());
        default: return Value(static_cast<int64_t>(v.toInt()));
    }
}

// --- Controls and variables ----------------------------------------------------------

Value RecordEntryScreen::FromControl(int field) const {
    const EntryField& ef = fields_[static_cast<size_t>(field - 1)];
    if (ef.combo) return Normalized(field, ef.combo->Value());
    const ControlDef* def = View().Find(ef.control);
    if (def && def->kind == ControlKind::CheckBox) return Value(Checked(ef.control) ? 1 : 0);
    const std::string text = Text(ef.control);
    const FieldDef* f = def_ ? def_->field(ef.column) : nullptr;
    const FieldType type = f ? f->type : FieldType::Text;
    const int digits = def ? def->digits : 0;
    const int decimals = def ? def->decimals : 0;
    switch (type) {
        case FieldType::Text: return Value(TrimTrailingBlanks(text));
        case FieldType::Date: {
            std::string picture = def && !def->picture.empty() ? def->picture : kDatePicture;
            bool error = false;
            return Value(field_text::CharToDate(text, picture, error));
        }
        case FieldType::Currency:
            return Value(digits > 0 ? form_helpers::ValCurrency(text, digits, decimals)
                                    : Money::parse(text).value_or(Money()));
        case FieldType::Double:
            return Value(digits > 0 ? form_helpers::ValDouble(text, digits, decimals)
                                    : Money::parse(text).value_or(Money()).toDouble());
        default:
            return Value(static_cast<int64_t>(
                digits > 0 ? form_helpers::ValLong(text, digits, decimals)
                           : Value(Money::parse(text).value_or(Money())).toInt()));
    }
}

void RecordEntryScreen::ReadField(int field) {
    vars_[static_cast<size_t>(field - 1)] = FromControl(field);
}

// Puts one variable into its control: a combo selects by key, a check box is ticked when the value
// is non-zero, and other values are formatted by the control's picture.
void RecordEntryScreen::ShowField(int field) {
    const EntryField& ef = fields_[static_cast<size_t>(field - 1)];
    const Value& v = vars_[static_cast<size_t>(field - 1)];
    if (ef.combo) {
        ef.combo->SetIdx(v);
        return;
    }
    if (!HasControl(ef.control)) return;
    // A secret field shows text only while the user has typed something that differs from the
    // stored value; otherwise the control is left blank.
    if (IsSecretField(field)) {
        const bool typed = !v.toText().empty() &&
                           !SameValue(v, record_[static_cast<size_t>(field - 1)]);
        SetText(ef.control, typed ? v.toText() : std::string());
        return;
    }
    const ControlDef* def = View().Find(ef.control);
    if (def && def->kind == ControlKind::CheckBox) {
        SetChecked(ef.control, v.toInt() != 0);
        return;
    }
    const std::string picture = def ? def->picture : std::string();
    std::string text;
    switch (v.kind()) {
        case Value::Kind::Text: text = v.toText(); break;
        case Value::Kind::Date:
            text = date_rules::FormatDate(v.toDate(), picture.empty() ? kDatePicture : picture);
            break;
        case Value::Kind::Currency:
            text = picture.empty() ? v.toMoney().toString() : field_text::FormatNumber(v.toMoney(), picture);
            break;
        case Value::Kind::Double:
            text = field_text::FormatNumber(v.toDouble(), picture.empty() ? "0.##########" : picture);
            break;
        case Value::Kind::Integer:
            text = picture.empty() ? std::to_string(v.toInt())
                                   : field_text::FormatNumber(static_cast<double>(v.toInt()), picture);
            break;
        case Value::Kind::Null: break;
    }
    SetText(ef.control, text);
}

void RecordEntryScreen::ReadScreen() {
    // Takes in the value of the field that has focus, whose lost-focus event has not fired yet,
    // and makes validation restart from that field.
    const std::string focused = FocusedControl();
    const int n = FieldOf(focused);
    if (n == 0) return;
    StoreTyped(focused);
    ReadField(n);
    // Validation restarts at the lowest field changed: editing field 3 while next_to_vld is 5 sets
    // it back to 3.
    if (level_ == 1 && next_to_vld > n) next_to_vld = n;
}

void RecordEntryScreen::LockAll() {
    for (const auto& def : View().controls)
        if (Lockable(def.kind)) SetLocked(def.name, true);
}

// --- Reading the row ----------------------------------------------------------------

void RecordEntryScreen::ReadRecord() {
    for (size_t i = 0; i < fields_.size(); ++i)
        record_[i] = Normalized(static_cast<int>(i + 1), cursor_->Get(fields_[i].column));
}

bool RecordEntryScreen::SeekKey() {
    // Seeks the key held in vars_; with no match record_ becomes a row of blank typed values, so
    // later comparisons see an empty row.
    cursor_->Seek("=", {vars_.front()});
    Data().Idle();
    if (cursor_->NoMatch()) {
        for (size_t i = 0; i < fields_.size(); ++i)
            record_[i] = Normalized(static_cast<int>(i + 1), Value());
        return false;
    }
    ReadRecord();
    return true;
}

// True when the row just read matches the copy kept when the key was validated, so the stored row
// has not changed since then.
bool RecordEntryScreen::SameAsCompare() const {
    for (size_t i = 0; i < fields_.size(); ++i)
        if (!SameValue(record_[i], compare_[i])) return false;
    return true;
}

// --- The envelope's steps ---------------------------------------------------------------

int16_t RecordEntryScreen::EntryCall(Value& key, ScreenMode& mode) {
    // key comes back as field 1's value, which may have been assigned by the database on an
    // insert; mode comes back as initialMode_, which typing a new key can turn into insert.
    return Envelope(
        [&] {
            keyIn_ = key;
            modeIn_ = mode;
        },
        [&] {
            key = vars_.front();
            mode = initialMode_;
        });
}

int16_t RecordEntryScreen::EntryCall(Money& key, ScreenMode& mode) {
    // A money key is passed as whole units: the raw value divided by kScale drops any fraction.
    Value k(static_cast<int64_t>(key.raw() / Money::kScale));
    const int16_t r = EntryCall(k, mode);
    key = Money::fromInt(k.toInt());
    return r;
}

void RecordEntryScreen::vn_Init_all() {
    // Resets all state before each run, the line grid's state included.
    for (auto* v : {&vars_, &record_, &compare_}) v->assign(fields_.size(), Value());
    keyIn_ = Value();
    modeIn_ = ScreenMode();
    initialMode_ = ScreenMode();
    shownKey_ = Value();
    rowShown_ = false;
    next_to_vld = 1;
    curr_fld = 0;
    level_ = 0;
    changed_ = false;
    validating_ = false;
    cursor_.reset();
    lineCursor_.reset();
    lineMode_ = Mode::Insert;
    lineVars_ = BlankLine();
    lineKept_ = lineVars_;
    lineRow_ = -1;
    lineChanged_ = false;
    intent_ = grid_tools::kNone;
    switching_ = false;
}

void RecordEntryScreen::Start() {
    curr_fld = 0;
    level_ = 0;
    changed_ = false;
    CloseRequested = false;
    initialMode_ = modeIn_;
    Vn_mode = modeIn_;
    if (HasControl("Btn_delete")) SetEnabled("Btn_delete", Vn_mode == Mode::Delete);
    try {
        // Opens the table, and the lines' table when there is a grid, before any field is filled;
        // a database error closes the screen.
        def_ = Data().tableDef(table_);
        cursor_ = Data().OpenTable(table_);
        if (lineGrid_) {
            lineCursor_ = Data().OpenTable(lineDef_.table, lineDef_.index);
            lineGrid_->Create();
            lineGrid_->SetAllowAddNew(Vn_mode == Mode::Insert || Vn_mode == Mode::Update);
            for (int c = 0; c < lineGrid_->ColumnCount(); ++c)
                lineGrid_->SetColumnLocked(c, lineLocks_[static_cast<size_t>(c)] || Vn_mode == Mode::Display);
        }
    } catch (const DaoError& e) {
        db_errors::HandleError(e);
        CloseRequested = true;
        return;
    }
    // Field 1 takes the given key and the rest start blank; record_ and compare_ start blank, so
    // any value typed counts as a change.
    for (size_t i = 0; i < fields_.size(); ++i) {
        const int n = static_cast<int>(i + 1);
        vars_[i] = Normalized(n, i == 0 ? keyIn_ : Value());
        record_[i] = Normalized(n, Value());
        compare_[i] = record_[i];
    }
    BlankDataFields();
    EnterLevel(1);
    next_to_vld = 1;
    ShowField(1);
    AfterStart();
    StartSteps();
    // A close requested during the start steps stops here.
    if (CloseRequested) return;

    // Display and delete show the row at once; a key that is not found closes the screen after the
    // message.
    if (Vn_mode == Mode::Display || Vn_mode == Mode::Delete) {
        bool found = false;
        try {
            found = SeekKey();
        } catch (const DaoError& e) {
            db_errors::HandleError(e);
            CloseRequested = true;
            return;
        }
        KeepComparison();
        if (!found) {
            MsgBox("No se encontró el registro", MsgButtons::Ok, MsgIcon::Exclamation);
            CloseRequested = true;
            return;
        }
        vars_ = record_;
        shownKey_ = vars_.front();
        rowShown_ = true;
        ShowVariables();
        LoadLines();
        if (Vn_mode == Mode::Display) LockAll();
        return;  // "DLT" goes on once the window is shown
    }
    // "INS" and "UPD" stay open for entry. With the key given (a change) or
    // assigned by the database (an addition), the entry starts at the first
    // data field, whose focus validates the key and shows the row.
    if (Vn_mode == Mode::Update || KeyIsAssigned()) SetFocusTo(DataControls());
}

void RecordEntryScreen::OnShown() {
    if (Vn_mode != Mode::Delete) return;
    // The row is in view: examine it, ask, delete; the screen closes in
    // every case.
    RunHandler([this] {
        ProcessConfirm(Mode::Delete);
        CloseRequested = true;
    });
}

void RecordEntryScreen::OnUnload() {
    cursor_.reset();
    lineCursor_.reset();
    if (lineGrid_) lineGrid_->Close();
    try {
        Data().Idle();
    } catch (const DaoError&) {
    }
}

// Focus is what runs validation: reaching a field validates every field from next_to_vld up to it,
// so jumping ahead with the mouse still checks the fields in between. validating_ keeps the focus
// moves made by validation itself from starting another round.
void RecordEntryScreen::OnGotFocus(const std::string& control) {
    if (Vn_mode == Mode::Display) return;
    if (lineGrid_ && control == lineDef_.grid) {
        // Entering the lines writes the row first.
        if (validating_) return;
        validating_ = true;
        const bool entered = EnterLevel(2);
        validating_ = false;
        if (!entered) return;
        lineGrid_->EnsureCurrentCell();
        if (lineRow_ != lineGrid_->CurrentRow()) TakeLine(lineGrid_->CurrentRow());
        return;
    }
    if (control == "Btn_enter") {
        // The confirm button validates at once when something changed.
        if (changed_ && level_ == 1 && !validating_) {
            validating_ = true;
            ValidateFields(next_to_vld, FieldCount() + 1);
            validating_ = false;
        }
        return;
    }
    const int n = FieldOf(control);
    if (n == 0) return;
    if (validating_) {
        // Focus moved by a validation: it only marks where the user is.
        curr_fld = n;
        return;
    }
    validating_ = true;
    if (EnterLevel(1) && !CloseRequested) {
        curr_fld = n;
        ValidateFields(next_to_vld, n);
    }
    validating_ = false;
}

void RecordEntryScreen::OnLostFocus(const std::string& control) {
    // Leaving a field reads its control. Leaving the key field in display mode shows the first row
    // at or after the typed key, so a partial key browses.
    const int n = FieldOf(control);
    if (n == 0) return;
    ReadField(n);
    if (level_ == 1 && next_to_vld > n) next_to_vld = n;
    if (n != 1) return;
    Host().SetStatusText(2, "");
    if (Vn_mode == Mode::Display) {
        // Display: show the row found at or after the key.
        try {
            cursor_->Seek(">=", {vars_.front()});
            Data().Idle();
            if (!cursor_->NoMatch()) {
                ReadRecord();
                vars_ = record_;
                KeepComparison();
                ShowVariables();
            }
        } catch (const DaoError& e) {
            db_errors::HandleError(e);
        }
    }
}

bool RecordEntryScreen::OnClick(const std::string& control) {
    if (control == "Btn_delete") {
        if (lineGrid_ && level_ == 2)
            DeleteLine();
        else
            Confirm(Mode::Delete);
        return true;
    }
    if (control == "Btn_first" || control == "Btn_previous" || control == "Btn_next" ||
        control == "Btn_last") {
        Navigate(control);
        return true;
    }
    return false;
}

// --- Validation -------------------------------------------------------------------------

bool RecordEntryScreen::EnterLevel(int LvlNum) {
    // switching_ marks that the row is being written on the way into the lines, so ProcessConfirm
    // leaves the move into the grid to this method and a nested call cannot start it again.
    if (LvlNum == 2 && level_ != 2 && !switching_) {
        if (!lineGrid_) return false;
        // The row is validated and written before its first line.
        Vn_mode = initialMode_;
        level_ = 1;
        switching_ = true;
        const bool written = ValidateFields(next_to_vld, FieldCount() + 1) && !CloseRequested &&
                             ProcessConfirm(initialMode_);
        switching_ = false;
        if (!written) {
            // Back to the row's fields, unless a refusing rule already put
            // the focus on its own field.
            if (!CloseRequested && FieldOf(FocusedControl()) == 0) {
                std::vector<std::string> controls;
                for (const auto& f : fields_) controls.push_back(f.control);
                SetFocusTo(controls);
            }
            return false;
        }
        next_to_vld = 1;
        curr_fld = 0;
        level_ = 2;
        Vn_mode = lineMode_;
        if (HasControl("Btn_delete")) SetEnabled("Btn_delete", lineMode_ == Mode::Update);
    } else if (LvlNum == 1 && level_ == 2) {
        // Leaving the lines: the row was confirmed on the way in, and one
        // opening confirms one row.
        Vn_mode = initialMode_;
        next_to_vld = 1;
        level_ = 1;
        CloseAfterConfirm();
    } else {
        // Any other move only sets the level and the mode that goes with it.
        if (LvlNum == 1 && level_ != 1) Vn_mode = initialMode_;
        level_ = LvlNum;
        if (level_ == 2) Vn_mode = lineMode_;
    }
    Host().SetStatusText(1, form_helpers::ModeText(2, Vn_mode));
    return true;
}

void RecordEntryScreen::AfterStart() {
    next_to_vld = 1;
    if (KeyIsAssigned() && HasControl(fields_.front().control))
        SetLocked(fields_.front().control, true);
}

bool RecordEntryScreen::ValidateFields(int from, int upto) {
    // Stops at the first field whose rule fails or that closes the screen. upto is exclusive, so
    // FieldCount() + 1 validates through the last field, while from 3 up to 3 validates nothing.
    for (int f = std::max(from, 1); f < upto && f <= FieldCount(); ++f) {
        if (!ValidateField(f)) return false;
        if (CloseRequested) return false;
    }
    return true;
}

bool RecordEntryScreen::ValidateField(int ToValid) {
    if (ToValid < 1 || ToValid > FieldCount()) return true;
    return CheckField(ToValid);
}

// Any difference from the stored row marks the screen changed. A field after the key runs its rule
// and moves next_to_vld past itself; the key seeks the row and settles the mode.
bool RecordEntryScreen::CheckField(int field) {
    const size_t i = static_cast<size_t>(field - 1);
    if (!SameValue(vars_[i], record_[i])) changed_ = true;
    ShowField(field);
    if (field != 1) {
        // A row about to be deleted is not held to the entry rules.
        if (Vn_mode != Mode::Delete && !Rule(field)) {
            SetFocusTo({fields_[i].control});
            return false;
        }
        next_to_vld = field + 1;
        return true;
    }

    const Value typed = vars_.front();
    bool found = false;
    try {
        found = SeekKey();
    } catch (const DaoError& e) {
        db_errors::HandleError(e);
        return false;
    }
    KeepComparison();
    // An unknown key blanks the fields for a new row in insert mode; in any other mode the screen
    // closes with the not-found error.
    if (!found) {
        if (Vn_mode != Mode::Insert) {
            CloseRequested = true;
            db_errors::HandleError(kNotFound, "No se encontró el registro");
            return false;
        }
        // The mode the screen returns to after a write, and the one EntryCall hands back, becomes
        // insert.
        initialMode_ = Mode::Insert;
        rowShown_ = false;
        BlankDataFields();
        ShowVariables();
        LoadLines();
        Host().SetStatusText(1, form_helpers::ModeText(2, Vn_mode));
    } else if (Vn_mode == Mode::Insert) {
        vars_ = record_;
        ShowVariables();
        MsgBox("Ya existe el registro", MsgButtons::Ok, MsgIcon::Exclamation);
        CloseRequested = true;
        return false;
    } else {
        // A row comes into the fields when its key is new to the screen; the
        // same key again only renews the comparison copies, so what the user
        // typed is kept.
        if (!rowShown_ || !SameValue(shownKey_, typed)) {
            vars_ = record_;
            ShowVariables();
            LoadLines();
        }
        rowShown_ = true;
        shownKey_ = typed;
    }
    if (HasControl("Btn_delete")) SetEnabled("Btn_delete", false);
    // Field 2 is next, so the key is not checked again until it is edited.
    next_to_vld = 2;
    return true;
}

// --- Confirm, process, write ----------------------------------------------------------------

void RecordEntryScreen::Vn_Enter_exec() {
    if (lineGrid_ && level_ == 2) {
        ConfirmLine();
        return;
    }
    // In the mode the validation leaves: on a browsing screen the key typed
    // switches between insert and update.
    Confirm(std::nullopt);
}

// Reads the focused field, returns to level 1, then validates the remaining fields before
// processing in the given mode or the current one.
bool RecordEntryScreen::Confirm(std::optional<ScreenMode> mode) {
    if (Vn_mode == Mode::Display) return false;  // display: nothing to confirm
    ReadScreen();
    if (level_ != 1) EnterLevel(1);
    validating_ = true;
    const bool valid = ValidateFields(next_to_vld, FieldCount() + 1);
    validating_ = false;
    if (!valid || CloseRequested) return false;
    return ProcessConfirm(mode ? *mode : Vn_mode);
}

// A delete first checks each dependent table for rows with this key and asks for confirmation. An
// update or delete then seeks the row, takes the edit lock and refuses when the row differs from
// compare_. After the write, a screen with lines moves into its grid instead of closing.
bool RecordEntryScreen::ProcessConfirm(ScreenMode In_mode) {
    Vn_mode = In_mode;
    Host().SetStatusText(1, form_helpers::ModeText(2, Vn_mode));
    if (Vn_mode == Mode::Delete) {
        PrepareDelete();
        for (const DeleteCheck& check : DeleteChecks()) {
            bool used = false;
            try {
                auto rs = Data().OpenTable(check.table, check.index);
                rs->Seek("=", {vars_.front()});
                Data().Idle();
                used = !rs->NoMatch();
            } catch (const DaoError& e) {
                db_errors::HandleError(e);
                DeleteNotDone();
                return false;
            }
            if (used) {
                MsgBox("Eliminación no válida, hay información en \"" + check.label + "\"",
                       MsgButtons::Ok, MsgIcon::Exclamation);
                DeleteNotDone();
                return false;
            }
        }
        // A yes deletes: the box opens on "No", so a stray Enter keeps the row.
        if (Host().Message("Realmente desea eliminar estos datos?", MsgButtons::YesNoDefaultNo,
                           MsgIcon::Question, kAppTitle) != MsgAnswer::Yes) {
            DeleteNotDone();
            return false;
        }
    }

    if (Vn_mode != Mode::Insert) {
        bool found = false;
        try {
            found = SeekKey();
        } catch (const DaoError& e) {
            db_errors::HandleError(e);
            return false;
        }
        // On refusal focus returns to the data fields and validation restarts from the key, whose
        // check keeps a new comparison copy.
        if (!LockUnchanged(*cursor_, found, [this] { return SameAsCompare(); }, table_, [this] {
                SetFocusTo(DataControls());
                next_to_vld = 1;
            }))
            return false;
    }

    // Kept here because Vn_mode returns to initialMode_ right after the write.
    const Mode writtenMode = Vn_mode.Kind();
    const bool written = Vn_mode == Mode::Delete ? DeleteRecord() : WriteRecord();
    if (!written) return false;
    Vn_mode = initialMode_;
    if (lineGrid_ && Vn_mode != Mode::Delete) {
        // A two-level row goes on with its lines: the level switch that
        // wrote it enters them, a confirm at the row moves into the grid.
        Host().SetStatusText(2, "Done");
        changed_ = false;
        // During a level switch EnterLevel moves into the lines itself, so only a plain confirm
        // does it here.
        if (!switching_) {
            next_to_vld = 1;
            curr_fld = 0;
            level_ = 2;
            Vn_mode = lineMode_;
            Host().SetStatusText(1, form_helpers::ModeText(2, Vn_mode));
            SetFocusTo({lineDef_.grid});
            lineGrid_->EnsureCurrentCell();
            if (lineRow_ != lineGrid_->CurrentRow()) TakeLine(lineGrid_->CurrentRow());
        }
        return true;
    }
    if (!CloseRequested) AfterWrite(writtenMode);
    Host().SetStatusText(2, "Done");
    changed_ = false;
    return true;
}

void RecordEntryScreen::AfterWrite(Mode /*written*/) {
    if (Vn_mode == Mode::Insert || Vn_mode == Mode::Update || Vn_mode == Mode::Delete) CloseAfterConfirm();
}

// Writes in the current mode. An insert sets every field except an assigned key inside a
// transaction, then reads the new row back through its bookmark so the assigned key shows in field
// 1. An update needs the edit lock taken by LockUnchanged and never rewrites the key. Any database
// error cancels the pending edit, is reported, and sends focus to the data fields.
bool RecordEntryScreen::WriteRecord() {
    try {
        if (Vn_mode == Mode::Insert) {
            const bool assigned = KeyIsAssigned();
            cursor_->AddNew();
            Transaction tx(Data());
            for (size_t i = 0; i < fields_.size(); ++i) {
                if (i == 0 && assigned) continue;
                cursor_->Set(fields_[i].column, ValueToWrite(static_cast<int>(i + 1)));
            }
            cursor_->Update();
            tx.Commit();
            if (auto b = cursor_->LastModified()) {
                cursor_->SetBookmark(*b);
                ReadRecord();
                vars_.front() = record_.front();
                ShowField(1);
            }
        } else if (Vn_mode == Mode::Update) {
            if (cursor_->editMode() != Recordset::EditMode::Edit) return false;
            Transaction tx(Data());
            for (size_t i = 1; i < fields_.size(); ++i)
                cursor_->Set(fields_[i].column, ValueToWrite(static_cast<int>(i + 1)));
            // A failed update is reported like any other write error: the
            // row stays as it was and the screen says so.
            cursor_->Update();
            tx.Commit();
        } else if (Vn_mode == Mode::Delete) {
            if (cursor_->editMode() != Recordset::EditMode::None) cursor_->CancelUpdate();
            cursor_->Delete();
        } else {
            return false;
        }
        Data().Idle();
    } catch (const DaoError& e) {
        if (cursor_->editMode() != Recordset::EditMode::None) cursor_->CancelUpdate();
        db_errors::HandleError(e);
        SetFocusTo(DataControls());
        return false;
    }
    // A successful write clears the last error number.
    db_errors::LastErrorNumber() = 0;
    return true;
}

Value RecordEntryScreen::ValueToWrite(int field) const {
    const size_t i = static_cast<size_t>(field - 1);
    // A secret field goes through SecretToStore only when something new was typed; a blank or
    // unchanged value writes the stored one back.
    if (!IsSecretField(field)) return vars_[i];
    // Nothing typed: the stored value stays as it is.
    if (TrimTrailingBlanks(vars_[i].toText()).empty() || SameValue(vars_[i], record_[i])) return record_[i];
    return SecretToStore(field, TrimTrailingBlanks(vars_[i].toText()));
}

void RecordEntryScreen::ShowVariables() {
    for (int f = 1; f <= FieldCount(); ++f) ShowField(f);
}

// Locks the key and reloads the row, so the user sees what is about to be deleted.
void RecordEntryScreen::PrepareDelete() {
    Vn_mode = Mode::Delete;
    if (HasControl(fields_.front().control)) SetLocked(fields_.front().control, true);
    try {
        if (SeekKey()) {
            vars_ = record_;
            ShowVariables();
        }
    } catch (const DaoError& e) {
        db_errors::HandleError(e);
    }
}

bool RecordEntryScreen::DeleteRecord() {
    Vn_mode = Mode::Delete;
    return WriteRecord();
}

void RecordEntryScreen::BlankDataFields() {
    for (size_t i = 1; i < fields_.size(); ++i) vars_[i] = Normalized(static_cast<int>(i + 1), Value());
}

void RecordEntryScreen::KeepComparison() { compare_ = record_; }

void RecordEntryScreen::MoveToFirst() {
    if (!cursor_) return;
    try {
        cursor_->MoveFirst();
    } catch (const DaoError&) {
    }
    Data().Idle();
}

void RecordEntryScreen::CloseAfterConfirm() { CloseRequested = true; }

// An empty table switches the screen to insert with blank fields. Next past the end stays on the
// last row and previous before the start stays on the first; with no current row any button goes
// to the first row.
void RecordEntryScreen::Navigate(const std::string& button) {
    if (!cursor_) return;
    try {
        if (cursor_->RecordCount() == 0) {
            Vn_mode = Mode::Insert;
            initialMode_ = Mode::Insert;
            if (HasControl("Btn_delete")) SetEnabled("Btn_delete", false);
            BlankDataFields();
            ShowVariables();
            Host().SetStatusText(1, form_helpers::ModeText(2, Vn_mode));
            return;
        }
        if (button == "Btn_first" || !cursor_->HasCurrent()) {
            cursor_->MoveFirst();
        } else if (button == "Btn_last") {
            cursor_->MoveLast();
        } else if (button == "Btn_next") {
            cursor_->MoveNext();
            if (!cursor_->HasCurrent()) cursor_->MoveLast();
        } else {
            cursor_->MovePrevious();
            if (!cursor_->HasCurrent()) cursor_->MoveFirst();
        }
        Data().Idle();
        ReadRecord();
        ShowRecordBuffer();
    } catch (const DaoError& e) {
        db_errors::HandleError(e);
    }
}

// The row reached becomes both the shown and the compared row, so a confirm that follows can
// update it without reading it again.
void RecordEntryScreen::ShowRecordBuffer() {
    vars_ = record_;
    KeepComparison();
    shownKey_ = vars_.front();
    rowShown_ = true;
    ShowVariables();
    LoadLines();
}

// --- The lock-and-compare step -----------------------------------------------------------

namespace record_entry_detail {

// Takes the edit lock and checks the row with unchanged(). A row deleted or no longer current
// since the seek counts as changed. Any other lock error shows the reserved message and fails at
// once. A change cancels the edit, runs beforeMessage and reports that the table was modified.
bool LockUnchanged(Recordset& rs, bool found, const std::function<bool()>& unchanged,
                   const std::string& table, const std::function<void()>& beforeMessage) {
    if (found) {
        try {
            rs.Edit();
        } catch (const DaoError& e) {
            if (e.number() == daoerr::kRecordDeleted || e.number() == daoerr::kNoCurrentRecord) {
                found = false;
            } else {
                MsgBox("Registroreservado por otro", MsgButtons::Ok, MsgIcon::Exclamation);
                return false;
            }
        }
    }
    if (found && unchanged()) return true;
    if (rs.editMode() != Recordset::EditMode::None) rs.CancelUpdate();
    if (beforeMessage) beforeMessage();
    MsgBox(Upper(table) + " fue modificada.", MsgButtons::Ok, MsgIcon::Information);
    return false;
}

}  // namespace record_entry_detail

}  // namespace kodavi
