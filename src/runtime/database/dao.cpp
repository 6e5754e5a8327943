// The data layer: the database, its schema, transactions and statements.
// Recordsets live in dao_recordset*.cpp, queries in dao_query.cpp.
#include "runtime/database/dao_internal.h"
#include "runtime/database/engine_reason.h"

#include <filesystem>

#include "runtime/database/database_access.h"

namespace kodavi {

using namespace dao_internal;

// Wraps the name in double quotes and doubles each embedded quote: a"b becomes "a""b". Spaces need
// no escaping inside the quotes.
std::string QuoteIdentifier(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

bool IsLockError(int n) {
    switch (n) {
        case 3008: case 3009: case 3046: case 3158: case 3202: case 3211: case 3212: case 3260:
            return true;
        // Besides the listed numbers, any number from 3186 through 3189 counts as a lock error.
        default: return n >= 3186 && n <= 3189;
    }
}

// ---------------------------------------------------------------- Database

Database::Database(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

Database::~Database() {
    // Cached statements are finalized before the connection closes. A cached SELECT still being
    // read is handed over to its Query, which finalizes it later, so the statement is not freed
    // under a live reader.
    for (auto& [sql, st] : stmtCache_) sqlite3_finalize(st);
    for (auto& [sql, cached] : selectCache_) {
        if (cached.reader) {
            // A query still open finalizes its statement when it ends.
            cached.reader->owned_ = true;
            cached.reader->cached_ = nullptr;
        } else {
            sqlite3_finalize(cached.st);
        }
    }
    if (db_) sqlite3_close_v2(db_);
}

// SQLITE_OPEN_NOMUTEX drops the engine's own locking, so one handle is only used from one thread
// at a time.
static sqlite3* OpenHandle(const std::string& path, int flags) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // The engine's message is taken before the failed handle is closed. A failure mapped only
        // to kGeneric is reported as kCannotOpen.
        std::string msg = EngineFailure(db, rc);
        if (db) sqlite3_close_v2(db);
        int n = MapError(rc);
        throw DaoError(n == daoerr::kGeneric ? daoerr::kCannotOpen : n,
                       "No se pudo abrir la base de datos " + path + ": " + msg);
    }
    // Extended codes let MapError tell failures apart by their extended numbers.
    sqlite3_extended_result_codes(db, 1);
    return db;
}

std::unique_ptr<Database> Database::Open(const std::string& path, OpenMode mode) {
    // Existence is checked first: SQLITE_OPEN_CREATE is passed only for a missing file, and only
    // CreateIfMissing lets one be made.
    bool exists = std::filesystem::exists(path);
    if (!exists && mode != OpenMode::CreateIfMissing)
        throw DaoError(daoerr::kCannotOpen, "No se encuentra la base de datos " + path);
    sqlite3* h = OpenHandle(path, SQLITE_OPEN_READWRITE | (exists ? 0 : SQLITE_OPEN_CREATE) |
                                      (mode == OpenMode::ExistingNoLink ? SQLITE_OPEN_NOFOLLOW : 0));
    std::unique_ptr<Database> db(new Database(h, path));
    // The engine falls back to reading only, without a word, when the file
    // cannot be written: the first write would fail late and without its
    // cause.
    if (sqlite3_db_readonly(h, "main") == 1) {
        // WhyNotWritable supplies the cause when it can find one; an empty answer falls back to a
        // generic message.
        const std::string whyNot = database_access::WhyNotWritable(path);
        throw DaoError(daoerr::kCannotOpen,
                       whyNot.empty() ? "No se puede escribir en la base de datos " + path + "." : whyNot);
    }
    // The stored default timeout (2000 ms) is applied to the fresh handle.
    db->SetBusyTimeout(db->busyTimeout_);
    try {
        // A rollback journal with full sync keeps the file consistent after a crash or power loss.
        db->Execute("PRAGMA journal_mode=DELETE");
        db->Execute("PRAGMA synchronous=FULL");
        db->CheckSchema();
        db->CreateWorkingTables();
    } catch (const DaoError& e) {
        // A file is called foreign only when its contents say so; a full
        // disk, a failing one or a read-only file is said as what it is.
        if (e.number() == daoerr::kNotADatabase)
            throw DaoError(daoerr::kNotADatabase,
                           "El archivo " + path + " no es una base de datos de Kodavi.");
        // Generic errors get the path and context added; every other DaoError, such as a lock,
        // propagates unchanged.
        if (e.number() == daoerr::kGeneric)
            throw DaoError(e.number(), "No se pudo abrir la base de datos " + path + ": " + e.description());
        throw;
    }
    return db;
}

// No schema check and no working tables: the caller adds tables with CreateTable.
std::unique_ptr<Database> Database::OpenScratch(const std::string& path) {
    sqlite3* h = OpenHandle(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    std::unique_ptr<Database> db(new Database(h, path));
    db->SetBusyTimeout(db->busyTimeout_);
    // Work tables are disposable: no need to pay for durability.
    db->Execute("PRAGMA journal_mode=MEMORY");
    db->Execute("PRAGMA synchronous=OFF");
    return db;
}

// No busy timeout is set here, since nothing else can reach an in-memory database.
std::unique_ptr<Database> Database::OpenInMemory() {
    sqlite3* h = OpenHandle(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    std::unique_ptr<Database> db(new Database(h, ":memory:"));
    db->CreateSchema();
    db->CreateWorkingTables();
    return db;
}

void Database::SetBusyTimeout(std::chrono::milliseconds timeout) {
    busyTimeout_ = timeout;
    sqlite3_busy_timeout(db_, static_cast<int>(timeout.count()));
}

// Reads every table name, upper-cased. A file with no tables is treated as new and gets the whole
// schema. A file whose tables lack PARAMETROS or DECJURESCRIBANOSSELLOS is refused as foreign.
void Database::CheckSchema() {
    std::vector<std::string> have;
    {
        auto q = Select("SELECT name FROM sqlite_master WHERE type='table'");
        for (; !q->Eof(); q->MoveNext()) have.push_back(Upper(q->Get(0).toText()));
    }
    auto has = [&](const std::string& n) {
        return std::find(have.begin(), have.end(), Upper(n)) != have.end();
    };
    if (have.empty()) {
        CreateSchema();
        return;
    }
    if (!has("PARAMETROS") || !has("DECJURESCRIBANOSSELLOS"))
        throw DaoError(daoerr::kNotADatabase, "no es una base de datos de Kodavi");
    // A database of an earlier release may lack tables added since: add them.
    Transaction t(*this);
    for (const auto& def : SchemaTables()) {
        if (!has(def.name)) {
            // Registering the definition before CreateTable makes it find known == &def, so the
            // schema's own definition is neither refused as a duplicate nor copied.
            tables_[Upper(def.name)] = &def;
            CreateTable(def);
        }
        tables_[Upper(def.name)] = &def;
    }
    // Raising definitions_ invalidates column types cached under the old definitions.
    ++definitions_;
    t.Commit();
}

void Database::RegisterSchema() {
    ++definitions_;
    for (const auto& def : SchemaTables()) tables_[Upper(def.name)] = &def;
}

// The table with its indexes, in the main schema or in the temporary one.
// There the indexes take the prefix "scratch_": VACUUM rebuilds the file's
// indexes by name on the same connection and refuses a name that the
// temporary schema already holds.
static void CreateTableSql(Database& db, const TableDef& def, bool temporary = false) {
    const std::string prefix = temporary ? "temp." : "";
    std::string sql = "CREATE TABLE " + prefix + Quote(def.name) + " (";
    for (size_t i = 0; i < def.fields.size(); ++i) {
        if (i) sql += ", ";
        sql += ColumnDecl(def.fields[i]);
    }
    sql += ")";
    db.Execute(sql);
    for (const auto& ix : def.indexes) {
        // Both primary and unique indexes are made UNIQUE; in the temporary schema only the index
        // name takes "scratch_", and the table name carries no prefix.
        std::string s = std::string("CREATE ") + ((ix.primary || ix.unique) ? "UNIQUE " : "") +
                        "INDEX " + prefix + Quote(temporary ? "scratch_" + ix.name : ix.name) + " ON " +
                        Quote(def.name) + " (";
        for (size_t i = 0; i < ix.fields.size(); ++i) {
            if (i) s += ", ";
            s += Quote(ix.fields[i].name);
            if (ix.fields[i].descending) s += " DESC";
        }
        s += ")";
        db.Execute(s);
    }
}

void Database::CreateWorkingTables() {
    // Memory holds the temporary schema: no file, no journal on disk, no
    // sync. The setting only takes effect before the schema is first used.
    Execute("PRAGMA temp_store=MEMORY");
    for (const auto& def : SchemaTables())
        if (IsWorkingTable(def.name)) CreateTableSql(*this, def, true);
}

// Every table, the working ones included, is made in one transaction, so a failure leaves no
// half-made schema; the definitions are registered only after the commit.
void Database::CreateSchema() {
    Transaction t(*this);
    for (const auto& def : SchemaTables()) CreateTableSql(*this, def);
    t.Commit();
    RegisterSchema();
}

// Names are looked up upper-cased, so "parametros" and "PARAMETROS" find the same definition; an
// unknown name yields nullptr.
const TableDef* Database::tableDef(std::string_view name) const {
    auto it = tables_.find(Upper(name));
    return it == tables_.end() ? nullptr : it->second;
}

bool Database::HasTable(std::string_view name) const { return tableDef(name) != nullptr; }

// A name already registered under another definition throws 3010. Definitions that do not come
// from the schema are copied into ownedDefs_, so the caller's TableDef need not outlive the
// database. Cached uniqueness answers are dropped because the indexes may have changed.
void Database::CreateTable(const TableDef& def) {
    ++definitions_;
    uniqueIndexes_.clear();
    const TableDef* known = tableDef(def.name);
    bool fromSchema = known == &def;
    if (known && !fromSchema)
        throw DaoError(3010, "La tabla " + def.name + " ya existe.");
    CreateTableSql(*this, def);
    if (!fromSchema) {
        ownedDefs_.push_back(std::make_unique<TableDef>(def));
        tables_[Upper(def.name)] = ownedDefs_.back().get();
    }
}

void Database::DropTable(std::string_view name) {
    ++definitions_;
    uniqueIndexes_.clear();
    // IF EXISTS lets a table unknown to the file be dropped without error. Its registration is
    // removed, and its definition is freed only if this handle owned a copy.
    Execute("DROP TABLE IF EXISTS " + Quote(name));
    auto it = tables_.find(Upper(name));
    if (it != tables_.end()) {
        const TableDef* def = it->second;
        tables_.erase(it);
        std::erase_if(ownedDefs_, [&](const auto& p) { return p.get() == def; });
    }
}

// The outermost level is BEGIN; each inner level is a savepoint named after the depth before it.
// The second and third calls make sp1 and sp2.
void Database::BeginTrans() {
    if (depth_ == 0)
        Execute("BEGIN");
    else
        Execute("SAVEPOINT sp" + std::to_string(depth_));
    ++depth_;
}

void Database::CommitTrans() {
    if (depth_ == 0) throw DaoError(3034, "Se confirmó una transacción que no se había iniciado.");
    // Commits the innermost level: at depth 3 this releases sp2. depth_ falls only after the
    // statement succeeds, so a failed commit leaves the level open.
    if (depth_ == 1)
        Execute("COMMIT");
    else
        Execute("RELEASE sp" + std::to_string(depth_ - 1));
    --depth_;
}

void Database::Rollback() {
    if (depth_ == 0) throw DaoError(3034, "Se deshizo una transacción que no se había iniciado.");
    // Counted even when the engine already ended the transaction, so Generation still moves.
    ++rollbacks_;
    // A full disk or a failing one ends the whole transaction inside the
    // engine (undone, or left to the next open to undo): there is nothing
    // left to roll back, but this level of it is over all the same.
    if (sqlite3_get_autocommit(db_)) {
        --depth_;
        return;
    }
    if (depth_ == 1) {
        Execute("ROLLBACK");
    } else {
        std::string sp = "sp" + std::to_string(depth_ - 1);
        // ROLLBACK TO undoes the work but leaves the savepoint open, so RELEASE closes it and the
        // name can be used again.
        Execute("ROLLBACK TO " + sp);
        Execute("RELEASE " + sp);
    }
    --depth_;
}

// Only indexes declared primary or unique are asked about. The answer, false when the file has no
// such index, is cached by upper-cased name until the next CreateTable or DropTable.
bool Database::IndexIsUnique(const TableDef& table, const IndexDef& index) {
    if (!index.primary && !index.unique) return false;
    const std::string key = Upper(index.name);
    auto it = uniqueIndexes_.find(key);
    if (it != uniqueIndexes_.end()) return it->second;
    // The working tables' copies name their indexes "scratch_...".
    auto q = Select("SELECT \"unique\" FROM pragma_index_list(?) WHERE name = ? COLLATE NOCASE OR "
                    "name = 'scratch_' || ? COLLATE NOCASE",
                    {Value(table.name), Value(index.name), Value(index.name)});
    const bool unique = !q->Eof() && q->Get(0).toInt() == 1;
    uniqueIndexes_.emplace(key, unique);
    return unique;
}

uint64_t Database::Generation() const {
    // Rollbacks are shifted 40 bits above the change count, so a rollback changes the value even
    // when no rows changed. For example, 5 changes and 1 rollback give 5 + 2^40.
    return static_cast<uint64_t>(sqlite3_total_changes64(db_)) + (rollbacks_ << 40);
}

sqlite3_stmt* Database::Prepare(const std::string& sql) {
    auto it = stmtCache_.find(sql);
    if (it != stmtCache_.end()) {
        // The cached statement is reset and its bindings cleared before reuse, so every caller of
        // the same SQL shares one statement and must finish with it before the next call. A
        // statement that fails to prepare is not cached.
        sqlite3_reset(it->second);
        sqlite3_clear_bindings(it->second);
        return it->second;
    }
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    if (rc != SQLITE_OK) ThrowLastError(rc, sql);
    stmtCache_.emplace(sql, st);
    return st;
}

namespace {

[[noreturn]] void ThrowEngineError(sqlite3* db, int rc, std::string_view context, Access access) {
    int n = MapError(rc);
    std::string text = EngineReason(rc);
    // A known engine reason takes precedence; otherwise the engine's own message is used, and the
    // SQL is appended only for errors mapped to kGeneric.
    if (text.empty()) {
        text = sqlite3_errmsg(db);
        if (!context.empty() && n == daoerr::kGeneric) text += " [" + std::string(context) + "]";
    }
    throw DaoError(n, Describe(n, text, access));
}

}  // namespace

void Database::ThrowLastError(int rc, std::string_view context) const {
    ThrowEngineError(db_, rc, context, Access::Write);
}

void Database::ThrowReadError(int rc, std::string_view context) const {
    ThrowEngineError(db_, rc, context, Access::Read);
}

int Database::Execute(const std::string& sql, const std::vector<Value>& params) {
    sqlite3_stmt* st = Prepare(sql);
    // Parameters are bound 1-based in order; a statement with more placeholders than values leaves
    // the rest unbound, that is NULL.
    for (size_t i = 0; i < params.size(); ++i)
        BindTyped(st, static_cast<int>(i + 1), params[i], nullptr);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    // The reset comes before the error check, so a failing statement is left reset and is not kept
    // running.
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) ThrowLastError(rc, sql);
    // The count is that of the last INSERT, UPDATE or DELETE the connection completed.
    return sqlite3_changes(db_);
}

std::unique_ptr<Query> Database::Select(const std::string& sql, const std::vector<Value>& params) {
    auto bind = [&](sqlite3_stmt* st) {
        for (size_t i = 0; i < params.size(); ++i)
            BindTyped(st, static_cast<int>(i + 1), params[i], nullptr);
    };
    auto it = selectCache_.find(sql);
    // Up to kMaxCachedSelects distinct texts are kept; once the cache is full, new texts are
    // always prepared fresh.
    if (it == selectCache_.end() && selectCache_.size() < kMaxCachedSelects) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
        if (rc != SQLITE_OK) ThrowReadError(rc, sql);
        it = selectCache_.emplace(sql, CachedSelect{.st = st}).first;
    }
    // A cached statement already being read, or a text the cache could not take, gets a statement
    // of its own, which the Query owns and finalizes.
    if (it != selectCache_.end() && !it->second.busy) {
        bind(it->second.st);
        return std::make_unique<Query>(*this, it->second);
    }
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr);
    if (rc != SQLITE_OK) ThrowReadError(rc, sql);
    bind(st);
    return std::make_unique<Query>(*this, st, true);
}

std::unique_ptr<Recordset> Database::OpenTable(std::string_view table, std::string_view index) {
    const TableDef* def = tableDef(table);
    if (!def) throw DaoError(daoerr::kTableNotFound, "No se encuentra la tabla " + std::string(table) + ".");
    // An empty index name means the primary index; a named index the table does not have throws
    // kNotAnIndex. The cursor starts on the first row in that index's order.
    const IndexDef* ix = index.empty() ? def->primaryIndex() : def->index(index);
    if (!index.empty() && !ix)
        throw DaoError(daoerr::kNotAnIndex,
                       "'" + std::string(index) + "' no es un índice de la tabla " + def->name + ".");
    auto rs = std::make_unique<Recordset>(*this, *def, ix);
    rs->MoveFirst();
    return rs;
}

}  // namespace kodavi
