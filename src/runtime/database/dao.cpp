#include "runtime/database/dao.h"

#include "runtime/values/utf8.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace kodavi {

namespace {

std::string Upper(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string Quote(std::string_view name) { return QuoteIdentifier(name); }

const char* DefaultLiteral(FieldType t) {
    switch (t) {
        case FieldType::Text: return "''";
        case FieldType::Date: return "-657434";
        default: return "0";
    }
}

std::string ColumnDecl(const FieldDef& f) {
    std::string d = Quote(f.name);
    switch (f.type) {
        case FieldType::AutoNumber: return d + " INTEGER PRIMARY KEY AUTOINCREMENT";
        case FieldType::Int16:
        case FieldType::Int32:
        case FieldType::Flag:
        case FieldType::Currency: d += " INTEGER"; break;
        case FieldType::Double:
        case FieldType::Date: d += " REAL"; break;
        case FieldType::Text: d += " TEXT"; break;
    }
    d += " NOT NULL DEFAULT ";
    d += DefaultLiteral(f.type);
    if (f.type == FieldType::Text) {
        d += " COLLATE NOCASE";
        if (f.size > 0) d += " CHECK (length(" + Quote(f.name) + ") <= " + std::to_string(f.size) + ")";
    }
    return d;
}

// Binds a value for a column of the given type (currency columns hold the
// scaled integer).
void BindTyped(sqlite3_stmt* st, int idx, const Value& v, const FieldType* type) {
    if (type) {
        switch (*type) {
            case FieldType::Currency: sqlite3_bind_int64(st, idx, v.toMoney().raw()); return;
            case FieldType::Double: sqlite3_bind_double(st, idx, v.toDouble()); return;
            case FieldType::Date: sqlite3_bind_double(st, idx, v.toDate().serial()); return;
            case FieldType::Text: {
                if (const std::string* held = v.textIf()) {
                    sqlite3_bind_text(st, idx, held->data(), static_cast<int>(held->size()), SQLITE_TRANSIENT);
                    return;
                }
                std::string s = v.toText();
                sqlite3_bind_text(st, idx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
                return;
            }
            default: sqlite3_bind_int64(st, idx, v.toInt()); return;
        }
    }
    switch (v.kind()) {
        case Value::Kind::Null: sqlite3_bind_null(st, idx); break;
        case Value::Kind::Integer: sqlite3_bind_int64(st, idx, v.toInt()); break;
        case Value::Kind::Currency: sqlite3_bind_int64(st, idx, v.toMoney().raw()); break;
        case Value::Kind::Double: sqlite3_bind_double(st, idx, v.toDouble()); break;
        case Value::Kind::Date: sqlite3_bind_double(st, idx, v.toDate().serial()); break;
        case Value::Kind::Text: {
            std::string s = v.toText();
            sqlite3_bind_text(st, idx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            break;
        }
    }
}

Value ReadTyped(sqlite3_stmt* st, int col, FieldType type) {
    if (sqlite3_column_type(st, col) == SQLITE_NULL) {
        switch (type) {
            case FieldType::Text: return Value(std::string());
            case FieldType::Date: return Value(Date::empty());
            case FieldType::Currency: return Value(Money());
            case FieldType::Double: return Value(0.0);
            default: return Value(0);
        }
    }
    switch (type) {
        case FieldType::Currency: return Value(Money::fromRaw(sqlite3_column_int64(st, col)));
        case FieldType::Double: return Value(sqlite3_column_double(st, col));
        case FieldType::Date: return Value(Date::fromSerial(sqlite3_column_double(st, col)));
        case FieldType::Text: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
            return Value(std::string(p ? p : "", sqlite3_column_bytes(st, col)));
        }
        default: return Value(static_cast<int64_t>(sqlite3_column_int64(st, col)));
    }
}

Value ReadUntyped(sqlite3_stmt* st, int col) {
    switch (sqlite3_column_type(st, col)) {
        case SQLITE_INTEGER: return Value(static_cast<int64_t>(sqlite3_column_int64(st, col)));
        case SQLITE_FLOAT: return Value(sqlite3_column_double(st, col));
        case SQLITE_NULL: return Value();
        default: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
            return Value(std::string(p ? p : "", sqlite3_column_bytes(st, col)));
        }
    }
}

int MapError(int rc) {
    switch (rc & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return daoerr::kLocked;
        case SQLITE_NOTADB: return daoerr::kNotADatabase;
        case SQLITE_CANTOPEN: return daoerr::kCannotOpen;
        case SQLITE_CONSTRAINT:
            if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
                return daoerr::kDuplicateKey;
            if (rc == SQLITE_CONSTRAINT_CHECK) return daoerr::kFieldTooSmall;
            return daoerr::kGeneric;
        default: return daoerr::kGeneric;
    }
}

std::string Describe(int number, std::string_view engineText) {
    switch (number) {
        case daoerr::kLocked:
            return "No se pudo actualizar; el registro está bloqueado por otro usuario.";
        case daoerr::kDuplicateKey:
            return "Los cambios no se realizaron porque crearían valores duplicados en el índice "
                   "o la clave principal.";
        case daoerr::kFieldTooSmall:
            return "El campo es demasiado pequeño para el dato que se quiso agregar.";
        case daoerr::kNotADatabase: return "Formato de base de datos no reconocido.";
        case daoerr::kCannotOpen: return "No se pudo abrir la base de datos.";
        default: return "Error de la base de datos: " + std::string(engineText);
    }
}

// A hash of a field name that ignores the case of ASCII letters, as field
// names are compared.
uint32_t NameHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u >= 'a' && u <= 'z') u = static_cast<unsigned char>(u - 'a' + 'A');
        h = (h ^ u) * 16777619u;
    }
    return h;
}

