/*
 * Edits one row of a table, found by its first field (the key), and, when a line grid is set, the
 * child rows stored under that key. The screen keeps three parallel vectors indexed by field
 * number minus one: vars_ holds what the screen shows, record_ holds the row as last read, and
 * compare_ is a snapshot of record_ taken when the row was shown. Before writing, PR reads the row
 * again and compares it with compare_ to detect changes made elsewhere. Focus events drive
 * validation through SL, VL, VF and VA; Confirm and PR write through WR and DE. At the line level,
 * TakeLine, ConfirmLine and ProcessLine do the same for the current grid row, and the parent row
 * must be written before any of its lines.
 */
#include "runtime/record_entry.h"

#include <QString>
#include <algorithm>

#include "runtime/error_translation.h"
#include "runtime/msgbox.h"
#include "runtime/program_state.h"
#include "runtime/screen_host.h"
#include "runtime/vn_axfun.h"
#include "runtime/vn_stdfu_mod.h"
#include "runtime/vndcjet.h"
#include "runtime/vndtfun_mod.h"

namespace kodavi {

namespace {

// Picture used to read and show date fields whose control has no picture of its own.
constexpr const char* kDatePicture = "dd/mm/yyyy";
// Error number passed to HandleError when a change or deletion finds no row for the typed key.
constexpr int kNotFound = 1051;

// Strips trailing spaces only, not tabs; an all-blank text gives an empty string, so "AB  " and
// "AB" compare equal.
std::string RTrim(const std::string& s) {
    size_t end = s.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

// Goes through QString so that letters outside ASCII are upper-cased too; used for the table name
// in the "fue modificada" message.
std::string Upper(const std::string& s) {
    return QString::fromStdString(s).toUpper().toStdString();
}

// Values compared as the change checks compare them: texts without their
// trailing blanks.
bool SameValue(const Value& a, const Value& b) {
    // If either side is text, both are turned into text and trimmed; otherwise Value's own
    // equality decides.
    if (a.kind() == Value::Kind::Text || b.kind() == Value::Kind::Text)
        return RTrim(a.toText()) == RTrim(b.toText());
    return a == b;
}

// Keys compared whatever numeric type holds them.
bool SameKeyValue(const Value& a, const Value& b) {
    using K = Value::Kind;
    // The checks run from text to date to double, and money is the fallback, so an integer key 12
    // and a currency key 12 are both read as money and compare equal.
    if (a.kind() == K::Text || b.kind() == K::Text) return RTrim(a.toText()) == RTrim(b.toText());
    if (a.kind() == K::Date || b.kind() == K::Date) return a.toDate() == b.toDate();
    if (a.kind() == K::Double || b.kind() == K::Double) return a.toDouble() == b.toDouble();
    return a.toMoney() == b.toMoney();
}

// A value as a column of the given type holds it.
Value AsType(FieldType type, const Value& v) {
    // The same conversion as Normalized, but chosen by a grid column's type instead of a field's;
    // AutoNumber and every other integer-like type fall to the default.
    switch (type) {
        case FieldType::Text: return Value(v.toText());
        case FieldType::Currency: return Value(v.toMoney());
        case FieldType::Double: return Value(v.toDouble());
        case FieldType::Date: return Value(v.toDate());
        default: return Value(static_cast<int64_t>(v.toInt()));
    }
}

// The lines of one row, read along the lines' index from the row's key on.
class LinesSource : public GridRowSource {
public:
    // Holds the recordset and the definition by reference: both must outlive the source, and
    // LoadLines keeps it only for the length of one Load.
    LinesSource(Recordset& rs, Value key, const LineGridDef& def) : rs_(rs), key_(std::move(key)), def_(def) {}
    // Seeks with the parent key alone, so the lines' index must lead with the parent field for
    // this to land on the first line.
    void First() override { rs_.Seek(">=", {key_}); }
    bool AtEnd() override {
        // The lines end where the cursor runs off the table or reaches a row of another parent.
        return !rs_.HasCurrent() || !SameKeyValue(rs_.Get(def_.parentField), key_);
    }
    void Next() override { rs_.MoveNext(); }
    // Column i of the grid is fields[i] of the definition; a read never fails.
    bool Read(std::vector<Value>& row) override {
        row.resize(def_.fields.size());
        for (size_t i = 0; i < def_.fields.size(); ++i) row[i] = rs_.Get(def_.fields[i]);
        return true;
    }

private:
    Recordset& rs_;
    Value key_;
    const LineGridDef& def_;
};

// The kinds LockAll locks in display mode; buttons and grids are not listed, so they stay usable.
bool Lockable(ControlKind kind) {
    return kind == ControlKind::TextBox || kind == ControlKind::ComboBox ||
           kind == ControlKind::CheckBox || kind == ControlKind::ListBox;
}

}  // namespace

// Field n lives at index n-1 of each vector, and field 1 is the key.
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

// Field numbers start at 1; at() throws std::out_of_range for 0 or for a number past the last
// field.
const Value& RecordEntryScreen::Var(int field) const { return vars_.at(static_cast<size_t>(field - 1)); }

const Value& RecordEntryScreen::RecordValue(int field) const {
    return record_.at(static_cast<size_t>(field - 1));
}

// The value is converted to the column's type before it is stored, then shown at once.
void RecordEntryScreen::SetVar(int field, const Value& value) {
    vars_.at(static_cast<size_t>(field - 1)) = Normalized(field, value);
    ShowField(field);
}

// Returns 0 for a control that is not a field; callers use this to ignore such controls.
int RecordEntryScreen::FieldOf(const std::string& control) const {
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].control == control) return static_cast<int>(i + 1);
    return 0;
}

