// Recordsets: opening on a table and index, and moving through its rows.
#include "runtime/database/dao_internal.h"

namespace kodavi {

using namespace dao_internal;

// ---------------------------------------------------------------- Recordset navigation


Recordset::Recordset(Database& db, const TableDef& def, const IndexDef* index) : db_(db), def_(def) {
    // emptyRow_ holds one empty value per field, chosen by its type. AddNew copies it as the
    // starting values of a new row.
    emptyRow_.reserve(def_.fields.size());
    nameHashes_.reserve(def_.fields.size());
    for (const auto& f : def_.fields) {
        switch (f.type) {
            case FieldType::Text: emptyRow_.emplace_back(std::string()); break;
            case FieldType::Date: emptyRow_.emplace_back(Date::empty()); break;
            case FieldType::Currency: emptyRow_.emplace_back(Money()); break;
            case FieldType::Double: emptyRow_.emplace_back(0.0); break;
            default: emptyRow_.emplace_back(0); break;
        }
        // nameHashes_ runs parallel to def_.fields; FieldIndex compares hashes first and the full
        // names only on a match.
        nameHashes_.push_back(NameHash(f.name));
    }
    SetIndexDef(index);
}

Recordset::~Recordset() { FinalizeStepper(); }

void Recordset::FinalizeStepper() {
    if (unread_) ReadUnread();
    if (stepper_) sqlite3_finalize(stepper_);
    stepper_ = nullptr;
}

void Recordset::SetIndexDef(const IndexDef* index) {
    index_ = index;
    keyCols_.clear();
    keyDesc_.clear();
    keyTypes_.clear();
    if (index_) {
        for (const auto& f : index_->fields) {
            int pos = def_.fieldIndex(f.name);
            if (pos < 0) throw DaoError(daoerr::kItemNotFound, "Campo de índice inexistente: " + f.name);
            keyCols_.push_back(pos);
            keyDesc_.push_back(f.descending);
            keyTypes_.push_back(def_.fields[pos].type);
        }
    }
    // Column 0 of every select is the rowid and field i is column i + 1, which LoadRow and
    // LoadField depend on.
    selectList_ = "rowid";
    for (const auto& f : def_.fields) selectList_ += ", " + Quote(f.name);
    lazyFields_ = 0;
    // One bit per field marks it as read lazily. For 3 fields this is (1 << 3) - 1 = 0b111.
    // Exactly 64 fields take all ones because a shift by 64 is not defined. More than 64 leave the
    // mask 0, so every row is read whole.
    if (def_.fields.size() <= 64)
        lazyFields_ = def_.fields.size() == 64 ? ~uint64_t{0} : (uint64_t{1} << def_.fields.size()) - 1;
    // The stepper and the cached seek statements were built on the old key columns, so neither may
    // be reused.
    FinalizeStepper();
    ClearStatementCache();
}

void Recordset::ClearStatementCache() {
    // The statements themselves stay in the database's cache.
    for (auto& byOp : seeks_)
        for (auto& st : byOp) st = nullptr;
}

void Recordset::SetIndex(std::string_view indexName) {
    const IndexDef* ix = def_.index(indexName);
    if (!ix)
        throw DaoError(daoerr::kNotAnIndex,
                       "'" + std::string(indexName) + "' no es un índice de la tabla " + def_.name + ".");
    SetIndexDef(ix);
    // After a change of index there is no current row and both eof_ and bof_ are set; a Move or a
    // Seek must place the cursor.
    current_.reset();
    anchor_.reset();
    eof_ = bof_ = true;
}

// reverse flips the direction of every key, and the rowid comes last, so the order is total. For
// example, key Name descending with reverse false gives ' ORDER BY "Name" DESC, rowid ASC'.
std::string Recordset::OrderBy(bool reverse) const {
    std::string s = " ORDER BY ";
    for (size_t i = 0; i < keyCols_.size(); ++i) {
        s += Quote(def_.fields[keyCols_[i]].name) + ((keyDesc_[i] != reverse) ? " DESC" : " ASC");
        s += ", ";
    }
    s += reverse ? "rowid DESC" : "rowid ASC";
    return s;
}

std::string Recordset::BaseSelect() const {
    return "SELECT " + selectList_ + " FROM " + Quote(def_.name);
}

void Recordset::LoadRow(sqlite3_stmt* st, Row& row) const {
    row.rowid = sqlite3_column_int64(st, 0);
    row.values.resize(def_.fields.size());
    for (size_t i = 0; i < def_.fields.size(); ++i) LoadField(st, i, row.values[i]);
}

void Recordset::LoadField(sqlite3_stmt* st, size_t field, Value& value) const {
    const int col = static_cast<int>(field + 1);
    // The storage is reused only when the held value is already text and the field is a Text
    // field; any other case builds a fresh value.
    std::string* text = value.textIf();
    if (text && def_.fields[field].type == FieldType::Text) {
        // Text over text: the storage of the row read before is reused.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
        // A NULL text column is read as the empty string.
        text->assign(p ? p : "", p ? static_cast<size_t>(sqlite3_column_bytes(st, col)) : 0);
        return;
    }
    value = ReadTyped(st, col, def_.fields[field].type);
}

// In lazy mode only the rowid is read. The field values keep whatever the previous row left until
// Get or ReadUnread loads them from the stepper, which must still be on this row.
void Recordset::LoadCurrentFromStepper() {
    if (!current_) current_ = Row{};
    Row& row = *current_;
    if (!lazyFields_) {
        LoadRow(stepper_, row);
        unread_ = 0;
    } else {
        row.rowid = sqlite3_column_int64(stepper_, 0);
        row.values.resize(def_.fields.size());
        unread_ = lazyFields_;
    }
    // The anchor is dropped so that the next move starts from this new current row.
    anchor_.reset();
    eof_ = bof_ = false;
}

// Loads every field whose bit is still set from the stepper. It is const, so current_ and unread_
// must be mutable.
void Recordset::ReadUnread() const {
    if (current_ && stepper_)
        for (size_t i = 0; i < def_.fields.size(); ++i)
            if (unread_ & (uint64_t{1} << i)) LoadField(stepper_, i, current_->values[i]);
    unread_ = 0;
}

// Condition and parameters for "after (or before) the anchor row" in index
// order, with the rowid as the last key. The keys of a unique index tell
// every row apart by themselves: without the rowid the index's own range
// covers the whole condition, and the scan tests nothing row by row.
std::string Recordset::NavCondition(const Row& anchor, bool forward, bool inclusive,
                                    std::vector<std::pair<Value, const FieldType*>>& params) const {
    std::vector<std::string> cols;
    std::vector<bool> desc;
    for (size_t i = 0; i < keyCols_.size(); ++i) {
        cols.push_back(Quote(def_.fields[keyCols_[i]].name));
        desc.push_back(keyDesc_[i]);
        params.emplace_back(anchor.values[keyCols_[i]], &keyTypes_[i]);
    }
    // A unique index needs keys to tell rows apart, so a unique index with no key columns still
    // gets the rowid.
    const bool unique = index_ && !keyCols_.empty() && db_.IndexIsUnique(def_, *index_);
    if (!unique) {
        cols.push_back("rowid");
        desc.push_back(false);
        params.emplace_back(Value(static_cast<int64_t>(anchor.rowid)), nullptr);
    }
    // For a non-unique index on A ascending, moving forward exclusively: ("A",rowid) > (?1,?2).
    // With A descending, it becomes the nested form: "A" <= ?1 AND ("A" < ?1 OR (rowid > ?2)).
    return TupleCondition(cols, desc, forward, inclusive, 1);
}

bool Recordset::FetchOne(const std::string& sql,
                         const std::vector<std::pair<Value, const FieldType*>>& params) {
    // The statement comes from the database and is only reset here, never finalized.
    sqlite3_stmt* st = db_.Prepare(sql);
    for (size_t i = 0; i < params.size(); ++i)
        BindTyped(st, static_cast<int>(i + 1), params[i].first, params[i].second);
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        // The row is loaded before the reset, because the column data is valid only while the
        // statement sits on the row.
        LoadCurrent(st);
        sqlite3_reset(st);
        return true;
    }
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) db_.ThrowReadError(rc);
    return false;
}

