#pragma once
// The data layer: a database handle over SQLite with table-type cursors on
// named indexes (Seek, Move*, AddNew/Edit/Update/Delete), nestable
// transactions and parameter-bound SQL. Errors carry the engine numbers that
// the error translation maps (3021, 3022, 3197, lock errors ...).
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/database/schema.h"
#include "runtime/values/value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace kodavi {

// Engine error numbers the program tests for.
namespace daoerr {
constexpr int kNoCurrentRecord = 3021;
constexpr int kDuplicateKey = 3022;
constexpr int kUpdateWithoutEdit = 3020;
constexpr int kFieldTooSmall = 3163;
constexpr int kRecordDeleted = 3167;
constexpr int kChangedByOther = 3197;
constexpr int kLocked = 3260;  // "currently locked by user ..."
constexpr int kItemNotFound = 3265;
constexpr int kNotAnIndex = 3015;
constexpr int kTableNotFound = 3078;
constexpr int kNotADatabase = 3343;  // "Unrecognized database format"
constexpr int kCannotOpen = 3044;
constexpr int kGeneric = 3146;  // any other engine failure
}  // namespace daoerr

// A table, field or index name as an SQL identifier ("VN SF LINE" included).
std::string QuoteIdentifier(std::string_view name);

// True for the engine's lock errors (3008, 3009, 3046, 3158, 3202, 3211,
// 3212, 3260, 3186 to 3189).
bool IsLockError(int number);

class DaoError : public std::runtime_error {
public:
    DaoError(int number, const std::string& description)
        : std::runtime_error(description), number_(number) {}
    int number() const { return number_; }
    std::string description() const { return what(); }

private:
    int number_;
};

class Recordset;
class Query;

class Database {
public:
    enum class OpenMode {
        CreateIfMissing,  // create the file with the whole schema when missing
        ExistingOnly,     // fail with kCannotOpen when the file is missing
        ExistingNoLink,   // as ExistingOnly, and a link anywhere in the path is
                          // refused (kCannotOpen): for files named by their
                          // folder's real path
    };

    // Opens a database of ours. A file that exists but is not an SQLite
    // database, or lacks our tables, throws DaoError(kNotADatabase).
    static std::unique_ptr<Database> Open(const std::string& path,
                                          OpenMode mode = OpenMode::CreateIfMissing);
    // An empty database without the program's tables (the grid work tables'
    // temporary database). Tables are added with CreateTable.
    static std::unique_ptr<Database> OpenScratch(const std::string& path);
    // Creates the schema in a fresh in-memory database (tests, tools).
    static std::unique_ptr<Database> OpenInMemory();

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::string& path() const { return path_; }
    sqlite3* handle() const { return db_; }

    // Table definitions known to this handle (the schema, plus CreateTable).
    const TableDef* tableDef(std::string_view name) const;
    void CreateTable(const TableDef& def);
    void DropTable(std::string_view name);
    bool HasTable(std::string_view name) const;

    // Transactions nest: the outermost is a real transaction, inner ones are
    // savepoints. CommitTrans/Rollback without a BeginTrans throw.
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    int TransactionDepth() const { return depth_; }

    // A table-type cursor on the named index (empty: the primary index).
    std::unique_ptr<Recordset> OpenTable(std::string_view table, std::string_view index = {});

    // SQL with bound parameters only ("?" placeholders). Returns rows changed.
    int Execute(const std::string& sql, const std::vector<Value>& params = {});
    // A forward-only read of a SELECT with bound parameters.
    std::unique_ptr<Query> Select(const std::string& sql, const std::vector<Value>& params = {});

    // Releases read locks held by finished statements. SQLite does this by
    // itself, so this does nothing; kept so callers read as the locking rules
    // are written (release after every seek, write and close).
    void Idle() {}

    // How long a statement waits on a lock held by another connection before
    // it fails with kLocked.
    void SetBusyTimeout(std::chrono::milliseconds timeout);
    std::chrono::milliseconds BusyTimeout() const { return busyTimeout_; }

    // Internal: prepared statements cached by their SQL text.
    sqlite3_stmt* Prepare(const std::string& sql);
    [[noreturn]] void ThrowLastError(int rc, std::string_view context = {}) const;
    // The same for a statement that only reads: a lock it meets says the
    // data could not be read (ThrowLastError's lock is a refused update).
    [[noreturn]] void ThrowReadError(int rc, std::string_view context = {}) const;
    // Changes whenever this connection writes or rolls back; cursors use it
    // to know whether a running scan is still valid.
    uint64_t Generation() const;
    // Whether the file itself holds the table's index as unique (a file of
    // another origin may hold a plain index under a unique one's name).
    bool IndexIsUnique(const TableDef& table, const IndexDef& index);

private:
    Database(sqlite3* db, std::string path);
    void CreateSchema();
    void CheckSchema();
    // The working tables of the declaration being edited, made from their
    // definitions (types, defaults, indexes) in this connection's temporary
    // schema, where they shadow the file's tables of the same names: the
    // edit is scratch, so loading and editing never wait for the disk, and
    // a save reads them and writes the file in one transaction of this
    // connection. Made before any statement that names them is prepared (a
    // statement compiled earlier would keep reading the file's tables).
    void CreateWorkingTables();
    void RegisterSchema();

