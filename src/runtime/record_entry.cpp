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

constexpr const char* kDatePicture = "dd/mm/yyyy";
constexpr int kNotFound = 1051;

std::string RTrim(const std::string& s) {
    size_t end = s.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

std::string Upper(const std::string& s) {
    return QString::fromStdString(s).toUpper().toStdString();
}

// Values compared as the change checks compare them: texts without their
// trailing blanks.
bool SameValue(const Value& a, const Value& b) {
    if (a.kind() == Value::Kind::Text || b.kind() == Value::Kind::Text)
        return RTrim(a.toText()) == RTrim(b.toText());
    return a == b;
}

bool Lockable(ControlKind kind) {
    return kind == ControlKind::TextBox || kind == ControlKind::ComboBox ||
           kind == ControlKind::CheckBox || kind == ControlKind::ListBox;
}

}  // namespace

RecordEntryScreen::RecordEntryScreen(std::string name, std::string table,
                                     std::vector<EntryField> fields)
    : Screen(std::move(name), ScreenKind::RecordEntry),
      table_(std::move(table)),
      fields_(std::move(fields)),
      vars_(fields_.size()),
      record_(fields_.size()),
      compare_(fields_.size()) {}

RecordEntryScreen::~RecordEntryScreen() = default;

Database& RecordEntryScreen::Data() { return ProgramDatabase(); }

const Value& RecordEntryScreen::Var(int field) const { return vars_.at(static_cast<size_t>(field - 1)); }

const Value& RecordEntryScreen::RecordValue(int field) const {
    return record_.at(static_cast<size_t>(field - 1));
}

void RecordEntryScreen::SetVar(int field, const Value& value) {
    vars_.at(static_cast<size_t>(field - 1)) = Normalized(field, value);
    ShowField(field);
}

int RecordEntryScreen::FieldOf(const std::string& control) const {
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].control == control) return static_cast<int>(i + 1);
    return 0;
}

std::vector<std::string> RecordEntryScreen::DataControls() const {
    std::vector<std::string> out;
    for (size_t i = 1; i < fields_.size(); ++i) out.push_back(fields_[i].control);
    return out;
}

bool RecordEntryScreen::KeyIsAssigned() const {
    if (!def_ || fields_.empty()) return false;
    const FieldDef* f = def_->field(fields_.front().column);
    return f && f->type == FieldType::AutoNumber;
}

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
        case FieldType::Text: return Value(RTrim(text));
        case FieldType::Date: {
            std::string picture = def && !def->picture.empty() ? def->picture : kDatePicture;
            bool error = false;
            return Value(vn_stdfu_mod::CharToDate(text, picture, error));
        }
        case FieldType::Currency:
            return Value(digits > 0 ? VN_AXFUN::ValCurrency(text, digits, decimals)
                                    : Money::parse(text).value_or(Money()));
        case FieldType::Double:
            return Value(digits > 0 ? VN_AXFUN::ValDouble(text, digits, decimals)
                                    : Money::parse(text).value_or(Money()).toDouble());
        default:
            return Value(static_cast<int64_t>(
                digits > 0 ? VN_AXFUN::ValLong(text, digits, decimals)
                           : Value(Money::parse(text).value_or(Money())).toInt()));
    }
}

void RecordEntryScreen::ReadField(int field) {
    vars_[static_cast<size_t>(field - 1)] = FromControl(field);
}

void RecordEntryScreen::ShowField(int field) {
    const EntryField& ef = fields_[static_cast<size_t>(field - 1)];
    const Value& v = vars_[static_cast<size_t>(field - 1)];
    if (ef.combo) {
        ef.combo->SetIdx(v);
        return;
    }
    if (!HasControl(ef.control)) return;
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
    const std::string focused = FocusedControl();
    const int n = FieldOf(focused);
    if (n == 0) return;
    StoreTyped(focused);
    ReadField(n);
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

bool RecordEntryScreen::SameAsCompare() const {
    for (size_t i = 0; i < fields_.size(); ++i)
        if (!SameValue(record_[i], compare_[i])) return false;
    return true;
}

// --- The envelope's steps ---------------------------------------------------------------

int16_t RecordEntryScreen::EntryCall(Value& key, std::string& mode) {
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
}

void RecordEntryScreen::Start() {
    curr_fld = 0;
    level_ = 0;
    changed_ = false;
    CloseRequested = false;
    initialMode_ = modeIn_;
    Vn_mode = modeIn_;
    if (HasControl("Btn_delete")) SetEnabled("Btn_delete", Vn_mode == "DLT");
    try {
        def_ = Data().tableDef(table_);
        cursor_ = Data().OpenTable(table_);
    } catch (const DaoError& e) {
        VN_LOCFU_MOD::HandleError(e);
        CloseRequested = true;
        return;
    }
    for (size_t i = 0; i < fields_.size(); ++i) {
        const int n = static_cast<int>(i + 1);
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
    if (CloseRequested) return;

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
        vars_ = record_;
        shownKey_ = vars_.front();
        rowShown_ = true;
        DS();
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
        PR("DLT");
        CloseRequested = true;
    });
}

