/*
 * Backs scrollable grids with a work table in the temporary SQLite database. SubfileGrid creates a
 * randomly named table with a line-number column plus one column per GridColumn. It fills the
 * table page by page from a row source (TableRowSource over a table cursor, SqlRowSource over a
 * query), reads pages back by line number, writes and deletes single rows, and tells its listeners
 * what changed. GridSorter sorts by renumbering the line column, either through an index or
 * through a column's own text order. Lines run from 0 to lastLine_ without gaps, and every
 * operation keeps them so.
 */
#include "runtime/screens/subfile.h"
#include "runtime/values/utf8.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>

#include "runtime/database/error_translation.h"
#include "runtime/system/msgbox.h"
#include "runtime/values/regional.h"
#include "runtime/screens/screen_host.h"
#include "runtime/database/tempdb.h"
#include "runtime/screens/form_values.h"
#include "runtime/values/field_text.h"
#include "runtime/values/date_rules.h"
#include "runtime/values/trim.h"

namespace kodavi {

namespace {

// This hidden column holds each row's 0-based display position. Page reads, writes, deletes and
// sorts all locate rows by it rather than by rowid.
constexpr const char* kLineField = "VN SF LINE";

std::string Quote(const std::string& name) { return QuoteIdentifier(name); }

// AutoNumber columns become plain Int32 in the work table, so values copied from the source are
// stored as given. Columns, Bind and Read all pass through this.
FieldType StoredType(FieldType t) { return t == FieldType::AutoNumber ? FieldType::Int32 : t; }

// A statement of our own, finalized when it goes out of scope (the data
// layer's cache keeps statements for the life of the connection, and work
// tables come and go with every screen).
class Stmt {
public:
    Stmt(Database& db, const std::string& sql) : db_(db) {
        // On failure the handle is finalized before ThrowLastError. The destructor does not run
        // for a constructor that throws, so this is the only place the handle is released.
        int rc = sqlite3_prepare_v2(db.handle(), sql.c_str(), -1, &st_, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(st_);
            st_ = nullptr;
            db.ThrowLastError(rc, sql);
        }
    }
    ~Stmt() { sqlite3_finalize(st_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    sqlite3_stmt* get() const { return st_; }
    // Clearing the bindings after the reset makes each use start with every parameter NULL instead
    // of the previous values.
    void Reset() {
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
    }
    // Runs to the end; throws on failure.
    void Run() {
        // Result rows are stepped through and dropped. The statement is reset before the error
        // check, so it can be run again even after a throw.
        int rc;
        while ((rc = sqlite3_step(st_)) == SQLITE_ROW) {
        }
        sqlite3_reset(st_);
        if (rc != SQLITE_DONE) db_.ThrowLastError(rc);
    }
    // Returns true while a row is available. At the end, or on an error, the statement is reset,
    // so the next Step starts the query again.
    bool Step() {
        int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW) return true;
        sqlite3_reset(st_);
        if (rc != SQLITE_DONE) db_.ThrowLastError(rc);
        return false;
    }

private:
    Database& db_;
    sqlite3_stmt* st_ = nullptr;
};

void Exec(Database& db, const std::string& sql) { Stmt(db, sql).Run(); }

// Binds by the column's stored type: currency as its raw integer, dates as their serial number,
// and text cut to the column size by utf8::Cut. Every other type is bound as an integer.
void Bind(sqlite3_stmt* st, int idx, const Value& v, const GridColumn& c) {
    switch (StoredType(c.type)) {
        case FieldType::Currency: sqlite3_bind_int64(st, idx, v.toMoney().raw()); return;
        case FieldType::Double: sqlite3_bind_double(st, idx, v.toDouble()); return;
        case FieldType::Date: sqlite3_bind_double(st, idx, v.toDate().serial()); return;
        case FieldType::Text: {
            std::string s = utf8::Cut(v.toText(), c.size);
            sqlite3_bind_text(st, idx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            return;
        }
        default: sqlite3_bind_int64(st, idx, v.toInt()); return;
    }
}

// Reverses Bind. A NULL cell reads as zero, an empty date or an empty text, never as a null Value.
Value Read(sqlite3_stmt* st, int col, const GridColumn& c) {
    const bool null = sqlite3_column_type(st, col) == SQLITE_NULL;
    switch (StoredType(c.type)) {
        case FieldType::Currency:
            return Value(Money::fromRaw(null ? 0 : sqlite3_column_int64(st, col)));
        case FieldType::Double: return Value(null ? 0.0 : sqlite3_column_double(st, col));
        case FieldType::Date:
            return Value(null ? Date::empty() : Date::fromSerial(sqlite3_column_double(st, col)));
        case FieldType::Text: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
            return Value(std::string(p ? p : "", p ? sqlite3_column_bytes(st, col) : 0));
        }
        default: return Value(static_cast<int64_t>(null ? 0 : sqlite3_column_int64(st, col)));
    }
}

// The hourglass while rows are loaded.
struct BusyPointer {
    // The destructor restores the pointer on every exit from the scope, including exceptions.
    BusyPointer() { SetBusyPointer(true); }
    ~BusyPointer() { SetBusyPointer(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

// Column names compare without case (ASCII), as field names do.
bool SameName(std::string_view a, std::string_view b) {
    // Comparing sizes first lets strings of different lengths fail before any character is
    // compared.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// When HasTable says no, sqlite_master is asked as well, matching the name without regard to case.
// Any object with that name counts, an index included.
bool TableExists(Database& db, const std::string& name) {
    if (db.HasTable(name)) return true;
    Stmt st(db, "SELECT 1 FROM sqlite_master WHERE name = ?1 COLLATE NOCASE");
    sqlite3_bind_text(st.get(), 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    return st.Step();
}

}  // namespace

// When the field exists, the table's definition supplies the stored spelling of its name, its
// stored type and its size, replacing what was passed. An unknown field keeps the name as given
// and GridColumn's default type and size.
GridColumn ColumnOf(const TableDef& table, const std::string& field, std::string caption,
                    std::string picture, int width) {
    GridColumn c;
    c.field = field;
    c.caption = std::move(caption);
    c.picture = std::move(picture);
    c.width = width;
    if (const FieldDef* f = table.field(field)) {
        c.field = f->name;
        c.type = StoredType(f->type);
        c.size = f->size;
    }
    return c;
}

// --- TableRowSource -------------------------------------------------------------

TableRowSource::TableRowSource(Database& db, const std::string& table, const std::string& index,
                               std::vector<std::string> fields)
    : cursor_(db.OpenTable(table, index)), fields_(std::move(fields)) {}

TableRowSource::~TableRowSource() = default;

// When a startKey callback gives a key, the walk starts at the first record at or after it on the
// cursor's index. Otherwise it starts at the first record.
void TableRowSource::First() {
    if (startKey) {
        if (auto key = startKey()) {
            cursor_->Seek(">=", *key);
            return;
        }
    }
    cursor_->MoveFirst();
}

bool TableRowSource::AtEnd() { return !cursor_->HasCurrent(); }

void TableRowSource::Next() { cursor_->MoveNext(); }

// A reader fills the row itself; otherwise the row gets one Value per listed field, in order. A
// false return means the condition rejected the row, and Load counts it as read without appending
// it.
bool TableRowSource::Read(std::vector<Value>& row) {
    if (reader) {
        reader(*cursor_, row);
    } else {
        row.resize(fields_.size());
        for (size_t i = 0; i < fields_.size(); ++i) row[i] = cursor_->Get(fields_[i]);
    }
    return !condition || condition(row);
}

// --- SqlRowSource ------------------------------------------------------------------

SqlRowSource::SqlRowSource(Database& db, std::string sql, std::vector<std::string> columns)
    : db_(db), sql_(std::move(sql)), names_(std::move(columns)) {}

SqlRowSource::~SqlRowSource() = default;

// Every run executes the query again, with the parameters the callback gives at that moment.
void SqlRowSource::First() {
    query_.reset();
    query_ = db_.Select(sql_, parameters ? parameters() : std::vector<Value>{});
    // Named columns are looked up once per run, not once per row.
    positions_.clear();
    // Positions are looked up again on each run, because the new query may return its columns in
    // another order.
    for (const std::string& name : names_) {
        int found = -1;
        for (int i = 0; i < query_->FieldCount() && found < 0; ++i)
            if (SameName(query_->FieldName(i), name)) found = i;
        if (found < 0) throw DaoError(daoerr::kItemNotFound, "Columna inexistente: " + name);
        positions_.push_back(found);
    }
}

// A source whose query has never run counts as finished.
bool SqlRowSource::AtEnd() { return !query_ || query_->Eof(); }

void SqlRowSource::Next() {
    if (query_ && !query_->Eof()) query_->MoveNext();
}

bool SqlRowSource::Read(std::vector<Value>& row) {
    // With no column names the row takes every column of the query, in the query's order.
    if (positions_.empty()) {
        row.resize(static_cast<size_t>(query_->FieldCount()));
        for (int i = 0; i < query_->FieldCount(); ++i) row[static_cast<size_t>(i)] = query_->Get(i);
    } else {
        row.resize(positions_.size());
        for (size_t i = 0; i < positions_.size(); ++i) row[i] = query_->Get(positions_[i]);
    }
    return !condition || condition(row);
}

// --- GridSorter ----------------------------------------------------------------------

void GridSorter::SubControl(const std::vector<GridColumn>& columns) {
    // A new column list forgets the created indexes and the directions. Create and Close call this
    // again after the table changes, so no stale flag points at an index of another table.
    columns_ = columns;
    indexCreated_.assign(columns.size(), false);
    lastAscending_.assign(columns.size(), false);
}

bool GridSorter::IndexCreated(int column) const {
    return column >= 0 && column < static_cast<int>(indexCreated_.size()) && indexCreated_[column];
}

bool GridSorter::LastSortAscending(int column) const {
    return column >= 0 && column < static_cast<int>(lastAscending_.size()) &&
           lastAscending_[column];
}

// A column with an order of its own: the rows are read, sorted here and
// numbered again. Equal values keep their order among themselves (reversed
// when descending, as the index walk does).
bool GridSorter::ReorderByTextOrder(const GridColumn& col, bool ascending) {
    Database& db = *SubBase;
    struct Row {
        int64_t rowid;
        std::string text;
        int64_t line;
    };
    std::vector<Row> rows;
    {
        Stmt sel(db, "SELECT rowid, " + Quote(col.field) + ", " + Quote(kLineField) + " FROM " +
                         Quote(SubTName));
        while (sel.Step()) {
            const unsigned char* t = sqlite3_column_text(sel.get(), 1);
            rows.push_back({sqlite3_column_int64(sel.get(), 0), t ? reinterpret_cast<const char*>(t) : "",
                            sqlite3_column_int64(sel.get(), 2)});
        }
    }
    // Ties fall back to the current line, so equal texts keep their order when ascending and
    // reverse it when descending.
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        const int c = col.textOrder(a.text, b.text);
        if (c != 0) return ascending ? c < 0 : c > 0;
        return ascending ? a.line < b.line : a.line > b.line;
    });
    Transaction tx(db);
    Stmt upd(db, "UPDATE " + Quote(SubTName) + " SET " + Quote(kLineField) + " = ? WHERE rowid = ?");
    for (size_t i = 0; i < rows.size(); ++i) {
        sqlite3_bind_int64(upd.get(), 1, static_cast<sqlite3_int64>(i));
        sqlite3_bind_int64(upd.get(), 2, rows[i].rowid);
        upd.Run();
        upd.Reset();
    }
    tx.Commit();
    return true;
}

// Sord, when given, presets the last direction, with 1 meaning ascending, and the direction then
// flips. Sord 1 therefore gives a descending sort, and any other Sord an ascending one. Without
// Sord, clicks alternate, and the first click sorts ascending.
bool GridSorter::Reorder(int ColIndex, std::optional<int> Sord) {
    if (ColIndex < 0 || ColIndex >= static_cast<int>(columns_.size())) return false;
    if (Sord) lastAscending_[ColIndex] = *Sord == 1;
    if (!SubBase || SubTName.empty()) return false;
    Database& db = *SubBase;
    const GridColumn& col = columns_[ColIndex];
    {
        Stmt any(db, "SELECT 1 FROM " + Quote(SubTName) + " LIMIT 1");
        // An empty table is not sorted, and the caller gets false, so the grid is left as it was.
        // The preset direction from Sord is kept all the same.
        if (!any.Step()) return false;
    }
    if (col.type == FieldType::Text && col.size == 0) return false;  // a memo

    // One index per column and opening, kept for the next clicks. Index
    // names belong to the whole database, so they carry the table's name.
    if (!indexCreated_[ColIndex]) {
        // The index name joins the table's name and the field's name with a blank; for example,
        // table T and field Qty give an index named "T Qty".
        Exec(db, "CREATE INDEX IF NOT EXISTS " + Quote(SubTName + " " + col.field) + " ON " +
                     Quote(SubTName) + " (" + Quote(col.field) + ")");
        indexCreated_[ColIndex] = true;
    }
    const bool ascending = !lastAscending_[ColIndex];
    lastAscending_[ColIndex] = ascending;
    if (col.textOrder) return ReorderByTextOrder(col, ascending);
    const std::string dir = ascending ? " ASC" : " DESC";
    // Rows with equal values keep their order among themselves (reversed
    // when descending, as walking the index backwards gives them).
    const std::string t = Quote(SubTName);
    Transaction tx(db);
    Exec(db, "UPDATE " + t + " SET " + Quote(kLineField) + " = r.n FROM (SELECT rowid AS id, " +
                 "ROW_NUMBER() OVER (ORDER BY " + Quote(col.field) + dir + ", " +
                 Quote(kLineField) + dir + ") - 1 AS n FROM " + t + ") AS r WHERE " + t +
                 ".rowid = r.id");
    tx.Commit();
    return true;
}

// --- SubfileGrid --------------------------------------------------------------------

struct SubfileGrid::Statements {
    // The statements are prepared once per Create and reused for every append and page read. Close
    // destroys them before the table is dropped.
    Stmt insert;
    Stmt page;
    Statements(Database& db, const std::string& insertSql, const std::string& pageSql)
        : insert(db, insertSql), page(db, pageSql) {}
};

SubfileGrid::SubfileGrid(std::vector<GridColumn> columns, bool onePass)
    : columns_(std::move(columns)), onePass_(onePass) {
    // Types are normalized once here, so AutoNumber never reaches Bind, Read or the table
    // definition.
    for (auto& c : columns_) c.type = StoredType(c.type);
    sorter_.SubControl(columns_);
}

// Errors from Close are swallowed because a destructor must not throw. Listeners get GridGone
// afterwards, through a copy of the list, so one that removes itself does not disturb the loop.
SubfileGrid::~SubfileGrid() {
    try {
        Close();
    } catch (...) {
    }
    for (auto* l : std::vector<Listener*>(listeners_)) l->GridGone();
}

// Any table already open is closed and dropped first, so a second Create starts an empty grid.
bool SubfileGrid::Create() {
    Close();
    Database* db = nullptr;
    try {
        db = temp_database::TempDatabase(1);
    } catch (const DaoError&) {
        return false;  // the reason was shown
    }
    TableDef def;
    def.fields.push_back({kLineField, FieldType::Int32, 0});
    for (const auto& c : columns_) def.fields.push_back({c.field, c.type, c.size});
    // A random name that already exists is retried, up to ten attempts in all. A tenth clash, or
    // any other error, shows a message and returns false with nothing open.
    for (int tries = 1;; ++tries) {
        def.name = field_text::RandomName();
        def.indexes = {{def.name + " VN KEY", {{kLineField, false}}, false, false}};
        try {
            if (TableExists(*db, def.name)) throw DaoError(3010, "La tabla ya existe.");
            db->CreateTable(def);
            break;
        } catch (const DaoError& e) {
            if (e.number() == 3010 && tries < 10) continue;
            if (e.number() == 3010)
                MsgBox("Serializer Error");
            else
                MsgBox(" Error creating SubFile " + std::to_string(e.number()));
            return false;
        }
    }
    std::string fields, marks;
    for (size_t i = 0; i < columns_.size(); ++i) {
        fields += ", " + Quote(columns_[i].field);
        // Placeholders are numbered: ?1 is the line and column i is ?(i+2). With two columns, for
        // example, the insert ends in VALUES (?1, ?2, ?3).
        marks += ", ?" + std::to_string(i + 2);
    }
    const std::string t = Quote(def.name);
    try {
        // The page query takes lines in the half-open range [?1, ?2), ordered by line. Its first
        // result column is the line itself, which is why ReadRows reads column i+1 for grid column
        // i.
        stmts_ = std::make_unique<Statements>(
            *db, "INSERT INTO " + t + " (" + Quote(kLineField) + fields + ") VALUES (?1" + marks + ")",
            "SELECT " + Quote(kLineField) + fields + " FROM " + t + " WHERE " + Quote(kLineField) +
                " >= ?1 AND " + Quote(kLineField) + " < ?2 ORDER BY " + Quote(kLineField));
    } catch (const DaoError& e) {
        // If the statements cannot be prepared, the table just made is dropped, so no orphan is
        // left behind.
        try { db->DropTable(def.name); } catch (...) {}
        MsgBox(" Error creating SubFile " + std::to_string(e.number()));
        return false;
    }
    base_ = db;
    table_ = def.name;
    open_ = true;
    // A lastLine_ of -1 means empty. allLoaded_ stays true until a full reload finds a source with
    // rows.
    lastLine_ = -1;
    allLoaded_ = true;
    currentRow_ = -1;
    currentColumn_ = -1;
    topRow_ = 0;
    sorter_.SubBase = db;
    sorter_.SubTName = table_;
    sorter_.SubControl(columns_);
    return true;
}

// Closing an unopened grid does nothing. Otherwise the statements are finalized before the table
// they refer to is dropped, and every position goes back to its empty state.
void SubfileGrid::Close() {
    if (!open_) return;
    open_ = false;
    stmts_.reset();
    try {
        base_->DropTable(table_);
    } catch (const DaoError&) {
        // The temporary database goes away at the end of the program anyway.
    }
    sorter_.SubBase = nullptr;
    sorter_.SubTName.clear();
    sorter_.SubControl(columns_);
    table_.clear();
    base_ = nullptr;
    lastLine_ = -1;
    allLoaded_ = true;
    currentRow_ = -1;
    topRow_ = 0;
    // Listeners hear of the reset even when Close runs from the destructor, before they get
    // GridGone.
    NotifyReset();
}

// Rows shorter than the column list are padded with empty Values, and longer rows lose their extra
// values. lastLine_ moves only after the insert succeeds, so a failed insert leaves the count
// unchanged. No listener is told here.
void SubfileGrid::Append(const std::vector<Value>& row) {
    sqlite3_stmt* st = stmts_->insert.get();
    stmts_->insert.Reset();
    sqlite3_bind_int64(st, 1, lastLine_ + 1);
    for (size_t i = 0; i < columns_.size(); ++i)
        Bind(st, static_cast<int>(i + 2), i < row.size() ? row[i] : Value(), columns_[i]);
    stmts_->insert.Run();
    ++lastLine_;
}

// Calls made while a load is running are ignored through loading_, which Done clears on every
// exit, throws included.
void SubfileGrid::Load(int action, int uptoLine) {
    if (!open_ || loading_) return;
    const int before = lastLine_;
    const bool full = action == kFullReload;
    std::optional<DaoError> failure;
    {
        BusyPointer hourglass;
        loading_ = true;
        struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{loading_};
        readLastLoad_ = 0;
        try {
            Transaction tx(*base_);
            if (full) {
                Exec(*base_, "DELETE FROM " + Quote(table_));
                lastLine_ = -1;
                // allLoaded_ stays false only when there is a source and it has a first row.
                allLoaded_ = !source_;
                if (source_) {
                    source_->First();
                    if (source_->AtEnd()) allLoaded_ = true;
                }
            }
            if (!allLoaded_ && source_) {
                std::vector<Value> row;
                while (!source_->AtEnd()) {
                    // In paged mode, reading stops once lastLine_ reaches uptoLine plus kPageSize.
                    // The stop is only considered before the first read, or after more than
                    // kPageSize reads, so a load that reads anything reads over a page, or else
                    // the rest of the source. Rejected rows count as read. In one-pass mode,
                    // everything is read.
                    if (!onePass_ && lastLine_ >= uptoLine + kPageSize &&
                        (readLastLoad_ == 0 || readLastLoad_ > kPageSize))
                        break;  // more rows remain
                    row.clear();
                    if (source_->Read(row)) Append(row);
                    ++readLastLoad_;
                    source_->Next();
                }
                if (source_->AtEnd()) allLoaded_ = true;
            }
            tx.Commit();
            // loadFailed_ is cleared only by a full reload that succeeds.
            if (full) loadFailed_ = false;
        } catch (const DaoError& e) {
            // Nothing of this load stays (the work table is rolled back with
            // it); the grid shows what it had and stops asking for more.
            lastLine_ = before;
            allLoaded_ = true;
            loadFailed_ = true;
            failure = e;
        }
    }
    // The error is reported after the busy pointer is restored and loading_ is cleared.
    if (failure) db_errors::HandleError(*failure);
    // A full reload always resets the listeners, while a page load notifies them only when lines
    // were added.
    if (full)
        NotifyReset();
    else if (lastLine_ != before)
        NotifyAdded();
}

void SubfileGrid::SetAllowAddNew(bool allow) {
    if (allowAddNew_ == allow) return;
    allowAddNew_ = allow;
    // Without the new-row line, a current row standing on it, one past lastLine_, no longer
    // exists.
    if (!allow && currentRow_ > lastLine_) currentRow_ = -1;
    NotifyReset();
}

void SubfileGrid::SetNewRowValues(std::vector<Value> values) {
    newRow_ = std::move(values);
    // The new-row line sits at index RowCount(), right after the stored rows.
    NotifyChanged(RowCount());
}

void SubfileGrid::SetColumnList(int column, std::vector<Value> keys, std::vector<std::string> texts) {
    if (column < 0 || column >= ColumnCount()) return;
    auto& c = columns_[static_cast<size_t>(column)];
    c.listKeys = std::move(keys);
    c.listTexts = std::move(texts);
    NotifyReset();
}

// Values for the new-row line live only in newRow_, padded to the column count. A stored row is
// read, changed in one column and written back whole. A row that cannot be read is left alone.
void SubfileGrid::SetCell(int row, int column, const Value& value) {
    if (column < 0 || column >= ColumnCount()) return;
    if (IsNewRowLine(row)) {
        std::vector<Value> values = newRow_;
        values.resize(columns_.size());
        values[static_cast<size_t>(column)] = value;
        SetNewRowValues(std::move(values));
        return;
    }
    std::vector<Value> values = RowValues(row);
    if (values.empty()) return;
    values[static_cast<size_t>(column)] = value;
    WriteRow(row, values);
}

void SubfileGrid::SetColumnLocked(int column, bool locked) {
    if (column >= 0 && column < ColumnCount()) columns_[static_cast<size_t>(column)].locked = locked;
}

void SubfileGrid::SetColumnNewRowOnly(int column, bool newRowOnly) {
    if (column >= 0 && column < ColumnCount())
        columns_[static_cast<size_t>(column)].newRowOnly = newRowOnly;
}

bool SubfileGrid::CellLocked(int row, int column) const {
    if (column < 0 || column >= ColumnCount()) return true;
    const GridColumn& c = columns_[static_cast<size_t>(column)];
    // An out-of-range column counts as locked. A newRowOnly column can be edited only on the
    // new-row line.
    return c.locked || (c.newRowOnly && !IsNewRowLine(row));
}

// Returns the new row's line, or -1 when the grid is closed. The row goes after every loaded row,
// even while the source still has rows to load.
int SubfileGrid::AddRow(const std::vector<Value>& row) {
    if (!open_) return -1;
    Append(row);
    NotifyAdded();
    return lastLine_;
}

// Every column is rewritten from values, with missing trailing ones stored as empty Values. The
// statement is prepared on each call rather than kept.
bool SubfileGrid::WriteRow(int row, const std::vector<Value>& values) {
    if (!open_ || row < 0 || row > lastLine_) return false;
    std::string sets;
    for (size_t i = 0; i < columns_.size(); ++i)
        sets += (i ? ", " : "") + Quote(columns_[i].field) + " = ?" + std::to_string(i + 2);
    Stmt st(*base_, "UPDATE " + Quote(table_) + " SET " + sets + " WHERE " + Quote(kLineField) + " = ?1");
    sqlite3_bind_int64(st.get(), 1, row);
    for (size_t i = 0; i < columns_.size(); ++i)
        Bind(st.get(), static_cast<int>(i + 2), i < values.size() ? values[i] : Value(), columns_[i]);
    st.Run();
    NotifyChanged(row);
    return true;
}

bool SubfileGrid::DeleteRow(int row) {
    if (!open_ || row < 0 || row > lastLine_) return false;
    const std::string t = Quote(table_), line = Quote(kLineField);
    Transaction tx(*base_);
    {
        Stmt del(*base_, "DELETE FROM " + t + " WHERE " + line + " = ?1");
        sqlite3_bind_int64(del.get(), 1, row);
        del.Run();
        Stmt up(*base_, "UPDATE " + t + " SET " + line + " = " + line + " - 1 WHERE " + line + " > ?1");
        sqlite3_bind_int64(up.get(), 1, row);
        up.Run();
    }
    tx.Commit();
    --lastLine_;
    // Example: after the delete lastLine_ is 3. With add-new allowed, a current row of 4 (the
    // new-row line) is kept and 5 drops to 3. Without add-new, 4 drops to 3.
    if (currentRow_ > lastLine_ + (allowAddNew_ ? 1 : 0)) currentRow_ = lastLine_;
    NotifyReset();
    return true;
}

void SubfileGrid::EnsureRows(int firstRow, int count) {
    if (!open_ || allLoaded_ || loading_) return;
    // Asks for another page when the rows wanted, plus a page, reach past what is loaded. Load
    // then reads on until lastLine_ passes its old value plus count plus kPageSize.
    if (firstRow + count + kPageSize >= lastLine_) Load(kNextPage, lastLine_ + count);
}

// Returns up to count rows starting at firstRow, fewer at the end of the table. Nothing is loaded
// from the source here, so callers use EnsureRows first for rows not yet read.
std::vector<std::vector<Value>> SubfileGrid::ReadRows(int firstRow, int count) const {
    std::vector<std::vector<Value>> rows;
    if (!open_ || count <= 0) return rows;
    Stmt& st = stmts_->page;
    st.Reset();
    sqlite3_bind_int64(st.get(), 1, firstRow);
    sqlite3_bind_int64(st.get(), 2, static_cast<int64_t>(firstRow) + count);
    while (st.Step()) {
        std::vector<Value> row(columns_.size());
        for (size_t i = 0; i < columns_.size(); ++i)
            row[i] = Read(st.get(), static_cast<int>(i + 1), columns_[i]);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<Value> SubfileGrid::RowValues(int row) const {
    // An empty result marks a row outside the stored lines; SetCell relies on it to skip such
    // rows.
    if (row < 0 || row > lastLine_) return {};
    auto rows = ReadRows(row, 1);
    return rows.empty() ? std::vector<Value>{} : std::move(rows.front());
}

// Precedence runs check box first, then list lookup, then a regional picture, then formatting by
// type. List keys are compared through toText, so a key matches a value of another kind that gives
// the same text.
std::string SubfileGrid::CellText(int column, const Value& value) const {
    if (column < 0 || column >= ColumnCount()) return {};
    const GridColumn& c = columns_[column];
    if (c.checkBox) return value.toInt() != 0 ? "1" : "0";
    if (!c.listKeys.empty()) {
        for (size_t i = 0; i < c.listKeys.size() && i < c.listTexts.size(); ++i)
            if (c.listKeys[i].toText() == value.toText()) return c.listTexts[i];
        // An unlisted key shows as itself, unless the column hides it.
        if (c.unlistedBlank) return {};
    }
    if (c.regional && !c.picture.empty() && c.type != FieldType::Text &&
        c.type != FieldType::Date)
        return regional::FormatNumber(value, c.picture);
    switch (c.type) {
        case FieldType::Text: return value.toText();
        case FieldType::Date:
            // Dates without a picture use day/month/year.
            return date_rules::FormatDate(value.toDate(), c.picture.empty() ? "dd/mm/yyyy" : c.picture);
        case FieldType::Currency:
            return c.picture.empty() ? value.toMoney().toString()
                                     : field_text::FormatNumber(value.toMoney(), c.picture);
        case FieldType::Double:
            return field_text::FormatNumber(value.toDouble(),
                                              c.picture.empty() ? "0.##########" : c.picture);
        default:
            return c.picture.empty()
                       ? std::to_string(value.toInt())
                       : field_text::FormatNumber(static_cast<double>(value.toInt()), c.picture);
    }
}

// Reverses CellText for typed input. A list column maps the shown text back to its key, ignoring
// trailing blanks, and gives an empty text or 0 for text it does not know. Parse errors are not
// reported: the date error flag is ignored, and unparsable money becomes Money().
Value SubfileGrid::CellValue(int column, const std::string& text) const {
    if (column < 0 || column >= ColumnCount()) return {};
    const GridColumn& c = columns_[static_cast<size_t>(column)];
    if (!c.listKeys.empty()) {
        const std::string wanted = TrimTrailingBlanks(text);
        for (size_t i = 0; i < c.listKeys.size() && i < c.listTexts.size(); ++i) {
            if (TrimTrailingBlanks(c.listTexts[i]) == wanted) return c.listKeys[i];
        }
        return c.type == FieldType::Text ? Value(std::string()) : Value(0);
    }
    switch (c.type) {
        // The text is cut to the column size. A size of 0, a memo, keeps the whole text.
        case FieldType::Text: return Value(utf8::Cut(text, c.size > 0 ? c.size : static_cast<int>(text.size())));
        case FieldType::Date: {
            std::string picture = c.picture.empty() ? "dd/mm/yyyy" : c.picture;
            bool error = false;
            return Value(field_text::CharToDate(text, picture, error));
        }
        case FieldType::Currency:
            return Value(c.digits > 0 ? form_helpers::ValCurrency(text, c.digits, c.decimals)
                                      : Money::parse(text).value_or(Money()));
        case FieldType::Double:
            return Value(c.digits > 0 ? form_helpers::ValDouble(text, c.digits, c.decimals)
                                      : Money::parse(text).value_or(Money()).toDouble());
        // A column without digits parses with 5 digits as Int16 and with 10 for the other
        // whole-number types.
        case FieldType::Int16:
            return Value(static_cast<int64_t>(form_helpers::ValShort(text, c.digits > 0 ? c.digits : 5)));
        default:
            return Value(static_cast<int64_t>(form_helpers::ValLong(text, c.digits > 0 ? c.digits : 10)));
    }
}

// A row that is neither a stored line nor the new-row line becomes -1. An out-of-range column
// leaves the current column unchanged. Unlike MoveTo, this tells no listener.
void SubfileGrid::SetCurrent(int row, int column) {
    currentRow_ = row >= 0 && (row <= lastLine_ || IsNewRowLine(row)) ? row : -1;
    if (column >= 0 && column < ColumnCount()) currentColumn_ = column;
}

void SubfileGrid::MoveTo(int row, int topRow) {
    currentRow_ = row >= 0 && (row <= lastLine_ || IsNewRowLine(row)) ? row : -1;
    topRow_ = std::max(0, topRow);
    NotifyMoved();
}

// Picks the first visible unlocked column, or column 0 if there is none. It picks row 0 when there
// is a row, or a new-row line, to stand on.
void SubfileGrid::EnsureCurrentCell() {
    bool moved = false;
    if (currentColumn_ < 0) {
        currentColumn_ = 0;
        for (int i = 0; i < ColumnCount(); ++i) {
            if (columns_[i].visible && !columns_[i].locked) {
                currentColumn_ = i;
                break;
            }
        }
        moved = true;
    }
    if (currentRow_ < 0 && (RowCount() > 0 || allowAddNew_)) {
        currentRow_ = 0;
        moved = true;
    }
    if (moved) NotifyMoved();
}

void SubfileGrid::Reload(bool keepPosition) {
    int keepLine = -1;
    int height = 0;
    if (keepPosition && currentRow_ >= 0) {
        keepLine = currentRow_;
        height = std::max(0, currentRow_ - topRow_);
    }
    currentRow_ = -1;
    topRow_ = 0;
    Load(kFullReload, keepLine);
    if (keepLine >= 0 && keepLine <= lastLine_) {
        currentRow_ = keepLine;
        topRow_ = std::max(0, keepLine - height);
    }
    NotifyMoved();
}

// Sort errors are reported and leave the grid as it was. After a successful sort, the first row
// becomes current and the view returns to the top.
void SubfileGrid::Sort(int column, std::optional<int> order) {
    if (!open_) return;
    bool sorted = false;
    try {
        sorted = sorter_.Reorder(column, order);
    } catch (const DaoError& e) {
        db_errors::HandleError(e);
    }
    if (!sorted) return;
    NotifyReset();
    currentRow_ = RowCount() > 0 ? 0 : -1;
    topRow_ = 0;
    NotifyMoved();
}

void SubfileGrid::AddListener(Listener* listener) {
    // A listener added twice is stored once, so it is told of each change only once.
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void SubfileGrid::RemoveListener(Listener* listener) { std::erase(listeners_, listener); }

// Each notifier iterates over a copy of the list, so a listener may add or remove listeners from
// inside its callback.
void SubfileGrid::NotifyReset() {
    for (auto* l : std::vector<Listener*>(listeners_)) l->GridReset();
}

void SubfileGrid::NotifyAdded() {
    for (auto* l : std::vector<Listener*>(listeners_)) l->GridRowsAdded();
}

void SubfileGrid::NotifyMoved() {
    for (auto* l : std::vector<Listener*>(listeners_)) l->GridMoved(currentRow_, topRow_);
}

void SubfileGrid::NotifyChanged(int row) {
    for (auto* l : std::vector<Listener*>(listeners_)) l->GridRowChanged(row);
}

// --- grid_tools ---------------------------------------------------------------------------

const GridFont& SubfileGrid::ColumnFont(int column) const {
    // A style set named after the column number followed by SC, such as "3SC" for column 3,
    // overrides the grid font for that column.
    const std::string name = std::to_string(column) + "SC";
    for (const auto& set : styleSets_)
        if (set.name == name) return set.font;
    return font_;
}

namespace grid_tools {

namespace {
bool Enterable(const GridColumn& c) { return c.visible && !c.locked; }
}  // namespace

void ShowBookmark(SubfileGrid& grid, int row, int position) {
    // A negative position keeps the current top row. Otherwise the row is shown position lines
    // below the top; for example, row 25 at position 5 gives top 20.
    const int top = position < 0 ? grid.TopRow() : std::max(0, row - position);
    grid.MoveTo(row, top);
}

bool KeyChanged(const Value& oldKey, const Value& newKey, int oldCount, int newCount, bool flag) {
    // With a null new key, a change means the counts differ, or that there was nothing before and
    // flag is set. Example: counts 3 and 3 give false; counts 0 and 0 with flag give true.
    // Otherwise the keys are compared as text.
    if (newKey.isNull()) return oldCount != newCount || (oldCount == 0 && flag);
    return oldKey.toText() != newKey.toText();
}

void HitTest(const SubfileGrid& grid, int& direction, int row, int column) {
    // A direction is set only when none is pending and the row is valid. A click above the current
    // row gives kUp, a click on an earlier column of the same row gives kBackward, and anything
    // else leaves kNone.
    if (direction != kNone || row < 0) return;
    if (row < grid.CurrentRow())
        direction = kUp;
    else if (row == grid.CurrentRow() && column >= 0 && column < grid.CurrentColumn())
        direction = kBackward;
}

// Computes the target cell without moving to it, and always leaves direction at kNone. kForward
// goes to the next enterable column, or else to the first enterable column of the next row. Past
// the last row it goes to the new-row line, unlocking the listed columns, when add-new is allowed,
// and otherwise it stays put. kBackward mirrors this; above row 0 the row becomes -1 and the
// column stays the current one.
void NextCell(SubfileGrid& grid, int& direction, int& column, int& row,
              const std::vector<int>& unlock) {
    const auto& cols = grid.Columns();
    const int n = grid.ColumnCount();
    const int current = grid.CurrentColumn();
    row = grid.CurrentRow();
    column = current;
    if (direction == kForward) {
        for (int c = current + 1; c < n; ++c)
            if (Enterable(cols[static_cast<size_t>(c)])) {
                column = c;
                direction = kNone;
                return;
            }
        ++row;
        if (row >= grid.RowCount()) {
            if (!grid.AllowAddNew()) {  // no row to go to: the cell stays
                row = grid.CurrentRow();
                direction = kNone;
                return;
            }
            // The new-row line is one past the last stored row.
            row = grid.RowCount();  // the new-row line
            for (int c : unlock) grid.SetColumnLocked(c, false);
        }
        column = 0;
        for (int c = 0; c < n; ++c)
            if (Enterable(cols[static_cast<size_t>(c)])) {
                column = c;
                break;
            }
    } else if (direction == kBackward) {
        // std::min guards against a current column beyond the column count. A current column of -1
        // searches nothing and falls through to the previous row.
        for (int c = std::min(current, n) - 1; c >= 0; --c)
            if (Enterable(cols[static_cast<size_t>(c)])) {
                column = c;
                direction = kNone;
                return;
            }
        --row;
        if (row >= 0)
            for (int c = n - 1; c >= 0; --c)
                if (Enterable(cols[static_cast<size_t>(c)])) {
                    column = c;
                    break;
                }
    }
    direction = kNone;
}

}  // namespace grid_tools

}  // namespace kodavi
