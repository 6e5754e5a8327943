/*
 * Copies, restores, compacts and checks the program's database by working with the engine
 * directly. A copy is written by BackupPages into a hidden temporary file beside its destination.
 * CopyAndValidate then checks that it holds the program's tables and opens as its database, and
 * only after that does PlaceWithoutOverwrite link it under a name not yet taken. RestoreDatabase
 * stages the chosen copy the same way and requires an integrity result of "ok" before the database
 * is touched. CompactDatabase runs VACUUM between two integrity checks.
 */
#include "runtime/db_maintenance.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>

#include "runtime/clock.h"
#include "runtime/dao.h"

namespace kodavi::db_maintenance {

namespace fs = std::filesystem;

namespace {

// How long the work waits for the program (or anyone else) to let go of the
// database before it gives up.
constexpr int kLockWaitMs = 30000;

// Owns one engine handle and closes it when it goes out of scope. Copying is deleted so a handle
// is never closed twice.
struct Connection {
    sqlite3* db = nullptr;
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        if (db) sqlite3_close_v2(db);
    }
};

void OpenRaw(Connection& c, const std::string& path, int flags, const std::string& what) {
    // The engine may hand back a handle even when the open fails, so `c` owns it in both cases and
    // its destructor closes it.
    int rc = sqlite3_open_v2(path.c_str(), &c.db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A null handle means the engine could not even allocate one, hence "sin memoria".
        std::string reason = c.db ? sqlite3_errmsg(c.db) : "sin memoria";
        throw MaintenanceError("No se pudo abrir " + what + " " + path + ": " + reason);
    }
    sqlite3_busy_timeout(c.db, kLockWaitMs);
}

// Copies every page of `src` into `dst` in one step, so the copy is a
// consistent picture of the source; waits out locks of other connections.
// Returns the engine's result code.
int BackupPages(sqlite3* src, sqlite3* dst) {
    // A null result leaves the reason on the destination handle, which is why the error code is
    // read from `dst`.
    sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
    if (!b) return sqlite3_errcode(dst);
    int rc;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLockWaitMs);
    for (;;) {
        // A count of -1 copies every page in one step, so the copy is one consistent picture
        // rather than pages taken at different moments.
        rc = sqlite3_backup_step(b, -1);
        // BUSY or LOCKED is retried every 50 ms until the 30-second deadline. After the deadline,
        // the last busy code is returned as it is.
        if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) &&
            std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        break;
    }
    int finish = sqlite3_backup_finish(b);
    // When the step finished, finish's own code decides the result. For example, DONE followed by
    // OK from finish gives SQLITE_OK.
    if (rc == SQLITE_DONE) rc = finish;
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    return rc;
}

std::string TwoDigits(int n) {
    char buf[8];
    // Pads to two digits: 7 becomes "07" and 12 stays "12".
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

// A name of `folder` built from `name` that no file has yet.
fs::path UniquePath(const fs::path& folder, const std::string& name) {
    fs::path candidate = folder / name;
    std::error_code ec;
    const fs::path p(name);
    // For a name "base.db" the tries are "base.db", "base_2.db", "base_3.db" and so on. An error
    // from exists counts as "not there" and ends the search.
    for (int n = 2; fs::exists(candidate, ec); ++n)
        candidate = folder / (p.stem().string() + "_" + std::to_string(n) + p.extension().string());
    return candidate;
}

// Moves a finished file to its final name without ever replacing a file
// that is already there.
fs::path PlaceWithoutOverwrite(const fs::path& temp, const fs::path& folder,
                               const std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path target = UniquePath(folder, name);
        // link fails with EEXIST when the name appeared after UniquePath looked, so another name
        // is tried. Linking never replaces an existing file, unlike a rename. The temporary file
        // lies in the same folder, so the link stays on one disk.
        if (::link(temp.c_str(), target.c_str()) == 0) {
            std::error_code ec;
            fs::remove(temp, ec);
            return target;
        }
        // Any other link error stops the retries; the temporary file is removed and the error is
        // thrown.
        if (errno != EEXIST) break;
    }
    std::error_code ec;
    fs::remove(temp, ec);
    throw MaintenanceError("No se pudo guardar la copia en " + folder.string());
}

std::string IntegrityOf(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
    if (rc != SQLITE_OK) return sqlite3_errmsg(db);
    std::string out;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(st, 0);
        // Rows are joined with newlines. A healthy database yields the single row "ok", which is
        // what the callers compare against.
        if (!out.empty()) out += "\n";
        out += text ? reinterpret_cast<const char*>(text) : "";
    }
    // A failed step replaces any rows already read with the engine's message.
    if (rc != SQLITE_DONE) out = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    return out;
}

