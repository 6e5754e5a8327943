// Queries: read-only statements stepped row by row.
#include "runtime/database/dao_internal.h"

namespace kodavi {

using namespace dao_internal;

// ---------------------------------------------------------------- Query

namespace {

// The schema type of each column of the statement (none for a computed one).
void ColumnTypes(Database& db, sqlite3_stmt* st, std::vector<std::optional<FieldType>>& types) {
    // Every column starts with no type, so an expression, or a column whose table or field has no
    // definition, is read by its stored type in ReadUntyped.
    int n = sqlite3_column_count(st);
    types.assign(n, std::nullopt);
    for (int i = 0; i < n; ++i) {
        const char* table = sqlite3_column_table_name(st, i);
        const char* origin = sqlite3_column_origin_name(st, i);
        // SQLite gives no table or origin name for a column that is not taken straight from a
        // table, such as an expression.
        if (!table || !origin) continue;
        if (const TableDef* def = db.tableDef(table))
            if (const FieldDef* f = def->field(origin)) types[i] = f->type;
    }
}

}  // namespace

// The constructor already steps once, so the first row, or the end, is known before any Get or
// MoveNext.
Query::Query(Database& db, sqlite3_stmt* st, bool owned) : db_(db), st_(st), owned_(owned) {
    ColumnTypes(db_, st_, ownTypes_);
    Step();
}

Query::Query(Database& db, Database::CachedSelect& cached)
    : db_(db), st_(cached.st), owned_(false), cached_(&cached) {
    // busy and reader mark the shared statement as taken by this query until the destructor or the
    // failure path below clears them.
    cached.busy = true;
    cached.reader = this;
    // Read once per set of table definitions; a statement re-prepared after
    // a change of the schema may have other columns.
    if (cached.typesOf != db.definitions_ || cached.types.size() != static_cast<size_t>(sqlite3_column_count(st_))) {
        ColumnTypes(db_, st_, cached.types);
        cached.typesOf = db.definitions_;
    }
    types_ = &cached.types;
    // A constructor that throws runs no destructor, so the statement is reset and the cache entry
    // released here before the error goes on.
    try {
        Step();
    } catch (...) {
        sqlite3_reset(st_);
        cached.busy = false;
        cached.reader = nullptr;
        throw;
    }
}

// Only a statement this query owns is finalized; a cached one is reset and its bindings cleared so
// its next user starts with no leftover parameters.
Query::~Query() {
    if (owned_) sqlite3_finalize(st_);
    else sqlite3_reset(st_);
    if (cached_) {
        sqlite3_clear_bindings(st_);
        cached_->busy = false;
        cached_->reader = nullptr;
    }
}

// The whole row is copied into row_ at once, so Get returns stored values. On a failing step, eof_
// is set and the row emptied before throwing, so a later Get reports no current record.
void Query::Step() {
    int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) {
        int n = sqlite3_column_count(st_);
        row_.resize(n);
        for (int i = 0; i < n; ++i)
            row_[i] = (*types_)[i] ? ReadTyped(st_, i, *(*types_)[i]) : ReadUntyped(st_, i);
        return;
    }
    eof_ = true;
    row_.clear();
    if (rc != SQLITE_DONE) db_.ThrowReadError(rc);
}

void Query::MoveNext() {
    if (eof_) throw DaoError(daoerr::kNoCurrentRecord, "No hay registro activo.");
    Step();
}

int Query::FieldCount() const { return sqlite3_column_count(st_); }

std::string Query::FieldName(int i) const {
    const char* n = sqlite3_column_name(st_, i);
    return n ? n : "";
}

Value Query::Get(int i) const {
    if (eof_) throw DaoError(daoerr::kNoCurrentRecord, "No hay registro activo.");
    if (i < 0 || i >= static_cast<int>(row_.size()))
        throw DaoError(daoerr::kItemNotFound, "Columna inexistente.");
    return row_[i];
}

// Columns are searched in order with NameEquals, so when two columns share a name the first one
// wins.
Value Query::Get(std::string_view column) const {
    for (int i = 0; i < FieldCount(); ++i)
        if (NameEquals(FieldName(i), column)) return Get(i);
    throw DaoError(daoerr::kItemNotFound, "Columna inexistente: " + std::string(column));
}

}  // namespace kodavi
