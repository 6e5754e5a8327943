#include "runtime/database/db_maintenance.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <algorithm>
#include <vector>

#include "runtime/values/clock.h"
#include "runtime/database/chosen_folder.h"
#include "runtime/database/dao.h"
#include "runtime/database/db_maintenance_internal.h"
#include "runtime/database/database_mark.h"
#include "runtime/database/engine_reason.h"
#include "runtime/database/schema.h"
#include "runtime/database/work_file.h"
#include "runtime/system/file_identity.h"
#include "runtime/system/final_name.h"
#include "runtime/system/unnamed_file.h"

namespace kodavi::db_maintenance {

namespace fs = std::filesystem;

namespace detail {

void OpenRaw(Connection& c, const std::string& path, int flags, const std::string& what) {
    int rc = sqlite3_open_v2(path.c_str(), &c.db, flags, nullptr);
    if (rc != SQLITE_OK) {
        throw MaintenanceError("No se pudo abrir " + what + " " + path + ": " +
                               EngineFailure(c.db, rc));
    }
    sqlite3_busy_timeout(c.db, kLockWaitMs);
}

std::string RunCheck(sqlite3* db, const char* pragma, int& rc) {
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, pragma, -1, &st, nullptr);
    if (rc != SQLITE_OK) return EngineFailure(db, rc);
    std::string out;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(st, 0);
        if (!out.empty()) out += "\n";
        out += text ? reinterpret_cast<const char*>(text) : "";
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    else out = EngineFailure(db, rc);
    sqlite3_finalize(st);
    return out;
}

std::string IntegrityOf(sqlite3* db, bool quick) {
    int rc = SQLITE_OK;
    return RunCheck(db, quick ? "PRAGMA quick_check" : "PRAGMA integrity_check", rc);
}

}  // namespace detail

using namespace detail;

namespace {

// The passing names of the work files in a run's own folder (CreateTemp),
// besides the current contents kept aside by a restore (kAsideTag): the
// restored copy read in, a copy being made, and a copy of a file kept aside
// whole where the file system has no links.
constexpr const char* kStagingTag = "restaura";
constexpr const char* kCopyTag = "copia";
constexpr const char* kWholeTag = "apartada";

// Copies every page of `src` into `dst` in one step, so the copy is a
// consistent picture of the source; waits out locks of other connections.
// Returns the engine's result code.
int BackupPages(sqlite3* src, sqlite3* dst) {
    sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
    if (!b) return sqlite3_errcode(dst);
    int rc;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLockWaitMs);
    for (;;) {
        rc = sqlite3_backup_step(b, -1);
        if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) &&
            std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        break;
    }
    int finish = sqlite3_backup_finish(b);
    if (rc == SQLITE_DONE) rc = finish;
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    return rc;
}

std::string TwoDigits(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

// Writes what the file open as `in` holds (from its start) into the file
// open as `out`; false on failure.
bool CopyBytes(int in, int out) {
    std::vector<char> buffer(1 << 16);
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(in, buffer.data(), buffer.size(), at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n == 0;
        at += n;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer.data() + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return false;
            done += w;
        }
    }
}

// Whether the file open as `written`, on disk, reads back from the disk (not
// from the system's cache of what was written) as the file open as `in`.
bool ReadsBackAs(int written, int in) {
    ::posix_fadvise(written, 0, 0, POSIX_FADV_DONTNEED);
    std::vector<char> a(1 << 16), b(1 << 16);
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(in, a.data(), a.size(), at);
        if (n < 0) return false;
        ssize_t m = 0;
        while (m < n) {
            const ssize_t r = ::pread(written, b.data() + m, static_cast<size_t>(n - m), at + m);
            if (r <= 0) return false;
            m += r;
        }
        if (n == 0) return ::pread(written, b.data(), 1, at) == 0;  // no more than the source
        if (std::memcmp(a.data(), b.data(), static_cast<size_t>(n)) != 0) return false;
        at += n;
    }
}