void RecordEntryScreen::OnUnload() {
    cursor_.reset();
    try {
        Data().Idle();
    } catch (const DaoError&) {
    }
}

void RecordEntryScreen::OnGotFocus(const std::string& control) {
    if (Vn_mode == "DSP") return;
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
    ReadField(n);
    if (level_ == 1 && next_to_vld > n) next_to_vld = n;
    if (n != 1) return;
    Host().SetStatusText(2, "");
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
    if (LvlNum == 1 && level_ != 1) Vn_mode = initialMode_;
    level_ = LvlNum;
    Host().SetStatusText(1, VN_AXFUN::ModeText(2, Vn_mode));
    return true;
}

void RecordEntryScreen::SA() {
    next_to_vld = 1;
    if (KeyIsAssigned() && HasControl(fields_.front().control))
        SetLocked(fields_.front().control, true);
}

bool RecordEntryScreen::VL(int from, int upto) {
    for (int f = std::max(from, 1); f < upto && f <= FieldCount(); ++f) {
        if (!VF(f)) return false;
        if (CloseRequested) return false;
    }
    return true;
}

bool RecordEntryScreen::VF(int ToValid) {
    if (ToValid < 1 || ToValid > FieldCount()) return true;
    return VA(ToValid);
}

bool RecordEntryScreen::VA(int field) {
    const size_t i = static_cast<size_t>(field - 1);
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
    ZM();
    if (!found) {
        if (Vn_mode != "INS") {
            CloseRequested = true;
            VN_LOCFU_MOD::HandleError(kNotFound, "No se encontró el registro");
            return false;
        }
        initialMode_ = "INS";
        rowShown_ = false;
        BL();
        DS();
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
        }
        rowShown_ = true;
        shownKey_ = typed;
    }
    if (HasControl("Btn_delete")) SetEnabled("Btn_delete", false);
    next_to_vld = 2;
    return true;
}

// --- Confirm, process, write ----------------------------------------------------------------

void RecordEntryScreen::Vn_Enter_exec() { Confirm(Vn_mode); }

bool RecordEntryScreen::Confirm(const std::string& mode) {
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
                if (e.number() == daoerr::kRecordDeleted || e.number() == daoerr::kNoCurrentRecord) {
                    found = false;
                } else {
                    MsgBox("Registroreservado por otro", MsgButtons::Ok, MsgIcon::Exclamation);
                    return false;
                }
            }
        }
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
    Vn_mode = initialMode_;
    if (!CloseRequested && (Vn_mode == "INS" || Vn_mode == "UPD" || Vn_mode == "DLT")) PE();
    Host().SetStatusText(2, "Done");
    changed_ = false;
    return true;
}

bool RecordEntryScreen::WR() {
    try {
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
            if (cursor_->editMode() != Recordset::EditMode::Edit) return false;
            Transaction tx(Data());
            for (size_t i = 1; i < fields_.size(); ++i) cursor_->Set(fields_[i].column, vars_[i]);
            // A failed update is reported like any other write error: the
            // row stays as it was and the screen says so.
            cursor_->Update();
            tx.Commit();
        } else if (Vn_mode == "DLT") {
            if (cursor_->editMode() != Recordset::EditMode::None) cursor_->CancelUpdate();
            cursor_->Delete();
        } else {
            return false;
        }
        Data().Idle();
    } catch (const DaoError& e) {
        if (cursor_->editMode() != Recordset::EditMode::None) cursor_->CancelUpdate();
        VN_LOCFU_MOD::HandleError(e);
        SetFocusTo(DataControls());
        return false;
    }
    VN_LOCFU_MOD::LastErrorNumber() = 0;
    return true;
}

void RecordEntryScreen::DS() {
    for (int f = 1; f <= FieldCount(); ++f) ShowField(f);
}

void RecordEntryScreen::DC() {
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
    for (size_t i = 1; i < fields_.size(); ++i) vars_[i] = Normalized(static_cast<int>(i + 1), Value());
}

void RecordEntryScreen::ZM() { compare_ = record_; }

void RecordEntryScreen::UK() {
    if (!cursor_) return;
    try {
        cursor_->MoveFirst();
    } catch (const DaoError&) {
    }
    Data().Idle();
}

void RecordEntryScreen::PE() { CloseRequested = true; }

void RecordEntryScreen::Navigate(const std::string& button) {
    if (!cursor_) return;
    try {
        if (cursor_->RecordCount() == 0) {
            Vn_mode = "INS";
            initialMode_ = "INS";
            if (HasControl("Btn_delete")) SetEnabled("Btn_delete", false);
            BL();
            DS();
            Host().SetStatusText(1, VN_AXFUN::ModeText(2, Vn_mode));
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
        vars_ = record_;
        ZM();
        shownKey_ = vars_.front();
        rowShown_ = true;
        DS();
    } catch (const DaoError& e) {
        VN_LOCFU_MOD::HandleError(e);
    }
}

}  // namespace kodavi