constexpr const char* kSeekOps[] = {"=", ">=", ">", "<=", "<"};

// Builds the condition "tuple (cols) comes after (or at) the bound values in
// the given order". dirs[i] true means descending. Parameters are numbered
// from firstParam. Uses row values when all directions agree (index friendly),
// else a nested form whose leading term is still a range on the first column.
std::string TupleCondition(const std::vector<std::string>& cols, const std::vector<bool>& desc,
                           bool after, bool inclusive, int firstParam) {
    const size_t n = cols.size();
    auto param = [&](size_t i) { return "?" + std::to_string(firstParam + static_cast<int>(i)); };
    auto greater = [&](size_t i) { return (desc[i] == !after) ? ">" : "<"; };
    bool uniform = std::all_of(desc.begin(), desc.end(), [&](bool d) { return d == desc[0]; });
    if (n == 1 || uniform) {
        std::string l = "(", r = "(";
        for (size_t i = 0; i < n; ++i) {
            if (i) { l += ","; r += ","; }
            l += cols[i];
            r += param(i);
        }
        l += ")";
        r += ")";
        return l + " " + greater(0) + (inclusive ? "=" : "") + " " + r;
    }
    // c0 >= v0 AND (c0 > v0 OR (c1 >= v1 AND (c1 > v1 OR ...)))
    std::string out;
    std::string tail;
    for (size_t i = 0; i < n; ++i) {
        bool last = i + 1 == n;
        std::string ge = cols[i] + " " + greater(i) + "= " + param(i);
        std::string gt = cols[i] + " " + greater(i) + " " + param(i);
        if (last) {
            out += inclusive ? ge : gt;
        } else {
            out += ge + " AND (" + gt + " OR (";
            tail += "))";
        }
    }
    return out + tail;
}

}  // namespace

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
        default: return n >= 3186 && n <= 3189;
    }
}

// ---------------------------------------------------------------- Database

Database::Database(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

Database::~Database() {
    for (auto& [sql, st] : stmtCache_) sqlite3_finalize(st);
    if (db_) sqlite3_close_v2(db_);
}

static sqlite3* OpenHandle(const std::string& path, int flags) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = db ? sqlite3_errmsg(db) : "sin memoria";
        if (db) sqlite3_close_v2(db);
        int n = MapError(rc);
        throw DaoError(n == daoerr::kGeneric ? daoerr::kCannotOpen : n,
                       "No se pudo abrir la base de datos " + path + ": " + msg);
    }
    sqlite3_extended_result_codes(db, 1);
    return db;
}