// Removes the copy named `placed` (the file `named`) from wherever it went:
// under its path (in whatever folder the path came to lead to) and in the
// folder held. True only when it is known to be in neither: a place that
// cannot be looked at (a stick whose driver died answers nothing) may still
// hold it.
bool Unplace(const ChosenFolder& into, const std::string& placed, const struct stat& named) {
    const auto isIt = [&](const struct stat& st) { return S_ISREG(st.st_mode) && SameFile(st, named); };
    bool gone = true;
    struct stat st {};
    if (::lstat(placed.c_str(), &st) == 0) {
        if (isIt(st) && ::unlink(placed.c_str()) != 0) gone = false;
    } else if (errno != ENOENT && errno != ENOTDIR) {
        gone = false;
    }
    const std::string name = fs::path(placed).filename().string();
    if (::fstatat(into.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (isIt(st) && ::unlinkat(into.fd(), name.c_str(), 0) != 0) gone = false;
    } else if (errno != ENOENT) {
        gone = false;
    }
    return gone;
}

// Writes the file open as `in` (from its start) into a new file of another
// folder that gets its name (`target`, or the first free variant of it)
// only when whole, read back as written, and while the path of the folder
// `into` still leads to it; `notes` is the run's own folder (final_name).
// Returns the name, empty on failure, with the file named in `named` and
// the hidden name it was written under in `passing` (empty where it was
// written without a name); throws with `cameOutDamaged` when it does not
// read back as written, and when the folder's path leads elsewhere (nothing
// named either way).
std::string StreamInto(int in, const fs::path& target, const fs::path& notes, const ChosenFolder& into,
                       const std::string& cameOutDamaged, struct stat& named, std::string& passing) {
    unnamed_file::PendingFile out;
    if (!out.Open(target.string(), 0600) || !CopyBytes(in, out.fd())) return {};
    bool damaged = false, gone = false;
    const std::string used = out.PublishUnder(100, notes.string(), [&](int written) {
        damaged = !ReadsBackAs(written, in);
        gone = !into.StillThere();
        ::fstat(written, &named);
        passing = out.PassingPath();
        return !damaged && !gone;
    });
    // A file left without its name was removed by its passing name's path,
    // which may lead elsewhere by now (a stick taken out during the naming):
    // in the folder held, it goes through the folder's descriptor.
    if (used.empty() && !passing.empty()) Unplace(into, passing, named);
    if (gone) throw MaintenanceError(into.Gone() + " La copia no se guardó.");
    if (damaged) throw MaintenanceError(cameOutDamaged);
    return used;
}

// Whether `fileName` is the passing name a copy of `databasePath` has while
// it is written into another file system (StreamInto):
// ".VN_DATA_20240131_153005.MDB.XXXXXX" for "/data/VN_DATA.MDB".
bool IsPassingCopyName(const std::string& fileName, const std::string& databasePath) {
    const fs::path db(databasePath);
    const std::string stem = "." + db.stem().string() + "_";
    const std::string ext = db.extension().string();
    // ".<stem>_" + 8 digits + "_" + 6 digits + <ext> + "." + 6 letters or digits.
    if (fileName.size() != stem.size() + 15 + ext.size() + 7) return false;
    if (fileName.compare(0, stem.size(), stem) != 0) return false;
    const auto digits = [&](std::size_t from, std::size_t count) {
        for (std::size_t i = from; i < from + count; ++i)
            if (fileName[i] < '0' || fileName[i] > '9') return false;
        return true;
    };
    std::size_t at = stem.size();
    if (!digits(at, 8) || fileName[at + 8] != '_' || !digits(at + 9, 6)) return false;
    at += 15;
    if (fileName.compare(at, ext.size(), ext) != 0) return false;
    // What follows is the passing suffix ("." + six letters or digits).
    return unnamed_file::IsPassingName(fileName);
}

// Moves a finished copy (a work file) to its final name in the folder
// `into` without ever replacing a file that is already there. The copy is
// on disk before it has its final name; in another file system it is
// written there without a name and named only when whole. What is placed is
// the work file itself, through its descriptor: never a link, nor a file put
// under its name. It is named only while the folder's path still leads to
// the folder held, as seen right before the naming and again once named: a
// copy named meanwhile where the path came to lead is removed, and the copy
// refused.
fs::path PlaceWithoutOverwrite(const WorkFile& work, const ChosenFolder& into, const std::string& name,
                               const run_folder::RunFolder& run, const std::string& cameOutDamaged) {
    const fs::path folder = into.path();
    work.Check(WorkFileStep::Place);
    work.Sync();
    struct stat named {};
    ::fstat(work.fd(), &named);
    std::string placed, passing;
    try {
        into.Check();
        placed = final_name::GiveFree({work.fd(), work.path().string()}, (folder / name).string(), 100,
                                      run.path());
        if (placed.empty() && errno == EXDEV)
            placed = StreamInto(work.fd(), folder / name, run.path(), into, cameOutDamaged, named, passing);
    } catch (...) {
        work.Remove();
        throw;
    }
    work.Remove();
    if (placed.empty()) {
        // What the naming made in the folder went with it, through the
        // folder held: a folder whose path leads elsewhere by now (a stick
        // taken out during the naming) is said so.
        if (!into.StillThere()) throw MaintenanceError(into.Gone() + " La copia no se guardó.");
        throw MaintenanceError("No se pudo guardar la copia en " + folder.string());
    }
    if (!into.StillThere()) {
        // A copy linked to its name keeps its passing name until that is
        // removed by its path, which may lead elsewhere by now (a stick taken
        // out once it was linked): that name goes through the folder held
        // as well.
        bool gone = Unplace(into, placed, named);
        if (!passing.empty()) gone = Unplace(into, passing, named) && gone;
        if (gone) throw MaintenanceError(into.Gone() + " La copia no se guardó.");
        throw MaintenanceError(into.Gone() + " Puede haber quedado en ella una copia sin comprobar.");
    }
    return placed;
}

// Gives the file `path` a second name in `folder`: `name`, or (unless
// `exact`) the first free variant of it, never replacing a file; the file
// keeps its name. A link where the file system has links; else a whole copy
// of it, made in the run's own folder, named once whole. Returns the name.
fs::path KeepAside(const fs::path& path, const fs::path& folder, const std::string& name, bool exact,
                   const run_folder::RunFolder& run) {
    const std::string failed = "No se pudo apartar la base de datos " + path.string();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) throw MaintenanceError(failed);
    struct Closed {
        int fd;
        ~Closed() { ::close(fd); }
    } closed{fd};
    const fs::path first = folder / name;
    for (int n = 1; n <= (exact ? 1 : 100); ++n) {
        const fs::path target =
            n == 1 ? first : folder / (first.stem().string() + "_" + std::to_string(n) + first.extension().string());
        // A copy's name with a journal beside it is taken (final_name::GiveFree).
        if (!exact && final_name::JournalBeside(target.string())) {
            errno = EEXIST;
            continue;
        }
        if (final_name::GiveSecond(fd, target.string())) return target;
        if (errno != EEXIST) break;
    }
    if (errno == EEXIST) throw MaintenanceError(failed);
    // No links here: a copy of it, whole before it has the name.
    const WorkFile whole = CreateTemp(run.path(), kWholeTag);
    std::string placed;
    if (CopyBytes(fd, whole.fd()) && ::fsync(whole.fd()) == 0)
        placed = final_name::GiveFree({whole.fd(), whole.path().string()}, first.string(), exact ? 1 : 100,
                                      run.path());
    whole.Remove();
    if (placed.empty()) throw MaintenanceError(failed);
    return placed;
}