// Starts at index 1, so the key's control is left out; the result is used as the focus target for
// the first data field.
std::vector<std::string> RecordEntryScreen::DataControls() const {
    std::vector<std::string> out;
    for (size_t i = 1; i < fields_.size(); ++i) out.push_back(fields_[i].control);
    return out;
}

// The database assigns the key when the first field's column is AutoNumber. Returns false until
// Start has loaded def_.
bool RecordEntryScreen::KeyIsAssigned() const {
    if (!def_ || fields_.empty()) return false;
    const FieldDef* f = def_->field(fields_.front().column);
    return f && f->type == FieldType::AutoNumber;
}

// Before def_ is loaded, or when the column is unknown to the table, the value passes through
// unchanged.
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
    // A combo field gives the combo's value, and a check box gives 1 or 0; any other control's
    // text is parsed by the column's type.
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
        case FieldType::Text: return Value(RTrim(text));
        case FieldType::Date: {
            // The error flag is not looked at; whatever CharToDate returns is kept.
            std::string picture = def && !def->picture.empty() ? def->picture : kDatePicture;
            bool error = false;
            return Value(vn_stdfu_mod::CharToDate(text, picture, error));
        }
        case FieldType::Currency:
            // When the control declares digits, parsing is bounded by digits and decimals;
            // otherwise unparsable text becomes a default Money.
            return Value(digits > 0 ? VN_AXFUN::ValCurrency(text, digits, decimals)
                                    : Money::parse(text).value_or(Money()));
        case FieldType::Double:
            return Value(digits > 0 ? VN_AXFUN::ValDouble(text, digits, decimals)
                                    : Money::parse(text).value_or(Money()).toDouble());
        // Integer-like columns without digits are parsed as money and then converted with
        // Value::toInt.
        default:
            return Value(static_cast<int64_t>(
                digits > 0 ? VN_AXFUN::ValLong(text, digits, decimals)
                           : Value(Money::parse(text).value_or(Money())).toInt()));
    }
}

void RecordEntryScreen::ReadField(int field) {
    // Only the screen value changes. record_ and compare_ stay as they were, so VA can still tell
    // whether the field changed.
    vars_[static_cast<size_t>(field - 1)] = FromControl(field);
}

void RecordEntryScreen::ShowField(int field) {
    const EntryField& ef = fields_[static_cast<size_t>(field - 1)];
    const Value& v = vars_[static_cast<size_t>(field - 1)];
    // A combo shows its value by SetIdx and returns before the control check below.
    if (ef.combo) {
        ef.combo->SetIdx(v);
        return;
    }
    // A field with no control on the view is not shown.
    if (!HasControl(ef.control)) return;
    const ControlDef* def = View().Find(ef.control);
    if (def && def->kind == ControlKind::CheckBox) {
        SetChecked(ef.control, v.toInt() != 0);
        return;
    }
    const std::string picture = def ? def->picture : std::string();
    std::string text;
    // Formats by the value's kind: a double with no picture shows up to ten decimals, and a null
    // value shows as empty text.
    switch (v.kind()) {
        case Value::Kind::Text: text = v.toText(); break;
        case Value::Kind::Date:
            text = vndtfun_mod::FormatDate(v.toDate(), picture.empty() ? kDatePicture : picture);
            break;
        case Value::Kind::Currency:
            text = picture.empty() ? v.toMoney().toString() : vn_stdfu_mod::FormatNumber(v.toMoney(), picture);
            break;
        case Value::Kind::Double:
            text = vn_stdfu_mod::FormatNumber(v.toDouble(), picture.empty() ? "0.##########" : picture);
            break;
        case Value::Kind::Integer:
            text = picture.empty() ? std::to_string(v.toInt())
                                   : vn_stdfu_mod::FormatNumber(static_cast<double>(v.toInt()), picture);
            break;
        case Value::Kind::Null: break;
    }
    SetText(ef.control, text);
}

void RecordEntryScreen::ReadScreen() {
    // Only the focused field is read here, because the other fields were read as they lost focus.
    const std::string focused = FocusedControl();
    const int n = FieldOf(focused);
    if (n == 0) return;
    StoreTyped(focused);
    ReadField(n);
    // At the row level, moving next_to_vld back makes a re-read earlier field be validated again
    // before the row is written.
    if (level_ == 1 && next_to_vld > n) next_to_vld = n;
}

void RecordEntryScreen::LockAll() {
    for (const auto& def : View().controls)
        if (Lockable(def.kind)) SetLocked(def.name, true);
}

// --- Reading the row ----------------------------------------------------------------

void RecordEntryScreen::ReadRecord() {
    // Read values are converted the same way as screen values, so SameValue compares like with
    // like.
    for (size_t i = 0; i < fields_.size(); ++i)
        record_[i] = Normalized(static_cast<int>(i + 1), cursor_->Get(fields_[i].column));
}