bool HasOurTables(const std::string& path) {
    Connection c;
    if (sqlite3_open_v2(path.c_str(), &c.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return false;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(c.db,
                           "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND "
                           "upper(name) IN ('PARAMETROS', 'DECJURESCRIBANOSSELLOS')",
                           -1, &st, nullptr) != SQLITE_OK)
        return false;
    // Both table names must be present, compared without regard to case, for the count to be
    // exactly 2.
    bool ours = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) == 2;
    sqlite3_finalize(st);
    return ours;
}

// Copies the database file `source` into a new file `temp` and checks that
// the result is a database of the program. Throws with `notOurs` otherwise.
void CopyAndValidate(const std::string& source, const fs::path& temp, const std::string& notOurs) {
    std::error_code ec;
    // Removes a temporary file left by an earlier run, so the backup starts from an empty file.
    fs::remove(temp, ec);
    int rc;
    {
        Connection src;
        OpenRaw(src, source, SQLITE_OPEN_READONLY, "el archivo");
        Connection dst;
        OpenRaw(dst, temp.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "el archivo");
        // The connections are closed when this block ends, before the file is opened again below.
        rc = BackupPages(src.db, dst.db);
    }
    if (rc != SQLITE_OK) {
        fs::remove(temp, ec);
        // The engine's "not a database" and "corrupt" codes are shown as the caller's own
        // `notOurs` message.
        if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) throw MaintenanceError(notOurs);
        throw MaintenanceError("No se pudo copiar " + source + ": " + sqlite3_errstr(rc));
    }
    // An empty file is a valid empty database to the engine; a copy of ours
    // has at least the parameters and the declarations.
    if (!HasOurTables(temp.string())) {
        fs::remove(temp, ec);
        throw MaintenanceError(notOurs);
    }
    try {
        // Only whether the program's own layer can open the file counts. The opened database is
        // dropped at once.
        Database::Open(temp.string(), Database::OpenMode::ExistingOnly);
    } catch (const DaoError&) {
        fs::remove(temp, ec);
        throw MaintenanceError(notOurs);
    }
}

fs::path TempBeside(const fs::path& target, const std::string& tag) {
    // For example, the target "x/base.db" with the tag "copia" gives "x/.base.db.copia.tmp":
    // hidden, and on the same disk as its final name.
    return target.parent_path() / ("." + target.filename().string() + "." + tag + ".tmp");
}

bool Readable(const std::string& path) {
    Connection c;
    // Opened read-write without create, with the same lock wait. A damaged file or one that is not
    // a database fails the query on sqlite_master.
    if (sqlite3_open_v2(path.c_str(), &c.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(c.db, kLockWaitMs);
    return sqlite3_exec(c.db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) ==
           SQLITE_OK;
}

}  // namespace

std::string CopyFileName(const std::string& databasePath, Date when) {
    const fs::path p(databasePath);
    // The name is the stem, "_", year and two-digit month and day, "_", two-digit hour, minute and
    // second, then the original extension.
    return p.stem().string() + "_" + std::to_string(when.year()) + TwoDigits(when.month()) +
           TwoDigits(when.day()) + "_" + TwoDigits(when.hour()) + TwoDigits(when.minute()) +
           TwoDigits(when.second()) + p.extension().string();
}

std::string CopiesFolder(const std::string& databasePath) {
    return (fs::path(databasePath).parent_path() / "Copias").string();
}

std::string CopyDatabaseTo(const std::string& databasePath, const std::string& folder) {
    std::error_code ec;
    if (!fs::is_regular_file(databasePath, ec))
        throw MaintenanceError("No se encuentra la base de datos " + databasePath);
    if (folder.empty()) throw MaintenanceError("No se indicó la carpeta de la copia.");
    // A failure here is not reported on its own; the is_directory test below decides instead.
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec))
        throw MaintenanceError("No se puede usar la carpeta " + folder + " para la copia.");

    const std::string name = CopyFileName(databasePath, Clock::now());
    // The temporary file is made inside the destination folder, so PlaceWithoutOverwrite can link
    // it into place there.
    const fs::path temp = TempBeside(fs::path(folder) / name, "copia");
    CopyAndValidate(databasePath, temp,
                    "El archivo " + databasePath + " no es una base de datos de Kodavi.");
    return PlaceWithoutOverwrite(temp, folder, name).string();
}