// Makes the statement's row the current row and the anchor, reusing the
// storage of the rows they held.
void Recordset::LoadCurrent(sqlite3_stmt* st) {
    if (!current_) current_ = Row{};
    unread_ = 0;
    LoadRow(st, *current_);
    anchor_.reset();
    eof_ = bof_ = false;
}

// Moves start from the saved anchor after running off an end, a Delete or an Edit, and otherwise
// from the current row; with neither there is no place.
const Recordset::Row* Recordset::Anchor() const {
    if (anchor_) return &*anchor_;
    return current_ ? &*current_ : nullptr;
}

void Recordset::KeepAnchorAndDropCurrent() {
    if (unread_) ReadUnread();  // the anchor's keys give the place
    // Moving out of an optional leaves it engaged with a moved-from row, which is why current_ is
    // reset on the next line.
    if (!anchor_ && current_) anchor_ = std::move(current_);
    current_.reset();
}

// This is a one-row query in index order. On an empty table no row is found, and eof_ and bof_ are
// both left set.
void Recordset::MoveFirst() {
    CheckNotEditing();
    FinalizeStepper();
    if (!FetchOne(BaseSelect() + OrderBy(false) + " LIMIT 1", {})) {
        current_.reset();
        anchor_.reset();
        eof_ = bof_ = true;
    }
}