    sqlite3* db_ = nullptr;
    std::string path_;
    int depth_ = 0;
    uint64_t rollbacks_ = 0;
    std::chrono::milliseconds busyTimeout_{2000};
    std::unordered_map<std::string, const TableDef*> tables_;  // upper-case name
    std::vector<std::unique_ptr<TableDef>> ownedDefs_;
    std::unordered_map<std::string, sqlite3_stmt*> stmtCache_;

    // SELECTs prepared once and kept, with the schema types of their
    // columns; a query takes one while it reads (a second reader of the same
    // text meanwhile gets a statement of its own).
    friend class Query;
    struct CachedSelect {
        sqlite3_stmt* st = nullptr;
        std::vector<std::optional<FieldType>> types;
        uint64_t typesOf = 0;  // the definitions' generation the types were read under
        bool busy = false;
        Query* reader = nullptr;  // the query reading through it (it finalizes a statement left
                                  // to it when the database closes first)
    };
    static constexpr size_t kMaxCachedSelects = 512;
    std::unordered_map<std::string, CachedSelect> selectCache_;
    uint64_t definitions_ = 1;  // raised when a table is made or dropped
    std::unordered_map<std::string, bool> uniqueIndexes_;  // upper-case index name; emptied with definitions_
};

// Rolls back on scope exit unless committed.
class Transaction {
public:
    explicit Transaction(Database& db) : db_(db) { db_.BeginTrans(); }
    ~Transaction() {
        if (!done_) {
            try { db_.Rollback(); } catch (...) {}
        }
    }
    void Commit() { db_.CommitTrans(); done_ = true; }
    void Rollback() { db_.Rollback(); done_ = true; }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Database& db_;
    bool done_ = false;
};

using Bookmark = int64_t;  // the row's rowid

class Recordset {
public:
    enum class EditMode { None, Edit, AddNew };

    Recordset(Database& db, const TableDef& def, const IndexDef* index);
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    const TableDef& def() const { return def_; }
    // Position of the field in def().fields, names compared without case; -1
    // when the table has no such field.
    int FieldIndex(std::string_view field) const;
    // Changes the index that orders the cursor and that Seek uses; the cursor
    // is left with no current row.
    void SetIndex(std::string_view indexName);
    const IndexDef* index() const { return index_; }

    // op is "=", ">=", ">", "<=", "<"; keys may be a prefix of the index's
    // fields. Comparisons follow index order: on a descending field ">="
    // finds the first entry at or after the key in that order, that is the
    // largest value not above the key. Sets NoMatch; on no match the cursor
    // has no current row.
    void Seek(std::string_view op, const std::vector<Value>& keys);
    bool NoMatch() const { return noMatch_; }

    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    bool HasCurrent() const { return current_.has_value(); }
    // Rows in the table (a count query).
    int64_t RecordCount() const;

    void AddNew();
    void Edit();    // throws kNoCurrentRecord, or kLocked when another connection holds the write lock
    void Update();  // writes; throws kDuplicateKey, kFieldTooSmall, kChangedByOther, kLocked
    void CancelUpdate();
    void Delete();  // the cursor is left on no current row
    EditMode editMode() const { return editMode_; }

    Value Get(std::string_view field) const;  // throws kItemNotFound / kNoCurrentRecord
    void Set(std::string_view field, const Value& value);  // only in AddNew/Edit
    void Set(std::string_view field, Value&& value);

    // A field of the current row, readable and (in AddNew/Edit) assignable.
    class FieldRef {
    public:
        FieldRef(Recordset& rs, std::string_view name) : rs_(rs), name_(name) {}
        FieldRef& operator=(const Value& v) { rs_.Set(name_, v); return *this; }
        Value value() const { return rs_.Get(name_); }
        operator Value() const { return value(); }
        int64_t toInt() const { return value().toInt(); }
        Money toMoney() const { return value().toMoney(); }
        double toDouble() const { return value().toDouble(); }
        Date toDate() const { return value().toDate(); }
        std::string toText() const { return value().toText(); }
        bool toBool() const { return value().toBool(); }

    private:
        Recordset& rs_;
        std::string name_;
    };
    FieldRef operator[](std::string_view field) { return FieldRef(*this, field); }
    Value operator[](std::string_view field) const { return Get(field); }

