// Recordsets: reading and setting fields, adding, editing and deleting rows,
// bookmarks and refresh.
#include "runtime/database/dao_internal.h"

namespace kodavi {

using namespace dao_internal;

// ---------------------------------------------------------------- Recordset writes

int64_t Recordset::RecordCount() const {
    // This counts every row of the table with a fresh query, whatever the position or the index.
    auto q = db_.Select("SELECT count(*) FROM " + Quote(def_.name));
    return q->Get(0).toInt();
}

void Recordset::CheckNotEditing() const {
    // Moving away from a pending AddNew/Edit would silently drop it; no
    // caller means to, so it is reported instead.
    if (editMode_ != EditMode::None)
        throw DaoError(3020, "Hay una edición pendiente: use Update o CancelUpdate.");
}

// The one-entry cache matches only the exact spelling. Another spelling in a different case goes
// through the hash search and then replaces the cached entry. A name that is not found returns -1
// and leaves the cache as it was.
int Recordset::FieldIndex(std::string_view field) const {
    // A loop reading one field row after row asks for the same name again.
    if (lastFieldIndex_ >= 0 && field == lastField_) return lastFieldIndex_;
    const uint32_t h = NameHash(field);
    for (size_t k = 0; k < nameHashes_.size(); ++k)
        if (nameHashes_[k] == h && NameEquals(def_.fields[k].name, field)) {
            lastField_.assign(field);
            lastFieldIndex_ = static_cast<int>(k);
            return lastFieldIndex_;
        }
    return -1;
}

int Recordset::FieldIndexOrThrow(std::string_view field) const {
    int i = FieldIndex(field);
    if (i < 0)
        throw DaoError(daoerr::kItemNotFound,
                       "El campo " + std::string(field) + " no existe en la tabla " + def_.name + ".");
    return i;
}

Value Recordset::Get(std::string_view field) const {
    int i = FieldIndexOrThrow(field);
    // During AddNew or Edit the buffer is read, including changes not yet saved, even when there
    // is no current row.
    if (editMode_ != EditMode::None) return buffer_.row.values[i];
    if (!current_) throw DaoError(daoerr::kNoCurrentRecord, "No hay registro activo.");
    const uint64_t bit = uint64_t{1} << i;
    // An unread field is loaded from the stepper the first time it is asked for, and its bit is
    // cleared so later reads use the stored value.
    if (unread_ & bit) {
        LoadField(stepper_, static_cast<size_t>(i), current_->values[i]);
        unread_ &= ~bit;
    }
    return current_->values[i];
}

Value Recordset::Normalize(int i, Value v) const {
    const FieldDef& f = def_.fields[i];
    switch (f.type) {
        case FieldType::Text: {
            if (!v.textIf()) v = Value(v.toText());
            // The length limit is checked with utf8::Length on the text, not with its byte count.
            if (f.size > 0 && utf8::Length(*v.textIf()) > static_cast<size_t>(f.size))
                throw DaoError(daoerr::kFieldTooSmall,
                               "El campo " + f.name + " admite hasta " + std::to_string(f.size) +
                                   " caracteres.");
            return v;
        }
        case FieldType::Currency: return Value(v.toMoney());
        case FieldType::Double: return Value(v.toDouble());
        case FieldType::Date: return Value(v.toDate());
        default: {
            int64_t n = v.toInt();
            // Int16, Flag and any other integer type fall back to the 16-bit range; only Int32 and
            // AutoNumber get the 32-bit range. For example, 40000 fails in an Int16 field and fits
            // in an Int32 field.
            int64_t lo = -32768, hi = 32767;
            if (f.type == FieldType::Int32 || f.type == FieldType::AutoNumber) {
                lo = INT32_MIN;
                hi = INT32_MAX;
            }
            if (n < lo || n > hi)
                throw DaoError(3349, "Desbordamiento del campo numérico " + f.name + ".");
            return Value(n);
        }
    }
}

// The copying overload makes a copy and hands it to the moving overload.
void Recordset::Set(std::string_view field, const Value& value) { Set(field, Value(value)); }

void Recordset::Set(std::string_view field, Value&& value) {
    int i = FieldIndexOrThrow(field);
    if (editMode_ == EditMode::None)
        throw DaoError(daoerr::kUpdateWithoutEdit, "Actualización sin AddNew ni Edit.");
    buffer_.row.values[i] = Normalize(i, std::move(value));
    // Only touched fields are written by Update; Insert binds every field except an untouched
    // AutoNumber.
    buffer_.touched[i] = true;
}

void Recordset::AddNew() {
    // A pending edit is dropped silently here, unlike moves, which CheckNotEditing rejects.
    if (editMode_ != EditMode::None) CancelUpdate();
    buffer_.row.rowid = 0;
    buffer_.row.values = emptyRow_;
    buffer_.touched.assign(def_.fields.size(), false);
    editMode_ = EditMode::AddNew;
}

bool Recordset::ReadRow(int64_t rowid, Row& row) const {
    // This gives the same SQL text on every call for a table, and the statement is reset after
    // use.
    sqlite3_stmt* st = db_.Prepare(BaseSelect() + " WHERE rowid = ?1");
    sqlite3_bind_int64(st, 1, rowid);
    int rc = sqlite3_step(st);
    bool found = rc == SQLITE_ROW;
    if (found) LoadRow(st, row);
    sqlite3_reset(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) db_.ThrowReadError(rc);
    return found;
}

void Recordset::Edit() {
    if (editMode_ != EditMode::None) CancelUpdate();
    if (!current_) throw DaoError(daoerr::kNoCurrentRecord, "No hay registro activo.");
    if (db_.TransactionDepth() == 0) {
        // Outside a transaction, make sure no other connection holds the
        // write lock before the user starts changing the row.
        db_.Execute("BEGIN IMMEDIATE");
        db_.Execute("COMMIT");
    }
    Row fresh;
    if (!ReadRow(current_->rowid, fresh))
        throw DaoError(daoerr::kRecordDeleted, "El registro fue eliminado.");
    // The cursor's place stays where it was read, as the row was then.
    ReadUnread();
    // The anchor keeps the row as it was before the edit, so a move after CancelUpdate continues
    // from that place.
    if (!anchor_) anchor_ = current_;
    current_ = fresh;
    // original_ is the snapshot that Update compares the stored row against.
    original_ = fresh;
    buffer_.row = fresh;
    buffer_.touched.assign(def_.fields.size(), false);
    editMode_ = EditMode::Edit;
}

void Recordset::CancelUpdate() {
    original_.reset();
    editMode_ = EditMode::None;
}

void Recordset::Update() {
    if (editMode_ == EditMode::None)
        throw DaoError(daoerr::kUpdateWithoutEdit, "Actualización sin AddNew ni Edit.");
    EditBuffer& b = buffer_;
    if (editMode_ == EditMode::AddNew) {
        Insert();
        // The new rowid is kept in lastModified_; the current row stays where it was before
        // AddNew.
        lastModified_ = sqlite3_last_insert_rowid(db_.handle());
        CancelUpdate();
        return;
    }
    // Edit: refuse when someone changed the row since Edit read it.
    Row now;
    if (!ReadRow(original_->rowid, now))
        throw DaoError(daoerr::kRecordDeleted, "El registro fue eliminado.");
    // The whole row is compared, so a change by someone else to any field refuses the update, even
    // to a field this edit did not touch.
    if (now.values != original_->values)
        throw DaoError(daoerr::kChangedByOther, "Los datos fueron modificados por otro usuario.");
    std::string sets;
    std::vector<std::pair<Value, const FieldType*>> params;
    for (size_t i = 0; i < def_.fields.size(); ++i) {
        if (!b.touched[i]) continue;
        if (!sets.empty()) sets += ", ";
        // Parameters are numbered as they are added. Touching fields 0 and 2 gives '"A" = ?1, "C"
        // = ?2', and the rowid then takes ?3.
        sets += Quote(def_.fields[i].name) + " = ?" + std::to_string(params.size() + 1);
        params.emplace_back(b.row.values[i], &def_.fields[i].type);
    }
    int64_t rowid = original_->rowid;
    // With no touched fields no UPDATE runs, but the row is still read again below.
    if (!sets.empty()) {
        params.emplace_back(Value(static_cast<int64_t>(rowid)), nullptr);
        ExecWrite("UPDATE " + Quote(def_.name) + " SET " + sets + " WHERE rowid = ?" +
                      std::to_string(params.size()),
                  params);
    }
    lastModified_ = rowid;
    CancelUpdate();
    Row fresh;
    if (ReadRow(rowid, fresh)) {
        unread_ = 0;
        current_ = std::move(fresh);
        anchor_.reset();
    }
}

// Writes the new row. The statement depends only on whether the AutoNumber
// field was given, so each cursor prepares at most two and keeps them.
void Recordset::Insert() {
    const EditBuffer& b = buffer_;
    bool autoGiven = false;
    for (size_t i = 0; i < def_.fields.size(); ++i)
        if (def_.fields[i].type == FieldType::AutoNumber && b.touched[i]) autoGiven = true;
    // inserts_[0] is the statement without the AutoNumber column and inserts_[1] the one with it.
    CachedInsert& ins = inserts_[autoGiven ? 1 : 0];
    if (!ins.st) {
        std::string cols, vals;
        std::vector<int> fields;
        for (size_t i = 0; i < def_.fields.size(); ++i) {
            const FieldDef& f = def_.fields[i];
            // Only the touched state of the AutoNumber field shapes the column list, so a reused
            // statement still binds every other field.
            if (f.type == FieldType::AutoNumber && !b.touched[i]) continue;
            if (!cols.empty()) { cols += ", "; vals += ", "; }
            cols += Quote(f.name);
            vals += "?" + std::to_string(fields.size() + 1);
            fields.push_back(static_cast<int>(i));
        }
        // DEFAULT VALUES is used when the table has no column to bind, such as a table whose only
        // field is an untouched AutoNumber.
        std::string sql = cols.empty() ? "INSERT INTO " + Quote(def_.name) + " DEFAULT VALUES"
                                       : "INSERT INTO " + Quote(def_.name) + " (" + cols +
                                             ") VALUES (" + vals + ")";
        ins.st = db_.Prepare(sql);
        ins.fields = std::move(fields);
    }
    sqlite3_stmt* st = ins.st;
    // Another cursor on the same table may share the statement: start clean.
    sqlite3_reset(st);
    for (size_t p = 0; p < ins.fields.size(); ++p) {
        const int i = ins.fields[p];
        const Value& v = b.row.values[i];
        const int idx = static_cast<int>(p + 1);
        // The row buffer outlives the step, so its text is bound in place.
        if (const std::string* text = v.textIf(); text && def_.fields[i].type == FieldType::Text)
            sqlite3_bind_text(st, idx, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
        else
            BindTyped(st, idx, v, &def_.fields[i].type);
    }
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    // No binding may point into the buffer once it changes.
    sqlite3_clear_bindings(st);
    // The error is raised after the reset and the clearing, so the kept statement stays reusable.
    if (rc != SQLITE_DONE) db_.ThrowLastError(rc, sqlite3_sql(st));
}

void Recordset::ExecWrite(const std::string& sql,
                          const std::vector<std::pair<Value, const FieldType*>>& params) {
    sqlite3_stmt* st = db_.Prepare(sql);
    for (size_t i = 0; i < params.size(); ++i)
        BindTyped(st, static_cast<int>(i + 1), params[i].first, params[i].second);
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    // The statement is reset before any error is raised, so db_.Prepare can hand it out again.
    if (rc != SQLITE_DONE) db_.ThrowLastError(rc, sql);
}

void Recordset::Delete() {
    CheckNotEditing();
    if (!current_) throw DaoError(daoerr::kNoCurrentRecord, "No hay registro activo.");
    ExecWrite("DELETE FROM " + Quote(def_.name) + " WHERE rowid = ?1",
              {{Value(static_cast<int64_t>(current_->rowid)), nullptr}});
    // The deleted row stays the anchor, so MoveNext goes on with the row after it.
    KeepAnchorAndDropCurrent();
    // Neither eof_ nor bof_ is set, so the next move starts from the deleted row kept as the
    // anchor.
    eof_ = bof_ = false;
}

Bookmark Recordset::GetBookmark() const {
    if (!current_) throw DaoError(daoerr::kNoCurrentRecord, "No hay registro activo.");
    // A bookmark is the rowid of the current row.
    return current_->rowid;
}

void Recordset::SetBookmark(Bookmark b) {
    CheckNotEditing();
    FinalizeStepper();
    Row row;
    // If the row is gone, the current row is left as it was, though the stepper has already been
    // finalized.
    if (!ReadRow(b, row)) throw DaoError(daoerr::kNoCurrentRecord, "El registro ya no existe.");
    unread_ = 0;
    current_ = std::move(row);
    anchor_.reset();
    eof_ = bof_ = false;
}

void Recordset::Refresh() {
    // With no current row there is nothing to read again, and the anchor is left alone.
    if (!current_) return;
    Row row;
    ReadUnread();
    // The anchor keeps the row as it was before, so a move still continues from this place even if
    // the row has been deleted.
    if (!anchor_) anchor_ = current_;
    if (ReadRow(current_->rowid, row)) {
        current_ = std::move(row);
    } else {
        // The row was deleted elsewhere: there is no current row, but the anchor remains for the
        // next move.
        current_.reset();
    }
}

}  // namespace kodavi