std::unique_ptr<Database> Database::Open(const std::string& path, OpenMode mode) {
    bool exists = std::filesystem::exists(path);
    if (!exists && mode == OpenMode::ExistingOnly)
        throw DaoError(daoerr::kCannotOpen, "No se encuentra la base de datos " + path);
    sqlite3* h = OpenHandle(path, SQLITE_OPEN_READWRITE | (exists ? 0 : SQLITE_OPEN_CREATE));
    std::unique_ptr<Database> db(new Database(h, path));
    db->SetBusyTimeout(db->busyTimeout_);
    try {
        db->Execute("PRAGMA journal_mode=DELETE");
        db->Execute("PRAGMA synchronous=FULL");
        db->CheckSchema();
    } catch (const DaoError& e) {
        if (e.number() == daoerr::kNotADatabase || e.number() == daoerr::kGeneric)
            throw DaoError(daoerr::kNotADatabase,
                           "El archivo " + path + " no es una base de datos de Kodavi.");
        throw;
    }
    return db;
}

std::unique_ptr<Database> Database::OpenScratch(const std::string& path) {
    sqlite3* h = OpenHandle(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    std::unique_ptr<Database> db(new Database(h, path));
    db->SetBusyTimeout(db->busyTimeout_);
    // Work tables are disposable: no need to pay for durability.
    db->Execute("PRAGMA journal_mode=MEMORY");
    db->Execute("PRAGMA synchronous=OFF");
    return db;
}

std::unique_ptr<Database> Database::OpenInMemory() {
    sqlite3* h = OpenHandle(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    std::unique_ptr<Database> db(new Database(h, ":memory:"));
    db->CreateSchema();
    return db;
}

void Database::SetBusyTimeout(std::chrono::milliseconds timeout) {
    busyTimeout_ = timeout;
    sqlite3_busy_timeout(db_, static_cast<int>(timeout.count()));
}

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
            tables_[Upper(def.name)] = &def;
            CreateTable(def);
        }
        tables_[Upper(def.name)] = &def;
    }
    t.Commit();
}

void Database::RegisterSchema() {
    for (const auto& def : SchemaTables()) tables_[Upper(def.name)] = &def;
}

static void CreateTableSql(Database& db, const TableDef& def) {
    std::string sql = "CREATE TABLE " + Quote(def.name) + " (";
    for (size_t i = 0; i < def.fields.size(); ++i) {
        if (i) sql += ", ";
        sql += ColumnDecl(def.fields[i]);
    }
    sql += ")";
    db.Execute(sql);
    for (const auto& ix : def.indexes) {
        std::string s = std::string("CREATE ") + ((ix.primary || ix.unique) ? "UNIQUE " : "") +
                        "INDEX " + Quote(ix.name) + " ON " + Quote(def.name) + " (";
        for (size_t i = 0; i < ix.fields.size(); ++i) {
            if (i) s += ", ";
            s += Quote(ix.fields[i].name);
            if (ix.fields[i].descending) s += " DESC";
        }
        s += ")";
        db.Execute(s);
    }
}

void Database::CreateSchema() {
    Transaction t(*this);
    for (const auto& def : SchemaTables()) CreateTableSql(*this, def);
    t.Commit();
    RegisterSchema();
}

const TableDef* Database::tableDef(std::string_view name) const {
    auto it = tables_.find(Upper(name));
    return it == tables_.end() ? nullptr : it->second;
}

bool Database::HasTable(std::string_view name) const { return tableDef(name) != nullptr; }

void Database::CreateTable(const TableDef& def) {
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
    Execute("DROP TABLE IF EXISTS " + Quote(name));
    auto it = tables_.find(Upper(name));
    if (it != tables_.end()) {
        const TableDef* def = it->second;
        tables_.erase(it);
        std::erase_if(ownedDefs_, [&](const auto& p) { return p.get() == def; });
    }
}

void Database::BeginTrans() {
    if (depth_ == 0)
        Execute("BEGIN");
    else
        Execute("SAVEPOINT sp" + std::to_string(depth_));
    ++depth_;
}

