/*
 * Decides whether a database file is the program's own, and writes the mark onto it. Examine reads
 * application_id first, then the table count, and only then compares each schema table's columns
 * with the catalogue. CheckDatabaseFile opens an existing file before the data layer does, marks
 * an Unmarked one when asked, and throws for a Foreign one. A read that fails because another
 * program holds a lock throws kLocked instead of calling the file foreign.
 */
#include "runtime/database/database_mark.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "runtime/database/dao.h"
#include "runtime/database/engine_reason.h"
#include "runtime/database/schema.h"
#include "runtime/database/schema_version.h"

namespace kodavi::database_mark {

namespace {

// The first column of the first row of a statement; nullopt on any error.
std::optional<std::int64_t> ReadInt(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return std::nullopt;
    std::optional<std::int64_t> v;
    // A statement that yields no row gives nullopt, just as an error does; the statement is
    // finalized either way.
    if (sqlite3_step(st) == SQLITE_ROW) v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return v;
}

std::string UpperAscii(std::string s) {
    // Only ASCII letters change, matching how the engine compares identifiers, so schema fields
    // and catalogue columns meet in capitals.
    for (auto& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The columns of a table of the main database, in capitals; empty when the
// table is missing.
std::set<std::string> Columns(sqlite3* db, const std::string& table) {
    std::set<std::string> names;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info(?1, 'main')", -1, &st,
                           nullptr) != SQLITE_OK)
        return names;
    // The table name is bound rather than spliced in; a missing table yields no rows and so an
    // empty set.
    sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        if (t) names.insert(UpperAscii(reinterpret_cast<const char*>(t)));
    }
    sqlite3_finalize(st);
    return names;
}

// Extra tables or columns do not matter; one absent field of any schema table gives false.
bool HoldsTheWholeSchema(sqlite3* db) {
    for (const auto& table : SchemaTables()) {
        std::set<std::string> have = Columns(db, table.name);
        for (const auto& field : table.fields)
            if (!have.count(UpperAscii(field.name))) return false;
    }
    return true;
}

// A lock held by another program is not a verdict on the file.
void ThrowIfLocked(sqlite3* db) {
    // Masking to the low byte turns extended codes such as SQLITE_BUSY_RECOVERY into their primary
    // code.
    int rc = sqlite3_errcode(db) & 0xFF;
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        throw DaoError(daoerr::kLocked, "La base de datos está en uso por otro programa.");
}

}  // namespace

Verdict Examine(sqlite3* db) {
    auto id = ReadInt(db, "PRAGMA main.application_id");
    if (!id) {
        ThrowIfLocked(db);
        return Verdict::Foreign;
    }
    if (*id == kApplicationId) return Verdict::Marked;
    auto tables = ReadInt(db, "SELECT count(*) FROM main.sqlite_master");
    if (!tables) {
        ThrowIfLocked(db);
        return Verdict::Foreign;
    }
    // Example: id 0 with no tables gives Empty, id 0 with every schema column gives Unmarked, and
    // any other nonzero id gives Foreign even when the schema is present.
    if (*id == 0 && *tables == 0) return Verdict::Empty;
    if (*id == 0 && HoldsTheWholeSchema(db)) return Verdict::Unmarked;
    return Verdict::Foreign;
}

void Mark(sqlite3* db, const char* schema) {
    // Pragmas take no bound values; both numbers are the program's own, and
    // the schema name is one of the program's attachment names.
    const std::string s = schema;
    const std::string sql = "PRAGMA " + s + ".application_id = " + std::to_string(kApplicationId) +
                            "; PRAGMA " + s + ".user_version = " + std::to_string(kSchemaVersion) + ";";
    // sqlite3_exec runs the two statements in order and stops at the first failure.
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw DaoError(daoerr::kGeneric, "No se pudo marcar la base de datos: " + EngineFailure(db, rc));
}

void CheckDatabaseFile(const std::string& path, bool mark) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE, a file removed after the existence check makes the open fail
    // instead of creating it.
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // Closes the handle on every exit, including when Examine or Mark throws.
    struct Closer {
        sqlite3* db;
        ~Closer() {
            if (db) sqlite3_close_v2(db);
        }
    } closer{db};
    if (rc != SQLITE_OK) return;  // the data layer's open reports it
    sqlite3_busy_timeout(db, 30000);
    switch (Examine(db)) {
        case Verdict::Marked:
        case Verdict::Empty: return;
        case Verdict::Unmarked:
            if (mark) Mark(db);
            return;
        case Verdict::Foreign: break;
    }
    throw DaoError(daoerr::kNotADatabase,
                   "El archivo " + path + " no es una base de datos de Kodavi.");
}

void MarkIfNeeded(sqlite3* db) {
    // Every verdict other than Marked leads to Mark, Foreign included.
    if (Examine(db) != Verdict::Marked) Mark(db);
}

bool IsMarked(sqlite3* db) {
    // A read error gives false here, and a lock is not reported as kLocked.
    auto id = ReadInt(db, "PRAGMA main.application_id");
    return id && *id == kApplicationId;
}

}  // namespace kodavi::database_mark