bool RecordEntryScreen::SeekKey() {
    // On no match, record_ is filled with blank typed values, so a later SameAsCompare still has
    // something to compare with.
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

// record_ has just been read again, and compare_ is the snapshot from when the row was shown; any
// difference means the stored row changed since then.
bool RecordEntryScreen::SameAsCompare() const {
    for (size_t i = 0; i < fields_.size(); ++i)
        if (!SameValue(record_[i], compare_[i])) return false;
    return true;
}

// --- The envelope's steps ---------------------------------------------------------------

int16_t RecordEntryScreen::EntryCall(Value& key, std::string& mode) {
    // The first callback stores the caller's key and mode for Start; the second hands back the
    // key, possibly assigned by the database on an addition, and the mode the screen was opened
    // in.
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

void RecordEntryScreen::vn_Init_all() {
    // Resets every piece of state, and the lines go back to a blank line in INS mode.
    for (auto* v : {&vars_, &record_, &compare_}) v->assign(fields_.size(), Value());
    keyIn_ = Value();
    modeIn_.clear();
    initialMode_.clear();
    shownKey_ = Value();
    rowShown_ = false;
    next_to_vld = 1;
    curr_fld = 0;
    level_ = 0;
    changed_ = false;
    validating_ = false;
    cursor_.reset();
    lineCursor_.reset();
    lineMode_ = "INS";
    lineVars_ = BlankLine();
    lineKept_ = lineVars_;
    lineRow_ = -1;
    lineChanged_ = false;
    intent_ = VN_GRIDS::kNone;
    switching_ = false;
}

void RecordEntryScreen::Start() {
    curr_fld = 0;
    level_ = 0;
    changed_ = false;
    CloseRequested = false;
    initialMode_ = modeIn_;
    Vn_mode = modeIn_;
    // The delete button starts enabled only when the screen is opened to delete.
    if (HasControl("Btn_delete")) SetEnabled("Btn_delete", Vn_mode == "DLT");
    try {
        // Failing to open any table reports the error and closes the screen before anything is
        // shown.
        def_ = Data().tableDef(table_);
        cursor_ = Data().OpenTable(table_);
        if (lineGrid_) {
            lineCursor_ = Data().OpenTable(lineDef_.table, lineDef_.index);
            lineGrid_->Create();
            lineGrid_->SetAllowAddNew(Vn_mode == "INS" || Vn_mode == "UPD");
            for (int c = 0; c < lineGrid_->ColumnCount(); ++c)
                lineGrid_->SetColumnLocked(c, lineLocks_[static_cast<size_t>(c)] || Vn_mode == "DSP");
        }
    } catch (const DaoError& e) {
        VN_LOCFU_MOD::HandleError(e);
        CloseRequested = true;
        return;
    }
    for (size_t i = 0; i < fields_.size(); ++i) {
        const int n = static_cast<int>(i + 1);
        // The key comes from the caller and the other fields start blank; compare_ starts as a
        // blank row.
        vars_[i] = Normalized(n, i == 0 ? keyIn_ : Value());
        record_[i] = Normalized(n, Value());
        compare_[i] = record_[i];
    }
    BL();
    SL(1);
    next_to_vld = 1;
    ShowField(1);
    SA();
    UP();
    // Any of the steps above may have asked the screen to close.
    if (CloseRequested) return;

    // Display and deletion need an existing row. It is shown and its lines are loaded, and display
    // mode locks every lockable control.
    if (Vn_mode == "DSP" || Vn_mode == "DLT") {
        bool found = false;
        try {
            found = SeekKey();
        } catch (const DaoError& e) {
            VN_LOCFU_MOD::HandleError(e);
            CloseRequested = true;
            return;
        }
        ZM();
        if (!found) {
            MsgBox("No se encontró el registro", MsgButtons::Ok, MsgIcon::Exclamation);
            CloseRequested = true;
            return;
        }
        // ZM ran first, so compare_ already holds the stored row.
        vars_ = record_;
        shownKey_ = vars_.front();
        rowShown_ = true;
        DS();
        LoadLines();
        if (Vn_mode == "DSP") LockAll();
        return;  // "DLT" goes on once the window is shown
    }
    // "INS" and "UPD" stay open for entry. With the key given (a change) or
    // assigned by the database (an addition), the entry starts at the first
    // data field, whose focus validates the key and shows the row.
    if (Vn_mode == "UPD" || KeyIsAssigned()) SetFocusTo(DataControls());
}

void RecordEntryScreen::OnShown() {
    if (Vn_mode != "DLT") return;
    // The row is in view: examine it, ask, delete; the screen closes in
    // every case.
    RunHandler([this] {
        // PR("DLT") runs the dependency checks and the question before deleting.
        PR("DLT");
        CloseRequested = true;
    });
}

void RecordEntryScreen::OnUnload() {
    // The cursors are released before Idle; an error from Idle while unloading is ignored.
    cursor_.reset();
    lineCursor_.reset();
    if (lineGrid_) lineGrid_->Close();
    try {
        Data().Idle();
    } catch (const DaoError&) {
    }
}

void RecordEntryScreen::OnGotFocus(const std::string& control) {
    if (Vn_mode == "DSP") return;
    if (lineGrid_ && control == lineDef_.grid) {
        // Entering the lines writes the row first.
        if (validating_) return;
        // SL(2) validates and writes the row, which may move the focus. validating_ keeps the
        // focus events that causes from starting another validation.
        validating_ = true;
        const bool entered = SL(2);
        validating_ = false;
        if (!entered) return;
        lineGrid_->EnsureCurrentCell();
        // Takes the grid's current line unless it is already the one being edited.
        if (lineRow_ != lineGrid_->CurrentRow()) TakeLine(lineGrid_->CurrentRow());
        return;
    }
    if (control == "Btn_enter") {
        // The confirm button validates at once when something changed.
        if (changed_ && level_ == 1 && !validating_) {
            validating_ = true;
            VL(next_to_vld, FieldCount() + 1);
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
    // Entering a field validates the fields from next_to_vld up to, but not including, this one.
    // With next_to_vld 2 and focus on field 5, fields 2, 3 and 4 are checked. If field 3 is
    // refused, its focus event only sets curr_fld to 3.
    validating_ = true;
    if (SL(1) && !CloseRequested) {
        curr_fld = n;
        VL(next_to_vld, n);
    }
    validating_ = false;
}

void RecordEntryScreen::OnLostFocus(const std::string& control) {
    const int n = FieldOf(control);
    if (n == 0) return;
    // Leaving a field stores its value. Only the key continues past this point.
    ReadField(n);
    if (level_ == 1 && next_to_vld > n) next_to_vld = n;
    if (n != 1) return;
    Host().SetStatusText(2, "");
    // In display mode, leaving the key browses to the first row at or after the typed key; when
    // none is found, the screen keeps what it shows.
    if (Vn_mode == "DSP") {
        // Display: show the row found at or after the key.
        try {
            cursor_->Seek(">=", {vars_.front()});
            Data().Idle();
            if (!cursor_->NoMatch()) {
                ReadRecord();
                vars_ = record_;
                ZM();
                DS();
            }
        } catch (const DaoError& e) {
            VN_LOCFU_MOD::HandleError(e);
        }
    }
}

bool RecordEntryScreen::OnClick(const std::string& control) {
    if (control == "Btn_delete") {
        // At the line level the delete button deletes the current line; otherwise it confirms
        // deleting the whole row.
        if (lineGrid_ && level_ == 2)
            DeleteLine();
        else
            Confirm("DLT");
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

bool RecordEntryScreen::SL(int LvlNum) {
    // Entering the lines from the row: the rest of the fields are validated and the row is written
    // with PR in the opening mode. While switching_ is set, a nested SL(2) only changes the level.
    if (LvlNum == 2 && level_ != 2 && !switching_) {
        if (!lineGrid_) return false;
        // The row is validated and written before its first line.
        Vn_mode = initialMode_;
        level_ = 1;
        switching_ = true;
        // The order matters: PR runs only after every field passed and no close was requested.
        const bool written = VL(next_to_vld, FieldCount() + 1) && !CloseRequested && PR(initialMode_);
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
        // At the lines, delete is enabled only when the current line already exists.
        if (HasControl("Btn_delete")) SetEnabled("Btn_delete", lineMode_ == "UPD");
    } else if (LvlNum == 1 && level_ == 2) {
        // Leaving the lines: the row was confirmed on the way in, and one
        // opening confirms one row.
        Vn_mode = initialMode_;
        next_to_vld = 1;
        level_ = 1;
        // PE asks the screen to close, so leaving the lines ends the screen.
        PE();
    } else {
        // Every other case only sets the level and its mode, and always succeeds.
        if (LvlNum == 1 && level_ != 1) Vn_mode = initialMode_;
        level_ = LvlNum;
        if (level_ == 2) Vn_mode = lineMode_;
    }
    Host().SetStatusText(1, VN_AXFUN::ModeText(2, Vn_mode));
    return true;
}

void RecordEntryScreen::SA() {
    // Validation restarts at the key. A key the database assigns cannot be typed.
    next_to_vld = 1;
    if (KeyIsAssigned() && HasControl(fields_.front().control))
        SetLocked(fields_.front().control, true);
}

bool RecordEntryScreen::VL(int from, int upto) {
    // Validates fields in [from, upto), clamped to the real fields, and stops at the first refusal
    // or close request. VL(3, 3) checks nothing and returns true.
    for (int f = std::max(from, 1); f < upto && f <= FieldCount(); ++f) {
        if (!VF(f)) return false;
        if (CloseRequested) return false;
    }
    return true;
}

bool RecordEntryScreen::VF(int ToValid) {
    // A field number out of range counts as valid, so callers can pass FieldCount()+1 as the end.
    if (ToValid < 1 || ToValid > FieldCount()) return true;
    return VA(ToValid);
}

bool RecordEntryScreen::VA(int field) {
    const size_t i = static_cast<size_t>(field - 1);
    // changed_ is set here by comparing with the stored row, not with the value shown before.
    if (!SameValue(vars_[i], record_[i])) changed_ = true;
    ShowField(field);
    if (field != 1) {
        // A row about to be deleted is not held to the entry rules.
        if (Vn_mode != "DLT" && !Rule(field)) {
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
        VN_LOCFU_MOD::HandleError(e);
        return false;
    }
    // The snapshot is taken right after the seek, found or not, and is what PR compares against
    // later.
    ZM();
    if (!found) {
        // Only INS may go on with a key that is not in the table; any other mode closes the
        // screen.
        if (Vn_mode != "INS") {
            CloseRequested = true;
            VN_LOCFU_MOD::HandleError(kNotFound, "No se encontró el registro");
            return false;
        }
        // The screen now adds a row. Its fields are blanked and its lines, if any, are reloaded
        // for the new key.
        initialMode_ = "INS";
        rowShown_ = false;
        BL();
        DS();
        LoadLines();
        Host().SetStatusText(1, VN_AXFUN::ModeText(2, Vn_mode));
    } else if (Vn_mode == "INS") {
        vars_ = record_;
        DS();
        MsgBox("Ya existe el registro", MsgButtons::Ok, MsgIcon::Exclamation);
        CloseRequested = true;
        return false;
    } else {
        // A row comes into the fields when its key is new to the screen; the
        // same key again only renews the comparison copies, so what the user
        // typed is kept.
        if (!rowShown_ || !SameValue(shownKey_, typed)) {
            vars_ = record_;
            DS();
            LoadLines();
        }
        rowShown_ = true;
        shownKey_ = typed;
    }
    // Once the key is validated the delete button is disabled, and validation goes on at field 2.
    if (HasControl("Btn_delete")) SetEnabled("Btn_delete", false);
    next_to_vld = 2;
    return true;
}

// --- Confirm, process, write ----------------------------------------------------------------

void RecordEntryScreen::Vn_Enter_exec() {
    // Enter at the lines confirms the current line; otherwise it confirms the row in the current
    // mode.
    if (lineGrid_ && level_ == 2) {
        ConfirmLine();
        return;
    }
    Confirm(Vn_mode);
}

bool RecordEntryScreen::Confirm(const std::string& mode) {
    // Display has nothing to confirm. Going back to level 1 from the lines closes the screen
    // through PE.
    if (Vn_mode == "DSP") return false;  // display: nothing to confirm
    ReadScreen();
    if (level_ != 1) SL(1);
    validating_ = true;
    const bool valid = VL(next_to_vld, FieldCount() + 1);
    validating_ = false;
    if (!valid || CloseRequested) return false;
    return PR(mode);
}

bool RecordEntryScreen::PR(const std::string& In_mode) {
    Vn_mode = In_mode;
    Host().SetStatusText(1, VN_AXFUN::ModeText(2, Vn_mode));
    // A deletion first shows the stored row, then refuses while any dependent table has a row for
    // this key, then asks the user. Each refusal closes the screen.
    if (Vn_mode == "DLT") {
        DC();
        for (const DeleteCheck& check : DeleteChecks()) {
            bool used = false;
            try {
                auto rs = Data().OpenTable(check.table, check.index);
                rs->Seek("=", {vars_.front()});
                Data().Idle();
                used = !rs->NoMatch();
            } catch (const DaoError& e) {
                VN_LOCFU_MOD::HandleError(e);
                CloseRequested = true;
                return false;
            }
            if (used) {
                MsgBox("Eliminación no válida, hay información en \"" + check.label + "\"",
                       MsgButtons::Ok, MsgIcon::Exclamation);
                CloseRequested = true;
                return false;
            }
        }
        if (!Host().AskYesNo("Realmente desea eliminar estos datos?")) {
            CloseRequested = true;
            return false;
        }
    }

    // A change or deletion reads the row again and locks it with Edit before comparing it with the
    // snapshot.
    if (Vn_mode != "INS") {
        bool found = false;
        try {
            found = SeekKey();
        } catch (const DaoError& e) {
            VN_LOCFU_MOD::HandleError(e);
            return false;
        }
        if (found) {
            // Record-entry screens do not wait for a lock: one try, and the
            // data layer's own wait is bounded.
            try {
                cursor_->Edit();
            } catch (const DaoError& e) {
                // A row deleted or lost since the seek counts as not found; any other Edit error
                // is reported as a lock held elsewhere, and PR stops.
                if (e.number() == daoerr::kRecordDeleted || e.number() == daoerr::kNoCurrentRecord) {
                    found = false;
                } else {
                    MsgBox("Registroreservado por otro", MsgButtons::Ok, MsgIcon::Exclamation);
                    return false;
                }
            }
        }
        // A missing or changed row cancels the edit and sends the user back to the first data
        // field, with validation starting again at the key.
        if (!found || !SameAsCompare()) {
            if (cursor_->editMode() != Recordset::EditMode::None) cursor_->CancelUpdate();
            SetFocusTo(DataControls());
            next_to_vld = 1;
            MsgBox(Upper(table_) + " fue modificada.", MsgButtons::Ok, MsgIcon::Information);
            return false;
        }
    }

    const bool written = Vn_mode == "DLT" ? DE() : WR();
    if (!written) return false;
    // The mode returns to the opening mode, and the check below uses that mode.
    Vn_mode = initialMode_;
    if (lineGrid_ && Vn_mode != "DLT") {
        // A two-level row goes on with its lines: the level switch that
        // wrote it enters them, a confirm at the row moves into the grid.
        Host().SetStatusText(2, "Done");
        changed_ = false;
        // When PR runs inside SL(2), SL itself moves into the lines; a direct confirm does it
        // here.
        if (!switching_) {
            next_to_vld = 1;
            curr_fld = 0;
            level_ = 2;
            Vn_mode = lineMode_;
            Host().SetStatusText(1, VN_AXFUN::ModeText(2, Vn_mode));
            SetFocusTo({lineDef_.grid});
            lineGrid_->EnsureCurrentCell();
            if (lineRow_ != lineGrid_->CurrentRow()) TakeLine(lineGrid_->CurrentRow());
        }
        return true;
    }
    // In these modes a successful write closes the screen through PE.
    if (!CloseRequested && (Vn_mode == "INS" || Vn_mode == "UPD" || Vn_mode == "DLT")) PE();
    Host().SetStatusText(2, "Done");
    changed_ = false;
    return true;
}

bool RecordEntryScreen::WR() {
    try {
        // The key field is skipped when the database assigns it. After commit, the row is read
        // again through its bookmark so the assigned key reaches the screen and the caller.
        if (Vn_mode == "INS") {
            const bool assigned = KeyIsAssigned();
            cursor_->AddNew();
            Transaction tx(Data());
            for (size_t i = 0; i < fields_.size(); ++i) {
                if (i == 0 && assigned) continue;
                cursor_->Set(fields_[i].column, vars_[i]);
            }
            cursor_->Update();
            tx.Commit();
            if (auto b = cursor_->LastModified()) {
                cursor_->SetBookmark(*b);
                ReadRecord();
                vars_.front() = record_.front();
                ShowField(1);
            }
        } else if (Vn_mode == "UPD") {
            // UPD relies on the Edit that PR made; without it nothing is written. The key field is
            // never rewritten.
            if (cursor_->editMode() != Recordset::EditMode::Edit) return false;
            Transaction tx(Data());
            for (size_t i = 1; i < fields_.size(); ++i) cursor_->Set(fields_[i].column, vars_[i]);
            // A failed update is reported like any other write error: the
            // row stays as it was and the screen says so.
            cursor_->Update();
            tx.Commit();
        } else if (Vn_mode == "DLT") {
            // A pending edit from PR is cancelled before the row is deleted.
            if (cursor_->editMode() != Recordset::EditMode::None) cursor_->CancelUpdate();
            cursor_->Delete();
        } else {
            return false;
        }
        Data().Idle();
    } catch (const DaoError& e) {
        // Any failure cancels a pending edit, reports the error and returns the focus to the first
        // data field.
        if (cursor_->editMode() != Recordset::EditMode::None) cursor_->CancelUpdate();
        VN_LOCFU_MOD::HandleError(e);
        SetFocusTo(DataControls());
        return false;
    }
    // A successful write clears the recorded error number.
    VN_LOCFU_MOD::LastErrorNumber() = 0;
    return true;
}

void RecordEntryScreen::DS() {
    for (int f = 1; f <= FieldCount(); ++f) ShowField(f);
}

void RecordEntryScreen::DC() {
    // The key is locked, and the row is read again so the screen shows what is about to be
    // deleted; a read error is reported, but PR goes on.
    Vn_mode = "DLT";
    if (HasControl(fields_.front().control)) SetLocked(fields_.front().control, true);
    try {
        if (SeekKey()) {
            vars_ = record_;
            DS();
        }
    } catch (const DaoError& e) {
        VN_LOCFU_MOD::HandleError(e);
    }
}

bool RecordEntryScreen::DE() {
    Vn_mode = "DLT";
    return WR();
}

void RecordEntryScreen::BL() {
    // Blanks every field except the key, typed for its column.
    for (size_t i = 1; i < fields_.size(); ++i) vars_[i] = Normalized(static_cast<int>(i + 1), Value());
}

void RecordEntryScreen::ZM() { compare_ = record_; }

void RecordEntryScreen::UK() {
    if (!cursor_) return;
    try {
        // A failure to move is ignored.
        cursor_->MoveFirst();
    } catch (const DaoError&) {
    }
    Data().Idle();
}

void RecordEntryScreen::PE() { CloseRequested = true; }

void RecordEntryScreen::Navigate(const std::string& button) {
    if (!cursor_) return;
    try {
        // An empty table switches the screen to adding a row.
        if (cursor_->RecordCount() == 0) {
            Vn_mode = "INS";
            initialMode_ = "INS";
            if (HasControl("Btn_delete")) SetEnabled("Btn_delete", false);
            BL();
            DS();
            Host().SetStatusText(1, VN_AXFUN::ModeText(2, Vn_mode));
            return;
        }
        // Next past the last row stays on the last, previous before the first stays on the first,
        // and a cursor without a current row goes to the first.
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
        vars_ = record_;
        ZM();
        // Recording the shown key stops VA from loading this row again over what the user types.
        shownKey_ = vars_.front();
        rowShown_ = true;
        DS();
        LoadLines();
    } catch (const DaoError& e) {
        VN_LOCFU_MOD::HandleError(e);
    }
}

// --- The line level of a two-level screen ------------------------------------------------

void RecordEntryScreen::SetLineGrid(SubfileGrid& grid, LineGridDef def) {
    // Start opens the line table only when this was called before it.
    lineGrid_ = &grid;
    lineDef_ = std::move(def);
    // A line's key cells take input on the new-row line only, in the view too.
    for (int c = 0; c < lineDef_.keyColumns; ++c) grid.SetColumnNewRowOnly(c, true);
    // The designed locks are kept so LockKeyColumns can combine them with mode and key locks.
    lineLocks_.clear();
    for (const auto& c : grid.Columns()) lineLocks_.push_back(c.locked);
    AddGrid(lineDef_.grid, grid);
    lineVars_ = BlankLine();
    lineKept_ = lineVars_;
}

std::vector<Value> RecordEntryScreen::BlankLine() const {
    std::vector<Value> line;
    if (!lineGrid_) return line;
    for (const auto& c : lineGrid_->Columns()) line.push_back(AsType(c.type, Value()));
    return line;
}

void RecordEntryScreen::LockKeyColumns() {
    if (!lineGrid_) return;
    const bool newLine = lineGrid_->IsNewRowLine(lineRow_);
    for (int c = 0; c < lineGrid_->ColumnCount(); ++c) {
        // A column is locked if it was designed locked or if either the current or the opening
        // mode is display.
        bool locked = lineLocks_[static_cast<size_t>(c)] || Vn_mode == "DSP" || initialMode_ == "DSP";
        // A line's key is typed on the new-row line only.
        if (c < lineDef_.keyColumns && !newLine) locked = true;
        lineGrid_->SetColumnLocked(c, locked);
    }
}

void RecordEntryScreen::TakeLine(int row) {
    if (!lineGrid_) return;
    lineRow_ = row;
    // A row inside the grid is an existing line and is updated; any other row, such as the new-row
    // line or -1, is a blank line to add.
    if (row >= 0 && row < lineGrid_->RowCount()) {
        lineVars_ = lineGrid_->RowValues(row);
        lineMode_ = "UPD";
    } else {
        lineVars_ = BlankLine();
        lineMode_ = "INS";
        if (lineGrid_->AllowAddNew()) lineGrid_->SetNewRowValues({});
    }
    // lineKept_ is what a dropped edit returns to and what ProcessLine compares the stored line
    // against.
    lineKept_ = lineVars_;
    lineChanged_ = false;
    LockKeyColumns();
    if (level_ == 2) {
        Vn_mode = lineMode_;
        Host().SetStatusText(1, VN_AXFUN::ModeText(2, Vn_mode));
        // At the lines Btn_delete deletes the current line, when it exists.
        if (HasControl("Btn_delete"))
            SetEnabled("Btn_delete", lineMode_ == "UPD" && initialMode_ != "DSP");
    }
}

void RecordEntryScreen::LoadLines() {
    if (!lineGrid_ || !lineGrid_->IsOpen() || !lineCursor_) return;
    // The source lives on this stack frame and is unhooked as soon as Load returns.
    LinesSource source(*lineCursor_, vars_.front(), lineDef_);
    lineGrid_->SetSource(&source);
    lineGrid_->Load(SubfileGrid::kFullReload, SubfileGrid::kLoadAllLine);
    lineGrid_->SetSource(nullptr);
    try {
        Data().Idle();
    } catch (const DaoError&) {
    }
    // Row 0 becomes current when there are lines or new ones may be added; otherwise no row is
    // current (-1).
    lineGrid_->MoveTo(lineGrid_->RowCount() > 0 || lineGrid_->AllowAddNew() ? 0 : -1, 0);
    TakeLine(lineGrid_->CurrentRow());
}

bool RecordEntryScreen::SeekLine(const std::vector<Value>& line, std::vector<Value>& stored) {
    // The full line key is the parent key followed by the line's key columns in grid order.
    std::vector<Value> key{vars_.front()};
    for (int c = 0; c < lineDef_.keyColumns && c < static_cast<int>(line.size()); ++c)
        key.push_back(line[static_cast<size_t>(c)]);
    lineCursor_->Seek("=", key);
    Data().Idle();
    if (lineCursor_->NoMatch()) return false;
    stored.clear();
    const auto& cols = lineGrid_->Columns();
    // Each stored field is typed as its grid column, so it compares equal to the values the grid
    // holds.
    for (size_t c = 0; c < lineDef_.fields.size(); ++c)
        stored.push_back(AsType(cols[c].type, lineCursor_->Get(lineDef_.fields[c])));
    return true;
}

bool RecordEntryScreen::OnGridMove(const std::string& grid, int /*fromRow*/, int toRow) {
    if (!lineGrid_ || grid != lineDef_.grid) return true;
    // The intent is set by a press or a tab and used for a single move only.
    const int intent = intent_;
    intent_ = VN_GRIDS::kNone;
    if (level_ == 2 && lineChanged_) {
        // Moving back or up drops the line's typing instead of validating it.
        if (intent == VN_GRIDS::kBackward || intent == VN_GRIDS::kUp) {
            // Moving back over the lines validates nothing: what was typed
            // on the line left is dropped.
            lineVars_ = lineKept_;
            if (lineGrid_->IsNewRowLine(lineRow_))
                lineGrid_->SetNewRowValues({});
            else
                lineGrid_->WriteRow(lineRow_, lineVars_);
        } else if (!ConfirmLine()) {
            return false;
        }
    }
    TakeLine(toRow);
    return true;
}

void RecordEntryScreen::OnGridPress(const std::string& grid, int row, int column) {
    // Records what the press means, for the OnGridMove that follows it.
    if (lineGrid_ && grid == lineDef_.grid) VN_GRIDS::HitTest(*lineGrid_, intent_, row, column);
}

void RecordEntryScreen::OnGridTab(const std::string& grid, bool backward) {
    if (!lineGrid_ || grid != lineDef_.grid) {
        SubfileScreen::OnGridTab(grid, backward);
        return;
    }
    int direction = backward ? VN_GRIDS::kBackward : VN_GRIDS::kForward;
    int column = 0, row = 0;
    std::vector<int> keys;
    // Only the key columns that are not designed locked are passed to NextCell.
    for (int c = 0; c < lineDef_.keyColumns; ++c)
        if (!lineLocks_[static_cast<size_t>(c)]) keys.push_back(c);
    const int fromRow = lineGrid_->CurrentRow();
    const int fromColumn = lineGrid_->CurrentColumn();
    VN_GRIDS::NextCell(*lineGrid_, direction, column, row, keys);
    intent_ = backward ? VN_GRIDS::kBackward : VN_GRIDS::kForward;
    // NextCell came back to the same new-row line at or before the starting column: the tab went
    // past the line's last cell.
    if (!backward && row == fromRow && column <= fromColumn && lineGrid_->IsNewRowLine(fromRow)) {
        // Tab past the end of the new-row line writes it; a new one follows.
        intent_ = VN_GRIDS::kNone;
        if (!lineChanged_ || !ConfirmLine()) return;
        const int next = lineGrid_->RowCount();
        lineGrid_->SetCurrent(next, column);
        lineGrid_->MoveTo(next, lineGrid_->TopRow());
        TakeLine(next);
        return;
    }
    // A tab within the same line only moves the cell, and the line stays the one being edited.
    if (row == lineGrid_->CurrentRow()) {
        intent_ = VN_GRIDS::kNone;
        lineGrid_->SetCurrent(row, column);
        lineGrid_->MoveTo(row, lineGrid_->TopRow());
        return;
    }
    // Changing rows goes through MoveGridCell, which runs OnGridMove with the intent set above.
    if (MoveGridCell(grid, row, column)) lineGrid_->MoveTo(lineGrid_->CurrentRow(), lineGrid_->TopRow());
    intent_ = VN_GRIDS::kNone;
}

bool RecordEntryScreen::OnGridEdit(const std::string& grid, int row, int column, const std::string& text) {
    // Typing is refused outside the line level or in display mode; the line typed into becomes the
    // current one first.
    if (!lineGrid_ || grid != lineDef_.grid || level_ != 2 || Vn_mode == "DSP") return false;
    if (row != lineGrid_->CurrentRow() && !MoveGridCell(grid, row, column)) return false;
    if (lineRow_ != row) TakeLine(row);
    // The cell's lock as it is on this line (a line's key only on the new-row line).
    if (lineGrid_->Columns()[static_cast<size_t>(column)].locked) return false;
    // CellValue turns the typed text into the column's value.
    lineVars_[static_cast<size_t>(column)] = lineGrid_->CellValue(column, text);
    if (!SameValue(lineVars_[static_cast<size_t>(column)], lineKept_[static_cast<size_t>(column)]))
        lineChanged_ = true;
    // The grid shows what was typed until the line is written or dropped.
    if (lineGrid_->IsNewRowLine(row))
        lineGrid_->SetNewRowValues(lineVars_);
    else
        lineGrid_->WriteRow(row, lineVars_);
    return true;
}

bool RecordEntryScreen::ConfirmLine() {
    if (!lineGrid_ || level_ != 2 || Vn_mode == "DSP" || initialMode_ == "DSP") return false;
    // A line that is not current, or unchanged, needs no write.
    if (lineRow_ < 0 || !lineChanged_) return true;
    for (int c = 0; c < lineGrid_->ColumnCount(); ++c) {
        // The first column refused keeps the typed values in view and receives the cursor.
        if (!LineRule(c, lineVars_)) {
            if (lineGrid_->IsNewRowLine(lineRow_))
                lineGrid_->SetNewRowValues(lineVars_);
            else
                lineGrid_->WriteRow(lineRow_, lineVars_);
            lineGrid_->SetCurrent(lineRow_, c);
            lineGrid_->MoveTo(lineRow_, lineGrid_->TopRow());
            return false;
        }
    }
    return ProcessLine(lineMode_);
}

bool RecordEntryScreen::DeleteLine() {
    if (!lineGrid_ || level_ != 2 || Vn_mode == "DSP" || initialMode_ == "DSP") return false;
    if (lineRow_ < 0 || lineRow_ >= lineGrid_->RowCount()) return false;
    // What was typed on the line does not count: the stored line goes.
    lineVars_ = lineKept_;
    lineGrid_->WriteRow(lineRow_, lineVars_);
    return ProcessLine("DLT");
}

bool RecordEntryScreen::ProcessLine(const std::string& mode) {
    Vn_mode = mode;
    Host().SetStatusText(1, VN_AXFUN::ModeText(2, Vn_mode));
    // On every return, Back restores the line's mode in the status bar. After an addition
    // lineMode_ is already UPD by then.
    struct Back {
        RecordEntryScreen& s;
        ~Back() {
            s.Vn_mode = s.lineMode_;
            s.Host().SetStatusText(1, VN_AXFUN::ModeText(2, s.Vn_mode));
        }
    } back{*this};
    // Deleting a line needs the line's own permission and the user's yes.
    if (mode == "DLT") {
        if (!LineDeleteAllowed(lineVars_)) return false;
        if (!Host().AskYesNo("Realmente desea eliminar estos datos?")) return false;
    }
    try {
        if (mode != "INS") {
            std::vector<Value> stored;
            // The line is sought with the kept values, the key as it was loaded, not what was
            // typed.
            bool found = SeekLine(lineKept_, stored);
            if (found) {
                try {
                    lineCursor_->Edit();
                } catch (const DaoError& e) {
                    if (e.number() == daoerr::kRecordDeleted || e.number() == daoerr::kNoCurrentRecord) {
                        found = false;
                    } else {
                        MsgBox("Registroreservado por otro", MsgButtons::Ok, MsgIcon::Exclamation);
                        return false;
                    }
                }
            }
            // A missing line, or one that differs from the kept copy, was changed elsewhere, and
            // nothing is written.
            bool same = found;
            for (size_t c = 0; same && c < stored.size(); ++c) same = SameValue(stored[c], lineKept_[c]);
            if (!same) {
                if (lineCursor_->editMode() != Recordset::EditMode::None) lineCursor_->CancelUpdate();
                MsgBox(Upper(lineDef_.table) + " fue modificada.", MsgButtons::Ok, MsgIcon::Information);
                return false;
            }
        }
        if (mode == "INS") {
            lineCursor_->AddNew();
            Transaction tx(Data());
            // The parent field comes from the row's key, and AutoNumber columns are left to the
            // database.
            lineCursor_->Set(lineDef_.parentField, vars_.front());
            const TableDef& def = lineCursor_->def();
            for (size_t c = 0; c < lineDef_.fields.size(); ++c) {
                const FieldDef* f = def.field(lineDef_.fields[c]);
                if (f && f->type == FieldType::AutoNumber) continue;
                lineCursor_->Set(lineDef_.fields[c], lineVars_[c]);
            }
            lineCursor_->Update();
            tx.Commit();
            // The line is read again so values assigned by the database show in the grid.
            if (auto b = lineCursor_->LastModified()) {
                lineCursor_->SetBookmark(*b);
                const auto& cols = lineGrid_->Columns();
                for (size_t c = 0; c < lineDef_.fields.size(); ++c)
                    lineVars_[c] = AsType(cols[c].type, lineCursor_->Get(lineDef_.fields[c]));
            }
        } else if (mode == "UPD") {
            Transaction tx(Data());
            // Key columns are never rewritten on an existing line.
            for (size_t c = static_cast<size_t>(lineDef_.keyColumns); c < lineDef_.fields.size(); ++c)
                lineCursor_->Set(lineDef_.fields[c], lineVars_[c]);
            lineCursor_->Update();
            tx.Commit();
        } else {
            if (lineCursor_->editMode() != Recordset::EditMode::None) lineCursor_->CancelUpdate();
            lineCursor_->Delete();
        }
        Data().Idle();
    } catch (const DaoError& e) {
        if (lineCursor_->editMode() != Recordset::EditMode::None) lineCursor_->CancelUpdate();
        VN_LOCFU_MOD::HandleError(e);
        return false;
    }
    VN_LOCFU_MOD::LastErrorNumber() = 0;

    // The grid mirrors what was written.
    const int row = lineRow_;
    if (mode == "INS") {
        // A new line is cleared from the new-row line and appended as a row of its own.
        lineGrid_->SetNewRowValues({});
        lineGrid_->AddRow(lineVars_);
    } else if (mode == "UPD") {
        lineGrid_->WriteRow(row, lineVars_);
    } else {
        lineGrid_->DeleteRow(row);
    }
    Host().SetStatusText(2, "Done");
    lineChanged_ = false;
    lineKept_ = lineVars_;
    if (mode == "INS") {
        lineMode_ = "UPD";  // the line now exists
        LockKeyColumns();
    } else if (mode == "DLT") {
        // After a deletion, the same index, or the last row, becomes current; with no rows left it
        // is -1.
        const int now = std::min(row, lineGrid_->RowCount() - 1);
        lineGrid_->MoveTo(now, lineGrid_->TopRow());
        TakeLine(lineGrid_->CurrentRow());
    }
    return true;
}

}  // namespace kodavi