void Database::CommitTrans() {
    if (depth_ == 0) throw DaoError(3034, "Se confirmó una transacción que no se había iniciado.");
    if (depth_ == 1)
        Execute("COMMIT");
    else
        Execute("RELEASE sp" + std::to_string(depth_ - 1));
    --depth_;
}

void Database::Rollback() {
    if (depth_ == 0) throw DaoError(3034, "Se deshizo una transacción que no se había iniciado.");
    ++rollbacks_;
    if (depth_ == 1) {
        Execute("ROLLBACK");
    } else {
        std::string sp = "sp" + std::to_string(depth_ - 1);
        Execute("ROLLBACK TO " + sp);
        Execute("RELEASE " + sp);
    }
    --depth_;
}

uint64_t Database::Generation() const {
    return static_cast<uint64_t>(sqlite3_total_changes64(db_)) + (rollbacks_ << 40);
}

sqlite3_stmt* Database::Prepare(const std::string& sql) {
    auto it = stmtCache_.find(sql);
    if (it != stmtCache_.end()) {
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

void Database::ThrowLastError(int rc, std::string_view context) const {
    int n = MapError(rc);
    std::string text = sqlite3_errmsg(db_);
    if (!context.empty() && n == daoerr::kGeneric) text += " [" + std::string(context) + "]";
    throw DaoError(n, Describe(n, text));
}

int Database::Execute(const std::string& sql, const std::vector<Value>& params) {
    sqlite3_stmt* st = Prepare(sql);
    for (size_t i = 0; i < params.size(); ++i)
        BindTyped(st, static_cast<int>(i + 1), params[i], nullptr);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) ThrowLastError(rc, sql);
    return sqlite3_changes(db_);
}

std::unique_ptr<Query> Database::Select(const std::string& sql, const std::vector<Value>& params) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr);
    if (rc != SQLITE_OK) ThrowLastError(rc, sql);
    for (size_t i = 0; i < params.size(); ++i)
        BindTyped(st, static_cast<int>(i + 1), params[i], nullptr);
    return std::make_unique<Query>(*this, st, true);
}

std::unique_ptr<Recordset> Database::OpenTable(std::string_view table, std::string_view index) {
    const TableDef* def = tableDef(table);
    if (!def) throw DaoError(daoerr::kTableNotFound, "No se encuentra la tabla " + std::string(table) + ".");
    const IndexDef* ix = index.empty() ? def->primaryIndex() : def->index(index);
    if (!index.empty() && !ix)
        throw DaoError(daoerr::kNotAnIndex,
                       "'" + std::string(index) + "' no es un índice de la tabla " + def->name + ".");
    auto rs = std::make_unique<Recordset>(*this, *def, ix);
    rs->MoveFirst();
    return rs;
}

// ---------------------------------------------------------------- Recordset

Recordset::Recordset(Database& db, const TableDef& def, const IndexDef* index) : db_(db), def_(def) {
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
        nameHashes_.push_back(NameHash(f.name));
    }
    SetIndexDef(index);
}

Recordset::~Recordset() { FinalizeStepper(); }

void Recordset::FinalizeStepper() {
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
    selectList_ = "rowid";
    for (const auto& f : def_.fields) selectList_ += ", " + Quote(f.name);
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
    current_.reset();
    anchor_.reset();
    eof_ = bof_ = true;
}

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
    for (size_t i = 0; i < def_.fields.size(); ++i) {
        const int col = static_cast<int>(i + 1);
        std::string* text = row.values[i].textIf();
        if (text && def_.fields[i].type == FieldType::Text) {
            // Text over text: the storage of the row read before is reused.
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
            text->assign(p ? p : "", p ? static_cast<size_t>(sqlite3_column_bytes(st, col)) : 0);
            continue;
        }
        row.values[i] = ReadTyped(st, col, def_.fields[i].type);
    }
}