// Opens the work file with the engine for its use `step`, as OpenRaw does
// (the same failures in the same words); a link is refused, and what is
// opened is checked to be the work file.
void OpenWork(Connection& c, const WorkFile& work, WorkFileStep step, int flags,
              const std::string& what) {
    work.Check(step);
    OpenRaw(c, work.path().string(), flags | SQLITE_OPEN_NOFOLLOW, what);
    work.CheckHeld(c.db, "main");
}

// The work file opened by the data layer (which adds the tables a copy of
// an earlier release lacks), checked as OpenWork does.
std::unique_ptr<Database> OpenWorkDatabase(const WorkFile& work) {
    work.Check(WorkFileStep::Open);
    auto db = Database::Open(work.path().string(), Database::OpenMode::ExistingNoLink);
    work.CheckHeld(db->handle(), "main");
    return db;
}

// Opens a work file as the destination of a copy. No journal file beside it
// (nothing to follow or race for): a failed copy is thrown away whole.
void OpenTempDestination(Connection& c, const WorkFile& work) {
    OpenWork(c, work, WorkFileStep::Fill, SQLITE_OPEN_READWRITE, "el archivo");
    sqlite3_exec(c.db, "PRAGMA journal_mode=OFF", nullptr, nullptr, nullptr);
}

// The name of the journal an interrupted write left beside the file
// `path`: its rollback journal, or its write-ahead log.
std::string JournalOf(const std::string& path) {
    std::error_code ec;
    return fs::exists(path + "-wal", ec) && !fs::exists(path + "-journal", ec) ? path + "-wal"
                                                                               : path + "-journal";
}

// Whether the engine's answer says that a journal lies beside the file that
// a connection reading only may not play back (nothing is read-only).
bool UnplayedJournal(int code) {
    return code == SQLITE_READONLY_ROLLBACK || code == SQLITE_READONLY_RECOVERY;
}

// Whether the work file holds a database of ours (see database_mark); an
// unmarked one of ours gets the mark. False when it cannot be opened.
bool IsOurs(const WorkFile& work) {
    Connection c;
    try {
        OpenWork(c, work, WorkFileStep::Mark, SQLITE_OPEN_READWRITE, "el archivo");
    } catch (const WorkFileReplaced&) {
        throw;
    } catch (const MaintenanceError&) {
        return false;
    }
    try {
        switch (database_mark::Examine(c.db)) {
            case database_mark::Verdict::Marked: return true;
            case database_mark::Verdict::Unmarked:
                database_mark::Mark(c.db);
                return true;
            default: return false;
        }
    } catch (const DaoError&) {
        return false;
    }
}

}  // namespace