    Bookmark GetBookmark() const;  // throws kNoCurrentRecord
    void SetBookmark(Bookmark b);  // throws kNoCurrentRecord when the row is gone
    std::optional<Bookmark> LastModified() const { return lastModified_; }
    // Re-reads the current row from the database.
    void Refresh();

private:
    struct Row {
        int64_t rowid = 0;
        std::vector<Value> values;
    };
    struct EditBuffer {
        Row row;
        std::vector<bool> touched;
    };
    using Params = std::vector<std::pair<Value, const FieldType*>>;
    // A prepared statement kept by the cursor (owned by the database's
    // statement cache, which lives as long as the database).
    struct CachedInsert {
        sqlite3_stmt* st = nullptr;
        std::vector<int> fields;  // field positions, in parameter order
    };

    void SetIndexDef(const IndexDef* index);
    void FinalizeStepper();
    std::string BaseSelect() const;
    std::string OrderBy(bool reverse) const;
    std::string NavCondition(const Row& anchor, bool forward, bool inclusive, Params& params) const;
    void LoadRow(sqlite3_stmt* st, Row& row) const;
    void LoadField(sqlite3_stmt* st, size_t field, Value& value) const;
    // The current row from the running scan: its row id at once, each
    // field when it is first read (all of them before the scan moves on
    // without leaving a current row, or is closed).
    void LoadCurrentFromStepper();
    void ReadUnread() const;
    bool ReadRow(int64_t rowid, Row& row) const;
    bool FetchOne(const std::string& sql, const Params& params);
    void Step(bool forward);
    void CheckNotEditing() const;
    int FieldIndexOrThrow(std::string_view field) const;
    Value Normalize(int fieldIndex, Value v) const;
    void ExecWrite(const std::string& sql, const Params& params);
    void Insert();
    void LoadCurrent(sqlite3_stmt* st);
    // Where the cursor is: the anchor row when one is kept apart from the
    // current row, else the current row; nullptr when nowhere.
    const Row* Anchor() const;
    void KeepAnchorAndDropCurrent();
    void ClearStatementCache();

    Database& db_;
    const TableDef& def_;
    const IndexDef* index_ = nullptr;
    std::vector<int> keyCols_;  // field positions of the index
    std::vector<bool> keyDesc_;
    std::vector<FieldType> keyTypes_;
    std::string selectList_;
    // Mutable: a field of the current row not read yet is read from the
    // running scan the first time Get asks for it.
    mutable std::optional<Row> current_;
    // Fields of current_ (bit per position) still waiting in the scan's
    // row; nonzero only while stepper_ stands on current_.
    mutable uint64_t unread_ = 0;
    uint64_t lazyFields_ = 0;  // the fields a scan may leave unread (none past 64)
    // Where the cursor is, when that is not the current row (past EOF/BOF,
    // after Delete, or as it was before Edit/Refresh re-read the row).
    std::optional<Row> anchor_;
    // The edit or new row; meaningful only while editMode_ is not None. Kept
    // between rows so that adding many rows reuses its storage.
    EditBuffer buffer_;
    std::vector<Value> emptyRow_;        // every field's empty value
    std::vector<uint32_t> nameHashes_;   // case-insensitive hash of each field name
    mutable std::string lastField_;      // the name last looked up, exactly as given
    mutable int lastFieldIndex_ = -1;
    CachedInsert inserts_[2];            // [autonumber given]
    sqlite3_stmt* seeks_[5][8] = {};     // [operator][keys - 1], for the current index
    std::optional<Row> original_;  // current row as read by Edit
    EditMode editMode_ = EditMode::None;
    bool eof_ = true;
    bool bof_ = true;
    bool noMatch_ = false;
    std::optional<Bookmark> lastModified_;
    // A running scan that MoveNext/MovePrevious keep stepping while nothing
    // was written in between.
    sqlite3_stmt* stepper_ = nullptr;
    bool stepperForward_ = true;
    uint64_t stepperGeneration_ = 0;
    int64_t stepperRowid_ = 0;
};

// Forward-only result of a SELECT.
class Query {
public:
    Query(Database& db, sqlite3_stmt* st, bool owned);
    // Reads through a kept statement of the database, taken until the end.
    Query(Database& db, Database::CachedSelect& cached);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    bool Eof() const { return eof_; }
    void MoveNext();
    int FieldCount() const;
    std::string FieldName(int i) const;
    Value Get(int i) const;
    Value Get(std::string_view column) const;  // case-insensitive column name
    Value operator[](std::string_view column) const { return Get(column); }

private:
    friend class Database;
    void Step();
    Database& db_;
    sqlite3_stmt* st_;
    bool owned_;
    Database::CachedSelect* cached_ = nullptr;
    bool eof_ = false;
    std::vector<Value> row_;
    std::vector<std::optional<FieldType>> ownTypes_;
    const std::vector<std::optional<FieldType>>* types_ = &ownTypes_;
};

}  // namespace kodavi