// Condition and parameters for "after (or before) the anchor row" in index
// order, with the rowid as the last key.
std::string Recordset::NavCondition(const Row& anchor, bool forward, bool inclusive,
                                    std::vector<std::pair<Value, const FieldType*>>& params) const {
    std::vector<std::string> cols;
    std::vector<bool> desc;
    for (size_t i = 0; i < keyCols_.size(); ++i) {
        cols.push_back(Quote(def_.fields[keyCols_[i]].name));
        desc.push_back(keyDesc_[i]);
        params.emplace_back(anchor.values[keyCols_[i]], &keyTypes_[i]);
    }
    cols.push_back("rowid");
    desc.push_back(false);
    params.emplace_back(Value(static_cast<int64_t>(anchor.rowid)), nullptr);
    return TupleCondition(cols, desc, forward, inclusive, 1);
}

bool Recordset::FetchOne(const std::string& sql,
                         const std::vector<std::pair<Value, const FieldType*>>& params) {
    sqlite3_stmt* st = db_.Prepare(sql);
    for (size_t i = 0; i < params.size(); ++i)
        BindTyped(st, static_cast<int>(i + 1), params[i].first, params[i].second);
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        LoadCurrent(st);
        sqlite3_reset(st);
        return true;
    }
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) db_.ThrowLastError(rc);
    return false;
}

// Makes the statement's row the current row and the anchor, reusing the
// storage of the rows they held.
void Recordset::LoadCurrent(sqlite3_stmt* st) {
    if (!current_) current_.emplace();
    LoadRow(st, *current_);
    anchor_.reset();
    eof_ = bof_ = false;
}

const Recordset::Row* Recordset::Anchor() const {
    if (anchor_) return &*anchor_;
    return current_ ? &*current_ : nullptr;
}

void Recordset::KeepAnchorAndDropCurrent() {
    if (!anchor_ && current_) anchor_ = std::move(current_);
    current_.reset();
}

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
    if (forward && eof_ && !current_) throw DaoError(daoerr::kNoCurrentRecord, "No hay registro activo.");
    if (!forward && bof_ && !current_) throw DaoError(daoerr::kNoCurrentRecord, "No hay registro activo.");
    // Coming back from past the end (or before the start) lands on the anchor
    // row itself when it still exists.
    bool inclusive = !current_;
    bool canReuse = stepper_ && stepperForward_ == forward && stepperGeneration_ == db_.Generation() &&
                    current_ && stepperRowid_ == current_->rowid;
    if (!canReuse) {
        FinalizeStepper();
        std::vector<std::pair<Value, const FieldType*>> params;
        std::string sql = BaseSelect() + " WHERE " + NavCondition(*Anchor(), forward, inclusive, params) +
                          OrderBy(!forward);
        int rc = sqlite3_prepare_v2(db_.handle(), sql.c_str(), -1, &stepper_, nullptr);
        if (rc != SQLITE_OK) db_.ThrowLastError(rc, sql);
        for (size_t i = 0; i < params.size(); ++i)
            BindTyped(stepper_, static_cast<int>(i + 1), params[i].first, params[i].second);
        stepperForward_ = forward;
    }
    int rc = sqlite3_step(stepper_);
    if (rc == SQLITE_ROW) {
        LoadCurrent(stepper_);
        stepperRowid_ = current_->rowid;
        stepperGeneration_ = db_.Generation();
        return;
    }
    FinalizeStepper();
    if (rc != SQLITE_DONE) db_.ThrowLastError(rc);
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
    if (!index_) throw DaoError(3019, "No hay un índice activo para la búsqueda.");
    if (keys.empty() || keys.size() > keyCols_.size())
        throw DaoError(3001, "Cantidad de claves inválida para la búsqueda.");
    const size_t n = keys.size();
    int opIndex = -1;
    for (int k = 0; k < 5; ++k)
        if (op == kSeekOps[k]) opIndex = k;
    if (opIndex < 0) throw DaoError(3001, "Operador de búsqueda inválido: " + std::string(op));
    sqlite3_stmt*& cached = n <= std::size(seeks_[0]) ? seeks_[opIndex][n - 1] : seeks_[0][0];
    if (n <= std::size(seeks_[0]) && cached) {
        // The same search on the same index as before: only the keys change.
        sqlite3_reset(cached);
        sqlite3_clear_bindings(cached);
        for (size_t i = 0; i < n; ++i) BindTyped(cached, static_cast<int>(i + 1), keys[i], &keyTypes_[i]);
        int rc = sqlite3_step(cached);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            sqlite3_reset(cached);
            db_.ThrowLastError(rc);
        }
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
    if (op == "=") {
        for (size_t i = 0; i < n; ++i) {
            if (i) where += " AND ";
            where += cols[i] + " = ?" + std::to_string(i + 1);
        }
    } else if (op == ">=" || op == ">") {
        where = TupleCondition(cols, desc, true, op == ">=", 1);
    } else if (op == "<=" || op == "<") {
        where = TupleCondition(cols, desc, false, op == "<=", 1);
        reverse = true;
    } else {
        throw DaoError(3001, "Operador de búsqueda inválido: " + std::string(op));
    }
    const std::string sql = BaseSelect() + " WHERE " + where + OrderBy(reverse) + " LIMIT 1";
    noMatch_ = !FetchOne(sql, params);
    if (n <= std::size(seeks_[0])) cached = db_.Prepare(sql);
    if (noMatch_) {
        current_.reset();
        anchor_.reset();
        eof_ = bof_ = true;
    }
}