Contents ContentsOf(const std::string& databasePath) {
    Connection c;
    if (sqlite3_open_v2(databasePath.c_str(), &c.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return Contents::Foreign;
    sqlite3_busy_timeout(c.db, kLockWaitMs);
    switch (database_mark::Examine(c.db)) {
        case database_mark::Verdict::Marked:
        case database_mark::Verdict::Unmarked: return Contents::Ours;
        case database_mark::Verdict::Empty: return Contents::Empty;
        default: break;
    }
    // Unread, not foreign: the journal of an interrupted write lies beside
    // it, which only a connection that may write plays back.
    if (UnplayedJournal(sqlite3_extended_errcode(c.db))) throw MaintenanceError(UnfinishedWrite(databasePath));
    return Contents::Foreign;
}

std::string NotReadableAsOurs(const std::string& path) {
    return "El archivo " + path +
           " no se puede leer como una base de datos de Kodavi: está dañado o es un archivo de "
           "otro programa.";
}

std::string EmptyDatabase(const std::string& path) {
    return "La base de datos " + path + " está vacía: no tiene ningún dato.";
}

std::string UnfinishedWrite(const std::string& databasePath) {
    return "La base de datos " + databasePath + " tiene a su lado cambios sin terminar de una escritura "
           "interrumpida (" + JournalOf(databasePath) + "): el próximo inicio del programa los deshace. "
           "Inicie el programa y vuelva a intentarlo.";
}

namespace {

// What a failed copy of a file says, by its cause.
struct CopyWords {
    std::string notOurs;         // the source is no database of ours
    std::string damaged;         // the engine finds the source damaged as it reads it
    std::string unfinished;      // an interrupted write left its journal beside the source
    std::string cameOutDamaged;  // the source reads sound, the copy written does not
};

// How a copy that came out damaged where it was written is spoken of: the
// folder where it was written, and `sound`, what reads sound.
std::string CameOutDamaged(const fs::path& folder, const std::string& sound) {
    return "La copia escrita en " + folder.string() +
           " salió dañada: el disco no guardó bien lo que se escribió. " + sound;
}

// The folder a work file was written in: the one its run's own folder is in.
fs::path WrittenIn(const WorkFile& work) { return work.path().parent_path().parent_path(); }

// Whether the file reads as a sound database of ours (the full check): a
// copy of it that does not came out damaged where it was written. Reads
// only.
bool ReadsSound(const std::string& path) {
    Connection c;
    if (sqlite3_open_v2(path.c_str(), &c.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return false;
    sqlite3_busy_timeout(c.db, kLockWaitMs);
    try {
        const database_mark::Verdict v = database_mark::Examine(c.db);
        if (v != database_mark::Verdict::Marked && v != database_mark::Verdict::Unmarked) return false;
    } catch (const DaoError&) {
        return false;
    }
    return IntegrityOf(c.db) == "ok";
}

// Copies the database `source` into the new file `temp` (made by
// CreateTemp) and checks that the result is a database of the program,
// marking it when it was made before files were marked. Throws with the
// words of the cause otherwise (a copy is said to have come out damaged
// only once the source reads sound); the temporary file is removed on any
// failure.
void CopyAndValidate(const std::string& source, const WorkFile& work, const CopyWords& words) {
    const auto failed = [&](const std::string& sourceWords) {
        return MaintenanceError(ReadsSound(source) ? words.cameOutDamaged : sourceWords);
    };
    try {
        int rc;
        {
            Connection src;
            OpenRaw(src, source, SQLITE_OPEN_READONLY, "el archivo");
            Connection dst;
            OpenTempDestination(dst, work);
            rc = BackupPages(src.db, dst.db);
            // The source's own answer says more than the copy's.
            if ((rc & 0xFF) == SQLITE_READONLY && UnplayedJournal(sqlite3_extended_errcode(src.db)))
                rc = sqlite3_extended_errcode(src.db);
        }
        if (rc != SQLITE_OK) {
            if (rc == SQLITE_CORRUPT) throw failed(words.damaged);
            if (rc == SQLITE_NOTADB) throw failed(words.notOurs);
            if (UnplayedJournal(rc)) throw MaintenanceError(words.unfinished);
            throw MaintenanceError("No se pudo copiar " + source + ": " + EngineFailure(nullptr, rc) +
                                   ".");
        }
        if (!IsOurs(work)) throw failed(words.notOurs);
        try {
            OpenWorkDatabase(work);
        } catch (const DaoError&) {
            throw failed(words.notOurs);
        }
    } catch (...) {
        work.Remove();
        throw;
    }
}

std::function<void(RestoreStep)>& RestoreHookSlot() {
    static std::function<void(RestoreStep)> hook;
    return hook;
}

void Step(RestoreStep step) {
    if (RestoreHookSlot()) RestoreHookSlot()(step);
}

void Exec(sqlite3* db, const std::string& sql) {
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throw MaintenanceError(EngineFailure(db, rc));
}

// Whether the attached database `schema` (one of ours: "main", "copia",
// "anterior") has the table.
bool HasTable(sqlite3* db, const std::string& schema, const std::string& table) {
    sqlite3_stmt* st = nullptr;
    const std::string sql =
        "SELECT 1 FROM " + schema + ".sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return false;
    sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    bool found = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    return found;
}

// Attaches the work file to `db` as `schemaName`; what is attached is
// checked to be the work file (the connection follows links: the database
// itself may be one).
void Attach(sqlite3* db, const WorkFile& work, const char* schemaName) {
    work.Check(WorkFileStep::Attach);
    // The path is bound: it never becomes SQL text.
    sqlite3_stmt* st = nullptr;
    const std::string sql = std::string("ATTACH DATABASE ?1 AS ") + schemaName;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(st, 1, work.path().c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(st);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) {
        const std::string reason = EngineFailure(db, rc);
        sqlite3_finalize(st);
        throw MaintenanceError(reason);
    }
    sqlite3_finalize(st);
    work.CheckHeld(db, schemaName);
}

// Copies the rows of every table of the schema, and the AutoNumber
// counters, from one attached database into another, emptying it first.
void CopyTables(sqlite3* db, const std::string& from, const std::string& to) {
    for (const auto& table : SchemaTables()) {
        const std::string name = QuoteIdentifier(table.name);
        Exec(db, "DELETE FROM " + to + "." + name);
        if (!HasTable(db, from, table.name)) continue;
        std::string columns;
        for (const auto& f : table.fields) {
            if (!columns.empty()) columns += ", ";
            columns += QuoteIdentifier(f.name);
        }
        Exec(db, "INSERT INTO " + to + "." + name + " (" + columns + ") SELECT " + columns +
                     " FROM " + from + "." + name);
    }
    if (HasTable(db, from, "sqlite_sequence") && HasTable(db, to, "sqlite_sequence")) {
        Exec(db, "DELETE FROM " + to + ".sqlite_sequence");
        Exec(db, "INSERT INTO " + to + ".sqlite_sequence (name, seq) SELECT name, seq FROM " +
                     from + ".sqlite_sequence");
    }
}

// Replaces the contents of the live database with those of the checked copy
// `staging`, keeping the current contents aside. The copy kept aside and the
// restore are made inside one exclusive transaction of the live database, so
// no other connection can write between them: every committed transaction
// is either in the copy kept aside or comes after the restore. (The engine's
// page copy cannot read from or write into a connection that is writing, so
// the tables of the schema are copied row by row.) On any failure the
// transaction is rolled back and no copy is left; the database is said to be
// as it was only once it is seen so (a full or failing disk can leave the
// rollback to the next open: NotYetBack).
//
// The copy kept aside is filled under a passing name and gets the mark
// inside the same transaction: a kill at any moment leaves it unmarked
// (rolled back with the restore, through its own journal beside its passing
// name) or marked and whole (committed with the restore). Only then is it
// given its final name; a kill before that leaves it for the next start,
// which names it (TidyLeftovers).
std::string RestoreInPlace(const WorkFile& staging, const std::string& databasePath,
                           const fs::path& folder, const std::string& asideName, run_folder::RunFolder& run) {
    std::error_code ec;
    // The file that keeps the current contents: an empty database of the
    // schema, not marked yet, filled inside the transaction.
    const WorkFile asideTemp = CreateTemp(run.path(), kAsideTag);
    auto removeCopy = [&] {
        asideTemp.Remove();
        fs::remove(asideTemp.path().string() + "-journal", ec);
    };
    try {
        OpenWorkDatabase(asideTemp);
    } catch (const WorkFileReplaced&) {
        removeCopy();
        throw;
    } catch (const std::exception& e) {
        removeCopy();
        throw MaintenanceError("No se pudo crear la copia de la base de datos actual: " +
                               std::string(e.what()));
    }

    Connection live;
    try {
        OpenRaw(live, databasePath, SQLITE_OPEN_READWRITE, "la base de datos");
        Attach(live.db, staging, "copia");
        Attach(live.db, asideTemp, "anterior");
    } catch (const WorkFileReplaced&) {
        removeCopy();
        throw;
    } catch (const MaintenanceError& e) {
        removeCopy();
        throw MaintenanceError("No se pudo restaurar la copia: " + std::string(e.what()) + ".");
    }

    Step(RestoreStep::BeforeLock);
    try {
        Exec(live.db, "BEGIN EXCLUSIVE");
    } catch (const MaintenanceError& e) {
        removeCopy();
        throw MaintenanceError("La base de datos está en uso y no se pudo restaurar la copia: " +
                               std::string(e.what()) + ".");
    }
    try {
        CopyTables(live.db, "main", "anterior");
        database_mark::Mark(live.db, "anterior");
        Step(RestoreStep::AfterCopyAside);
        CopyTables(live.db, "copia", "main");
        // The copy was checked as ours: so is what it became.
        database_mark::MarkIfNeeded(live.db);
        Exec(live.db, "COMMIT");
    } catch (const std::exception& e) {
        sqlite3_exec(live.db, "ROLLBACK", nullptr, nullptr, nullptr);
        live.Close();
        // A full or failing disk can keep the rollback from running: the
        // database is as it was only once it is seen so.
        const bool back = BackAsItWas(databasePath);
        removeCopy();
        const std::string failed = "No se pudo restaurar la copia: " + std::string(e.what()) + ".";
        if (!back) throw NotYetBack(failed + " " + kNotYetBack);
        throw MaintenanceError(failed);
    }
    sqlite3_exec(live.db, "DETACH DATABASE anterior", nullptr, nullptr, nullptr);
    sqlite3_exec(live.db, "DETACH DATABASE copia", nullptr, nullptr, nullptr);
    Step(RestoreStep::AfterCommit);
    // Committed: the copy kept aside is whole; now it may have its name.
    const std::string aside = final_name::GiveFree({asideTemp.fd(), asideTemp.path().string()},
                                                   (folder / asideName).string(), 100, run.path());
    if (aside.empty()) {
        // The restore is done; the next start names the copy.
        run.Keep();
        return asideTemp.path().string();
    }
    asideTemp.Remove();
    Step(RestoreStep::AfterRestore);
    return aside;
}

}  // namespace

std::string CopyFileName(const std::string& databasePath, Date when) {
    const fs::path p(databasePath);
    return p.stem().string() + "_" + std::to_string(when.year()) + TwoDigits(when.month()) +
           TwoDigits(when.day()) + "_" + TwoDigits(when.hour()) + TwoDigits(when.minute()) +
           TwoDigits(when.second()) + p.extension().string();
}

std::string CopiesFolder(const std::string& databasePath) {
    return (fs::path(databasePath).parent_path() / "Copias").string();
}

namespace {

// Whether `folder` is the database's own folder of copies ("Copias" beside
// it): the only folder a copy makes.
bool IsOwnCopiesFolder(const std::string& databasePath, const std::string& folder) {
    const auto plain = [](const std::string& path) {
        std::string p = fs::path(path).lexically_normal().string();
        while (p.size() > 1 && p.back() == '/') p.pop_back();
        return p;
    };
    return plain(folder) == plain(CopiesFolder(databasePath));
}

// The copy into `folder`: the folder `chosen` holds since it was chosen, or
// (none) the database's own folder of copies.
std::string CopyInto(const std::string& databasePath, const std::string& folder, const ChosenFolder* chosen) {
    std::error_code ec;
    if (!fs::is_regular_file(databasePath, ec))
        throw MaintenanceError("No se encuentra la base de datos " + databasePath);
    if (folder.empty()) throw MaintenanceError("No se indicó la carpeta de la copia.");
    try {
        if (ContentsOf(databasePath) == Contents::Empty)
            throw MaintenanceError(EmptyDatabase(databasePath));
    } catch (const DaoError&) {
        // A lock held by another program (the only refusal of the look):
        // said as the copy itself says it, naming the file.
        throw MaintenanceError("No se pudo copiar " + databasePath + ": " +
                               EngineFailure(nullptr, SQLITE_BUSY) + ".");
    }
    // A chosen folder must be there, and is never made. The database's own
    // folder of copies is held from here when it is there, and made (that
    // folder only, in the data folder) only for a copy that is kept.
    std::optional<ChosenFolder> own;
    if (chosen) chosen->Check();
    else own.emplace(folder);
    const auto into = [&]() -> const ChosenFolder& { return chosen ? *chosen : *own; };
    const auto makeFolder = [&] {
        if (!chosen && own->fd() < 0) {
            if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST)
                throw MaintenanceError("No se puede usar la carpeta " + folder + " para la copia.");
            own.emplace(folder);
        }
        into().Check();
    };

    const std::string name = CopyFileName(databasePath, Clock::now());
    // The copy is made beside the database (in the run's own folder), where
    // the next start removes what a killed copy leaves; only a whole,
    // checked copy reaches the destination. (A data folder that takes no new
    // file: in the destination itself.)
    const fs::path dbFolder =
        fs::path(databasePath).parent_path().empty() ? fs::path(".") : fs::path(databasePath).parent_path();
    // What killed runs left where this one works (each run in a folder of
    // its own, held while it lives).
    std::vector<std::string> named;
    TidyRuns(dbFolder, databasePath, named);
    if (into().fd() >= 0) {
        into().Check();
        TidyRuns(folder, databasePath, named);
    }
    std::optional<run_folder::RunFolder> run;
    try {
        run.emplace(MakeRunFolder(dbFolder));
    } catch (const MaintenanceError&) {
        makeFolder();
        run.emplace(MakeRunFolder(folder));
    }
    const WorkFile temp = CreateTemp(run->path(), kCopyTag);
    const std::string damaged = "La base de datos " + databasePath + " está dañada y no se copió";
    const std::string sound = "La base de datos " + databasePath + " está sana.";
    const std::string cameOutDamaged = CameOutDamaged(WrittenIn(temp), sound);
    CopyAndValidate(databasePath, temp,
                    {NotReadableAsOurs(databasePath), damaged + ".", UnfinishedWrite(databasePath), cameOutDamaged});
    // What is checked is the copy itself: the picture of the database that
    // was copied. The full check, as the restore runs it: a copy that passes
    // only the quick one (an index that lost a row) would be refused by the
    // restore when it is needed.
    try {
        std::string check;
        {
            Connection c;
            OpenWork(c, temp, WorkFileStep::Check, SQLITE_OPEN_READONLY, "la copia");
            check = IntegrityOf(c.db);
        }
        if (check != "ok") throw MaintenanceError(ReadsSound(databasePath) ? cameOutDamaged : damaged + ": " + check);
        makeFolder();
    } catch (const MaintenanceError&) {
        temp.Remove();
        throw;
    }
    // The passing files of copies of this database that killed copies left
    // there (written in another file system, killed before the copy got its
    // name): the whole database under a hidden name, for good.
    unnamed_file::RemoveAbandonedPassingFiles(
        folder, [&](const std::string& name) { return IsPassingCopyName(name, databasePath); });
    return PlaceWithoutOverwrite(temp, into(), name, *run, CameOutDamaged(folder, sound)).string();
}

}  // namespace

std::string CopyDatabaseTo(const std::string& databasePath, const std::string& folder) {
    if (IsOwnCopiesFolder(databasePath, folder)) return CopyInto(databasePath, folder, nullptr);
    const ChosenFolder chosen(folder);
    return CopyInto(databasePath, folder, &chosen);
}

std::string CopyDatabaseTo(const std::string& databasePath, const ChosenFolder& folder) {
    return CopyInto(databasePath, folder.path(), &folder);
}

std::string RestoreDatabase(const std::string& copyPath, const std::string& databasePath) {
    std::error_code ec;
    if (!fs::is_regular_file(copyPath, ec))
        throw MaintenanceError("No se encuentra el archivo " + copyPath);
    if (fs::exists(databasePath, ec) && fs::equivalent(copyPath, databasePath, ec))
        throw MaintenanceError("El archivo elegido es la misma base de datos en uso.");

    const fs::path db(databasePath);
    const fs::path folder = db.parent_path().empty() ? fs::path(".") : db.parent_path();
    const std::string notOurs =
        "El archivo " + copyPath + " no es una copia de la base de datos de Kodavi.";
    // What killed runs left first, as a copy and the start do: the empty
    // placeholder a killed naming left under the database's name is no
    // database to keep aside.
    std::vector<std::string> named;
    TidyRuns(folder, databasePath, named);
    // The copy is read once, into a private file beside the database (in
    // the run's own folder): what is checked is what is restored, whatever
    // happens to the chosen file.
    run_folder::RunFolder run = MakeRunFolder(folder);
    const WorkFile staging = CreateTemp(run.path(), kStagingTag);
    const std::string cameOutDamaged = CameOutDamaged(WrittenIn(staging), "El archivo " + copyPath + " está sano.");
    CopyAndValidate(copyPath, staging,
                    {notOurs, "La copia " + copyPath + " está dañada.",
                     "La copia " + copyPath + " tiene a su lado cambios sin terminar de una escritura "
                     "interrumpida (" + JournalOf(copyPath) + "): no se puede leer tal como está. Elija otra copia.",
                     cameOutDamaged});
    // Whatever the end, the work file's name goes with it (once the copy
    // has taken the database's name, there is none left).
    struct RemovedAtTheEnd {
        const WorkFile& file;
        ~RemovedAtTheEnd() { file.Remove(); }
    } removedAtTheEnd{staging};
    {
        Connection c;
        OpenWork(c, staging, WorkFileStep::Check, SQLITE_OPEN_READONLY, "la base de datos");
        const std::string check = IntegrityOf(c.db);
        if (check != "ok")
            throw MaintenanceError(ReadsSound(copyPath) ? cameOutDamaged : "La copia " + copyPath + " está dañada: " + check);
    }

    const std::string asideName = CopyFileName(databasePath, Clock::now());
    if (!fs::exists(db, ec)) {
        staging.Check(WorkFileStep::Place);
        // A database that appeared meanwhile is never replaced; and through
        // the held file, what takes the name is the checked copy.
        staging.Sync();
        if (!final_name::Give({staging.fd(), staging.path().string()}, db.string(), run.path().string()))
            throw MaintenanceError("No se pudo restaurar la copia en " + databasePath);
        return {};
    }

    const Health health = CheckHealth(databasePath);
    // The engine's word for a lock is the same as this message's: said once.
    auto busy = [&] {
        throw MaintenanceError("La base de datos " + databasePath + " está en uso por otro programa.");
    };
    if (health.state == Health::State::Busy) busy();
    // Only the program's own data is kept aside row by row; an empty file
    // and another program's database are kept aside whole, as a damaged one.
    bool ours = false;
    if (health.state == Health::State::Sound) {
        try {
            ours = ContentsOf(databasePath) == Contents::Ours;
        } catch (const DaoError&) {
            busy();
        }
    }
    if (ours) return RestoreInPlace(staging, databasePath, folder, asideName, run);

    // The current file cannot be read as a database, is damaged, empty or
    // another program's: it is kept aside whole, with its journal, and the
    // copy takes its place. The damaged file gets its second name (or, where
    // there are no links, a whole copy of it gets it) before it loses the
    // first; its journal then goes beside it, so that the file put in place
    // never finds the old file's journal beside it.
    staging.Check(WorkFileStep::Place);
    const fs::path journal(databasePath + "-journal");
    const fs::path aside = KeepAside(db, folder, asideName, false, run);
    const fs::path asideJournal(aside.string() + "-journal");
    bool journalAside = false;
    if (fs::exists(journal, ec)) {
        KeepAside(journal, folder, asideJournal.filename().string(), true, run);
        if (::unlink(journal.c_str()) != 0)
            throw MaintenanceError("No se pudo apartar la base de datos " + databasePath);
        journalAside = true;
    }
    unnamed_file::SyncFolder(folder.string());
    Step(RestoreStep::AfterCopyAside);
    staging.Sync();
    if (::rename(staging.path().c_str(), db.c_str()) != 0)
        throw MaintenanceError("No se pudo restaurar la copia en " + databasePath +
             ". La base de datos también se guardó en " + aside.string() + ".");
    // A rename goes by name: should the work file's name have come to stand
    // for another file or a link since it was checked, that is not left as
    // the database. The database kept aside goes back to its place.
    if (!staging.IsAt(db.string())) {
        const bool back = ::rename(aside.c_str(), db.c_str()) == 0 &&
                          (!journalAside || ::rename(asideJournal.c_str(), journal.c_str()) == 0);
        unnamed_file::SyncFolder(folder.string());
        const WorkFileReplaced replaced(staging.path());
        if (!back)
            throw MaintenanceError(std::string(replaced.what()) + " La base de datos también se guardó en " +
                                   aside.string() + ".");
        throw replaced;
    }
    unnamed_file::SyncFolder(folder.string());
    Step(RestoreStep::AfterRestore);
    return aside.string();
}

void SetRestoreHook(std::function<void(RestoreStep)> hook) { RestoreHookSlot() = std::move(hook); }

void CompactDatabase(const std::string& databasePath) {
    std::unique_ptr<Database> db;
    try {
        // A file that is not ours, or an empty one, is left alone (the data
        // layer's open would add the schema's tables to it).
        // Nothing is written before the integrity check.
        std::error_code ec;
        if (fs::exists(databasePath, ec)) {
            switch (ContentsOf(databasePath)) {
                case Contents::Ours: break;
                case Contents::Empty: throw MaintenanceError(EmptyDatabase(databasePath));
                case Contents::Foreign: throw MaintenanceError(NotReadableAsOurs(databasePath));
            }
        }
        db = Database::Open(databasePath, Database::OpenMode::ExistingOnly);
    } catch (const DaoError& e) {
        throw MaintenanceError(e.description());
    }
    db->SetBusyTimeout(std::chrono::milliseconds(kLockWaitMs));
    std::string check = IntegrityOf(db->handle());
    if (check != "ok")
        throw MaintenanceError("La base de datos " + databasePath +
                               " tiene errores y no se compactó: " + check);
    const int rc = sqlite3_exec(db->handle(), "VACUUM", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw MaintenanceError("No se pudo compactar la base de datos " + databasePath + ": " +
                               EngineFailure(db->handle(), rc));
    check = IntegrityOf(db->handle());
    if (check != "ok")
        throw MaintenanceError("La base de datos " + databasePath +
                               " tiene errores después de compactarla: " + check);
    try {
        database_mark::MarkIfNeeded(db->handle());
    } catch (const DaoError& e) {
        throw MaintenanceError(e.description());
    }
}


}  // namespace kodavi::db_maintenance