std::string RestoreDatabase(const std::string& copyPath, const std::string& databasePath) {
    std::error_code ec;
    if (!fs::is_regular_file(copyPath, ec))
        throw MaintenanceError("No se encuentra el archivo " + copyPath);
    // Restoring a file onto itself is refused before anything is written.
    if (fs::exists(databasePath, ec) && fs::equivalent(copyPath, databasePath, ec))
        throw MaintenanceError("El archivo elegido es la misma base de datos en uso.");

    const fs::path db(databasePath);
    const fs::path folder = db.parent_path().empty() ? fs::path(".") : db.parent_path();
    const std::string notOurs =
        "El archivo " + copyPath + " no es una copia de la base de datos de Kodavi.";
    const fs::path staging = TempBeside(db, "restaura");
    CopyAndValidate(copyPath, staging, notOurs);
    // The staged copy must pass the full integrity check; the earlier validation only proves that
    // it opens and has the tables.
    std::string check = IntegrityCheck(staging.string());
    if (check != "ok") {
        fs::remove(staging, ec);
        throw MaintenanceError("La copia " + copyPath + " está dañada: " + check);
    }

    const std::string asideName = CopyFileName(databasePath, Clock::now());
    // With no current database there is nothing to set aside, so the staged file is renamed into
    // place and an empty string is returned.
    if (!fs::exists(db, ec)) {
        fs::rename(staging, db, ec);
        if (ec) {
            fs::remove(staging, ec);
            throw MaintenanceError("No se pudo restaurar la copia en " + databasePath);
        }
        return {};
    }

    if (Readable(databasePath)) {
        // The current contents are copied aside, then the copy's pages are
        // written into the database under the engine's own locking and
        // journal, so a failure halfway leaves the database as it was.
        const fs::path asideTemp = TempBeside(folder / asideName, "anterior");
        // Setting the current contents aside also requires them to be the program's database;
        // otherwise this throws before the database is changed.
        CopyAndValidate(databasePath, asideTemp,
                        "El archivo " + databasePath + " no es una base de datos de Kodavi.");
        const fs::path aside = PlaceWithoutOverwrite(asideTemp, folder, asideName);
        int rc;
        {
            Connection src;
            OpenRaw(src, staging.string(), SQLITE_OPEN_READONLY, "la copia");
            Connection dst;
            OpenRaw(dst, databasePath, SQLITE_OPEN_READWRITE, "la base de datos");
            // The pages go into the open database through the engine, so its journal can roll back
            // a failure halfway.
            rc = BackupPages(src.db, dst.db);
        }
        // The staging file is removed whether or not the write succeeded; the copy set aside stays
        // in either case.
        fs::remove(staging, ec);
        if (rc != SQLITE_OK)
            throw MaintenanceError("No se pudo restaurar la copia: " +
                                   std::string(sqlite3_errstr(rc)) +
                                   ". La base de datos quedó como estaba.");
        return aside.string();
    }

    // The current file cannot be read as a database (damaged): it is moved
    // aside whole, with its journal, and the copy takes its place.
    const fs::path aside = UniquePath(folder, asideName);
    fs::rename(db, aside, ec);
    if (ec) {
        fs::remove(staging, ec);
        throw MaintenanceError("No se pudo apartar la base de datos " + databasePath);
    }
    fs::path journal(databasePath + "-journal");
    // The journal moves with the file it belongs to, so the engine does not apply it to the
    // restored copy.
    if (fs::exists(journal, ec)) fs::rename(journal, aside.string() + "-journal", ec);
    fs::rename(staging, db, ec);
    if (ec) {
        // If the copy cannot take its place, the damaged file is moved back under its own name.
        fs::rename(aside, db, ec);
        fs::remove(staging, ec);
        throw MaintenanceError("No se pudo restaurar la copia en " + databasePath);
    }
    return aside.string();
}

void CompactDatabase(const std::string& databasePath) {
    std::unique_ptr<Database> db;
    try {
        db = Database::Open(databasePath, Database::OpenMode::ExistingOnly);
    } catch (const DaoError& e) {
        throw MaintenanceError(e.description());
    }
    // Waits up to the same 30 seconds for other connections to let go.
    db->SetBusyTimeout(std::chrono::milliseconds(kLockWaitMs));
    // The check runs first so that a damaged database is reported and never rewritten by VACUUM.
    std::string check = IntegrityOf(db->handle());
    if (check != "ok")
        throw MaintenanceError("La base de datos " + databasePath +
                               " tiene errores y no se compactó: " + check);
    char* err = nullptr;
    if (sqlite3_exec(db->handle(), "VACUUM", nullptr, nullptr, &err) != SQLITE_OK) {
        std::string reason = err ? err : "error desconocido";
        sqlite3_free(err);
        throw MaintenanceError("No se pudo compactar la base de datos " + databasePath + ": " +
                               reason);
    }
    // The check runs again after VACUUM, so an error it left behind is reported to the caller.
    check = IntegrityOf(db->handle());
    if (check != "ok")
        throw MaintenanceError("La base de datos " + databasePath +
                               " tiene errores después de compactarla: " + check);
}

std::string IntegrityCheck(const std::string& databasePath) {
    Connection c;
    // Opened read-only, so a check never changes the file.
    OpenRaw(c, databasePath, SQLITE_OPEN_READONLY, "la base de datos");
    return IntegrityOf(c.db);
}

}  // namespace kodavi::db_maintenance