int64_t Recordset::RecordCount() const {
    auto q = db_.Select("SELECT count(*) FROM " + Quote(def_.name));
    return q->Get(0).toInt();
}

void Recordset::CheckNotEditing() const {
    // Moving away from a pending AddNew/Edit would silently drop it; no
    // caller means to, so it is reported instead.
    if (editMode_ != EditMode::None)
        throw DaoError(3020, "Hay una edición pendiente: use Update o CancelUpdate.");
}

int Recordset::FieldIndex(std::string_view field) const {
    const uint32_t h = NameHash(field);
    for (size_t k = 0; k < nameHashes_.size(); ++k)
        if (nameHashes_[k] == h && NameEquals(def_.fields[k].name, field)) return static_cast<int>(k);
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
    if (editMode_ != EditMode::None) return buffer_.row.values[i];
    if (!current_) throw DaoError(daoerr::kNoCurrentRecord, "No hay registro activo.");
    return current_->values[i];
}

Value Recordset::Normalize(int i, Value v) const {
    const FieldDef& f = def_.fields[i];
    switch (f.type) {
        case FieldType::Text: {
            if (!v.textIf()) v = Value(v.toText());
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

void Recordset::Set(std::string_view field, const Value& value) { Set(field, Value(value)); }

void Recordset::Set(std::string_view field, Value&& value) {
    int i = FieldIndexOrThrow(field);
    if (editMode_ == EditMode::None)
        throw DaoError(daoerr::kUpdateWithoutEdit, "Actualización sin AddNew ni Edit.");
    buffer_.row.values[i] = Normalize(i, std::move(value));
    buffer_.touched[i] = true;
}

void Recordset::AddNew() {
    if (editMode_ != EditMode::None) CancelUpdate();
    buffer_.row.rowid = 0;
    buffer_.row.values = emptyRow_;
    buffer_.touched.assign(def_.fields.size(), false);
    editMode_ = EditMode::AddNew;
}

bool Recordset::ReadRow(int64_t rowid, Row& row) const {
    sqlite3_stmt* st = db_.Prepare(BaseSelect() + " WHERE rowid = ?1");
    sqlite3_bind_int64(st, 1, rowid);
    int rc = sqlite3_step(st);
    bool found = rc == SQLITE_ROW;
    if (found) LoadRow(st, row);
    sqlite3_reset(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) db_.ThrowLastError(rc);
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
    if (!anchor_) anchor_ = current_;
    current_ = fresh;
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
        lastModified_ = sqlite3_last_insert_rowid(db_.handle());
        CancelUpdate();
        return;
    }
    // Edit: refuse when someone changed the row since Edit read it.
    Row now;
    if (!ReadRow(original_->rowid, now))
        throw DaoError(daoerr::kRecordDeleted, "El registro fue eliminado.");
    if (now.values != original_->values)
        throw DaoError(daoerr::kChangedByOther, "Los datos fueron modificados por otro usuario.");
    std::string sets;
    std::vector<std::pair<Value, const FieldType*>> params;
    for (size_t i = 0; i < def_.fields.size(); ++i) {
        if (!b.touched[i]) continue;
        if (!sets.empty()) sets += ", ";
        sets += Quote(def_.fields[i].name) + " = ?" + std::to_string(params.size() + 1);
        params.emplace_back(b.row.values[i], &def_.fields[i].type);
    }
    int64_t rowid = original_->rowid;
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
    CachedInsert& ins = inserts_[autoGiven ? 1 : 0];
    if (!ins.st) {
        std::string cols, vals;
        std::vector<int> fields;
        for (size_t i = 0; i < def_.fields.size(); ++i) {
            const FieldDef& f = def_.fields[i];
            if (f.type == FieldType::AutoNumber && !b.touched[i]) continue;
            if (!cols.empty()) { cols += ", "; vals += ", "; }
            cols += Quote(f.name);
            vals += "?" + std::to_string(fields.size() + 1);
            fields.push_back(static_cast<int>(i));
        }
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
    if (rc != SQLITE_DONE) db_.ThrowLastError(rc, sqlite3_sql(st));
}

void Recordset::ExecWrite(const std::string& sql,
                          const std::vector<std::pair<Value, const FieldType*>>& params) {
    sqlite3_stmt* st = db_.Prepare(sql);
    for (size_t i = 0; i < params.size(); ++i)
        BindTyped(st, static_cast<int>(i + 1), params[i].first, params[i].second);
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) db_.ThrowLastError(rc, sql);
}

void Recordset::Delete() {
    CheckNotEditing();
    if (!current_) throw DaoError(daoerr::kNoCurrentRecord, "No hay registro activo.");
    ExecWrite("DELETE FROM " + Quote(def_.name) + " WHERE rowid = ?1",
              {{Value(static_cast<int64_t>(current_->rowid)), nullptr}});
    // The deleted row stays the anchor, so MoveNext goes on with the row after it.
    KeepAnchorAndDropCurrent();
    eof_ = bof_ = false;
}

Bookmark Recordset::GetBookmark() const {
    if (!current_) throw DaoError(daoerr::kNoCurrentRecord, "No hay registro activo.");
    return current_->rowid;
}

void Recordset::SetBookmark(Bookmark b) {
    CheckNotEditing();
    FinalizeStepper();
    Row row;
    if (!ReadRow(b, row)) throw DaoError(daoerr::kNoCurrentRecord, "El registro ya no existe.");
    current_ = std::move(row);
    anchor_.reset();
    eof_ = bof_ = false;
}

void Recordset::Refresh() {
    if (!current_) return;
    Row row;
    if (!anchor_) anchor_ = current_;
    if (ReadRow(current_->rowid, row)) {
        current_ = std::move(row);
    } else {
        current_.reset();
    }
}

// ---------------------------------------------------------------- Query

Query::Query(Database& db, sqlite3_stmt* st, bool owned) : db_(db), st_(st), owned_(owned) {
    int n = sqlite3_column_count(st_);
    types_.assign(n, std::nullopt);
    for (int i = 0; i < n; ++i) {
        const char* table = sqlite3_column_table_name(st_, i);
        const char* origin = sqlite3_column_origin_name(st_, i);
        if (!table || !origin) continue;
        if (const TableDef* def = db_.tableDef(table))
            if (const FieldDef* f = def->field(origin)) types_[i] = f->type;
    }
    Step();
}

Query::~Query() {
    if (owned_) sqlite3_finalize(st_);
    else sqlite3_reset(st_);
}

void Query::Step() {
    int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) {
        int n = sqlite3_column_count(st_);
        row_.resize(n);
        for (int i = 0; i < n; ++i)
            row_[i] = types_[i] ? ReadTyped(st_, i, *types_[i]) : ReadUntyped(st_, i);
        return;
    }
    eof_ = true;
    row_.clear();
    if (rc != SQLITE_DONE) db_.ThrowLastError(rc);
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

Value Query::Get(std::string_view column) const {
    for (int i = 0; i < FieldCount(); ++i)
        if (NameEquals(FieldName(i), column)) return Get(i);
    throw DaoError(daoerr::kItemNotFound, "Columna inexistente: " + std::string(column));
}

}  // namespace kodavi