void Recordset::MoveLast() {
    CheckNotEditing();
    FinalizeStepper();
    if (!FetchOne(BaseSelect() + OrderBy(true) + " LIMIT 1", {})) {
        current_.reset();
        anchor_.reset();
        eof_ = bof_ = true;
    }
}

void Recordset::Step(bool forward) {
    CheckNotEditing();
    if (!Anchor()) {
        // Empty table, or a failed seek: nothing to move from.
        throw DaoError(daoerr::kNoCurrentRecord, "No hay registro activo.");
    }
    // After running off the end, another move the same way throws, while a move back lands
    // inclusively on the anchor row.
    if (forward && eof_ && !current_) throw DaoError(daoerr::kNoCurrentRecord, "No hay registro activo.");
    if (!forward && bof_ && !current_) throw DaoError(daoerr::kNoCurrentRecord, "No hay registro activo.");
    // Coming back from past the end (or before the start) lands on the anchor
    // row itself when it still exists.
    bool inclusive = !current_;
    const uint64_t generation = db_.Generation();
    // The open stepper is reused only if it runs the same way, nothing was written since its last
    // row, and that row is still the current one. Otherwise the scan is rebuilt from Anchor().
    bool canReuse = stepper_ && stepperForward_ == forward && stepperGeneration_ == generation && current_ &&
                    stepperRowid_ == current_->rowid;
    if (!canReuse) {
        FinalizeStepper();
        std::vector<std::pair<Value, const FieldType*>> params;
        // Backward moves use the reversed index order, so the scan's first row is the nearest row
        // before the anchor.
        std::string sql = BaseSelect() + " WHERE " + NavCondition(*Anchor(), forward, inclusive, params) +
                          OrderBy(!forward);
        // The stepper is prepared directly rather than through db_.Prepare, because this recordset
        // owns it and FinalizeStepper finalizes it.
        int rc = sqlite3_prepare_v2(db_.handle(), sql.c_str(), -1, &stepper_, nullptr);
        if (rc != SQLITE_OK) db_.ThrowReadError(rc, sql);
        for (size_t i = 0; i < params.size(); ++i)
            BindTyped(stepper_, static_cast<int>(i + 1), params[i].first, params[i].second);
        stepperForward_ = forward;
    }
    // This is the rowid of the row being left. It is used to read that row again if the scan ends
    // while some of its fields are still unread.
    const int64_t from = current_ ? current_->rowid : 0;
    int rc = sqlite3_step(stepper_);
    if (rc == SQLITE_ROW) {
        LoadCurrentFromStepper();
        stepperRowid_ = current_->rowid;
        stepperGeneration_ = generation;  // reading writes nothing
        return;
    }
    if (unread_) {
        // The scan moved off the row whose fields were still unread: read
        // it again by its row id (nothing was written since it was read,
        // and the scan's read lock kept other connections from writing).
        unread_ = 0;
        Row again;
        bool found = false;
        try {
            found = ReadRow(from, again);
        } catch (const DaoError&) {
        }
        if (found)
            current_ = std::move(again);
        else
            current_.reset();
    }
    FinalizeStepper();
    // The error is thrown only after the stepper is finalized, so no broken scan is kept for
    // reuse.
    if (rc != SQLITE_DONE) db_.ThrowReadError(rc);
    // Off the end: no current row; the anchor stays so that a move back
    // returns to the edge row.
    KeepAnchorAndDropCurrent();
    if (forward) {
        eof_ = true;
        bof_ = false;
    } else {
        bof_ = true;
        eof_ = false;
    }
}

void Recordset::MoveNext() { Step(true); }
void Recordset::MovePrevious() { Step(false); }

void Recordset::Seek(std::string_view op, const std::vector<Value>& keys) {
    CheckNotEditing();
    FinalizeStepper();
    // A seek needs an active index.
    if (!index_) throw DaoError(3019, "No hay un índice activo para la búsqueda.");
    // The keys match a leading part of the index: from one key up to the index's field count.
    if (keys.empty() || keys.size() > keyCols_.size())
        throw DaoError(3001, "Cantidad de claves inválida para la búsqueda.");
    const size_t n = keys.size();
    int opIndex = -1;
    for (int k = 0; k < 5; ++k)
        if (op == kSeekOps[k]) opIndex = k;
    if (opIndex < 0) throw DaoError(3001, "Operador de búsqueda inválido: " + std::string(op));
    // There is one cached statement per operator, in kSeekOps order, and per key count. For
    // example, ">" with 2 keys uses seeks_[2][1].
    sqlite3_stmt*& cached = n <= std::size(seeks_[0]) ? seeks_[opIndex][n - 1] : seeks_[0][0];
    if (n <= std::size(seeks_[0]) && cached) {
        // The same search on the same index as before: only the keys change.
        sqlite3_reset(cached);
        sqlite3_clear_bindings(cached);
        for (size_t i = 0; i < n; ++i) BindTyped(cached, static_cast<int>(i + 1), keys[i], &keyTypes_[i]);
        int rc = sqlite3_step(cached);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            sqlite3_reset(cached);
            db_.ThrowReadError(rc);
        }
        // After a failed seek there is no current row and no anchor, so a following MoveNext or
        // MovePrevious throws "no current record".
        noMatch_ = rc != SQLITE_ROW;
        if (!noMatch_) LoadCurrent(cached);
        sqlite3_reset(cached);
        if (noMatch_) {
            current_.reset();
            anchor_.reset();
            eof_ = bof_ = true;
        }
        return;
    }
    std::vector<std::string> cols;
    std::vector<bool> desc;
    std::vector<std::pair<Value, const FieldType*>> params;
    for (size_t i = 0; i < n; ++i) {
        cols.push_back(Quote(def_.fields[keyCols_[i]].name));
        desc.push_back(keyDesc_[i]);
        params.emplace_back(keys[i], &keyTypes_[i]);
    }
    std::string where;
    bool reverse = false;
    // For "=" the given keys are compared one by one; among equal rows, the first in index order
    // and then by rowid is taken.
    if (op == "=") {
        for (size_t i = 0; i < n; ++i) {
            if (i) where += " AND ";
            where += cols[i] + " = ?" + std::to_string(i + 1);
        }
    } else if (op == ">=" || op == ">") {
        where = TupleCondition(cols, desc, true, op == ">=", 1);
    } else if (op == "<=" || op == "<") {
        where = TupleCondition(cols, desc, false, op == "<=", 1);
        // "<" and "<=" scan in reversed order, so LIMIT 1 returns the nearest row below the keys.
        reverse = true;
    } else {
        throw DaoError(3001, "Operador de búsqueda inválido: " + std::string(op));
    }
    const std::string sql = BaseSelect() + " WHERE " + where + OrderBy(reverse) + " LIMIT 1";
    noMatch_ = !FetchOne(sql, params);
    // The pointer is kept for the next seek with the same operator and key count until
    // ClearStatementCache forgets it.
    if (n <= std::size(seeks_[0])) cached = db_.Prepare(sql);
    if (noMatch_) {
        current_.reset();
        anchor_.reset();
        eof_ = bof_ = true;
    }
}

}  // namespace kodavi
