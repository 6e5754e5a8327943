#pragma once
// The work of the companion programs on the database file: a consistent copy
// (safe while the program has the database open), the restore of a copy, and
// the compaction with its integrity check. Every failure throws
// MaintenanceError with a message for the user; nothing is left half-written
// (or NotYetBack says that the next start finishes undoing it).
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/values/date.h"

namespace kodavi::db_maintenance {

class ChosenFolder;

class MaintenanceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A failed work after which the database could not be seen back as it was
// (see BackAsItWas): the message says that the next start finishes putting
// it back, never that it is as it was.
class NotYetBack : public MaintenanceError {
public:
    using MaintenanceError::MaintenanceError;
};

// How a failure says that the database is not yet back as it was: the next
// open of the database rolls back what the failed write left.
inline constexpr const char* kNotYetBack =
    "La base de datos todavía no volvió a como estaba: el próximo inicio del programa terminará "
    "de devolverla a su estado anterior.";

// After a write that failed, whether the database is back as it was before
// it. A full disk or a failing one can stop the failed transaction from
// undoing itself: the file stays grown and its journal hot beside it until
// the next connection opens it. This opens it once more (which rolls the
// journal back) and runs the quick check. True only when the check passes
// and no journal is left beside the file; false when it cannot be opened or
// read (the next start finishes the work).
bool BackAsItWas(const std::string& databasePath);

// The name of a copy of `databasePath` taken at `when`:
// "VN_DATA_20240131_153005.MDB" for "/data/VN_DATA.MDB".
std::string CopyFileName(const std::string& databasePath, Date when);

// The folder of the automatic copies: "Copias" in the database's folder.
std::string CopiesFolder(const std::string& databasePath);

// Writes a copy of the database into `folder` through
// the engine's online backup, so the copy is consistent even while other
// connections use the database. The copy is written into a new temporary
// file of unguessable name created exclusively (mode 0600) in a folder of
// the run's own beside the database (see RunFolder), checked, synced, and
// only then given its final name in `folder` (final_name::GiveFree; in
// another file system, written there without a name, read back and named
// when whole; the passing files of copies that killed runs left in
// `folder`, and that no one holds, are removed first, and so is what killed
// runs left beside the database and in `folder`, as at start). A copy that
// fails the integrity check (the full one, as the restore runs it) is not
// kept: the database is damaged, or (when the database reads sound) the
// copy came out damaged where it was written, and the message names that
// folder. A database another program holds locked is not copied, and the
// message names it. An empty database is not copied.
// `folder` is held from the start of the copy (ChosenFolder) and must be
// there: a folder the user chose is never made, and one whose path no
// longer leads to the folder held when the copy is named (a USB stick taken
// out) refuses the copy, naming it, with nothing placed where the path
// leads now. Only the database's own folder of copies (CopiesFolder) is
// made, that one folder, and only for a copy that is kept: nothing is made
// for a copy that is refused. Returns the path of the copy; an existing
// file is never overwritten.
std::string CopyDatabaseTo(const std::string& databasePath, const std::string& folder);
// The same into a folder held since it was chosen (the security copy's
// companion takes it first thing).
std::string CopyDatabaseTo(const std::string& databasePath, const ChosenFolder& folder);

// Replaces the database with the copy `copyPath` once the copy is known to
// be a sound database of the program (marked, or unmarked with every table
// and column of the schema). The current contents are kept beside it in a
// file named with the date and time; returns that file's path (empty when
// there was no database to keep). The copy kept aside and the restore happen
// inside one exclusive transaction of the database: no write of another
// connection can fall between them; the copy kept aside has its final name
// only once it is whole and committed. A database that cannot be read or
// fails the quick check is kept aside whole (renamed, with its journal) and
// the copy takes its place; so is a file with no tables (an empty one) or
// another program's database. What killed runs left beside the database
// is tidied first, as a copy does (an empty placeholder a killed naming left
// under the database's name is no database). A failure leaves the database
// as it was (checked with BackAsItWas once a write failed) and its message
// does not say so, the caller does; when it cannot be seen back as it was,
// NotYetBack says that the next start finishes the work.
std::string RestoreDatabase(const std::string& copyPath, const std::string& databasePath);

// Tests: called at each step of a restore into an existing database.
enum class RestoreStep { BeforeLock, AfterCopyAside, AfterCommit, AfterRestore };
void SetRestoreHook(std::function<void(RestoreStep)> hook);

// Tests: called with the path of each work file a copy or a restore is about
// to write the database into, just before it is opened.
void SetWorkFileHook(std::function<void(const std::string&)> hook);

// The uses of a work file (a copy being made, a copy read in to be
// restored, the current contents a restore keeps aside) after it is made,
// each by its name: the engine writes the database into it, it is checked as
// one of ours and marked, the data layer opens it, the integrity check reads
// it, a restore attaches it to the database, it takes its final name. Before
// each, the name is checked to be still the file made: one that came to
// stand for another file or for a link makes the copy or the restore fail,
// saying so, with that file untouched and the database as it was.
enum class WorkFileStep { Fill, Mark, Open, Check, Attach, Place };

// Tests: called with the step and the path of the work file just before
// each of those uses.
void SetWorkFileStepHook(std::function<void(WorkFileStep, const std::string&)> hook);

// Checks the database, rebuilds it compactly (VACUUM) and checks it again.
// A database that fails the first check, an empty file and a file that is
// not one of the program's databases are left untouched.
void CompactDatabase(const std::string& databasePath);

// The engine's integrity check of a database file: "ok", or the problems found.
std::string IntegrityCheck(const std::string& databasePath);

// The engine's quick check of a database file (every page's structure; a
// fraction of the full check's cost). Reads only, beyond settling a journal
// a killed writer left.
struct Health {
    enum class State {
        Sound,       // passes the check
        Damaged,     // fails it: `detail` holds the problems
        Busy,          // another program holds it locked
        NotADatabase,  // its contents are no database (a damaged first page, another kind of file)
        Unreadable,    // cannot be opened or read (permissions, the disk)
    };
    State state;
    std::string detail;
};
Health CheckHealth(const std::string& databasePath,
                   std::chrono::milliseconds lockWait = std::chrono::seconds(30));

// What a database file that the engine can read holds (see database_mark):
// the program's data (marked, or unmarked with the whole schema), nothing
// (a 0-byte file, or a database without tables), or another program's
// tables. Reads only; a lock held by another program throws
// DaoError(kLocked), and the journal of an interrupted write beside it
// (which only a connection that may write plays back) MaintenanceError with
// UnfinishedWrite.
enum class Contents { Ours, Empty, Foreign };
Contents ContentsOf(const std::string& databasePath);

// How the program and its companions speak of a file that cannot be read as
// one of its databases: "El archivo … no se puede leer como una base de
// datos de Kodavi: …".
std::string NotReadableAsOurs(const std::string& path);

// How they speak of a database that holds nothing (a 0-byte file, or no
// tables): "La base de datos … está vacía: no tiene ningún dato."
std::string EmptyDatabase(const std::string& path);

// How they speak of a database beside which an interrupted write left its
// journal, which only a connection that may write plays back (the next
// start does): "La base de datos … tiene a su lado cambios sin terminar de
// una escritura interrumpida (…-journal): el próximo inicio del programa
// los deshace. …".
std::string UnfinishedWrite(const std::string& databasePath);

// The newest copy of the "Copias" folder (by the time it was written) that
// carries the program's mark and passes the integrity check (the full one:
// the copy named is one the restore takes); empty when none.
std::string NewestSoundCopy(const std::string& databasePath);

// What killed runs of the program and its companions leave in the
// database's folder and in "Copias": their own folders (RunFolder) with the
// work files and journals in them and the empty placeholders their notes
// record, the work files ".kodavi-*.tmp" of earlier releases and their
// journals, unpacked parameter folders, and abandoned passing files.
// A copy of the previous data that a restore had committed but not yet named
// is given its final name (returned), never deleted. Only while the
// one-copy lock of the folder is held.
std::vector<std::string> TidyLeftovers(const std::string& databasePath);

// The journals beside the database that the engine never removes: each
// super-journal ("VN_DATA.MDB-mj…", left by a kill during a commit over
// several files) that no existing journal it lists names, and a
// "VN_DATA.MDB-journal" whose header was never written (empty, or first
// byte zero: the engine does not roll it back and it would survive until the
// next write),
// only while no other connection holds a lock on the database. To be run
// after a connection has opened the database (which rolls back a hot
// journal) and while the one-copy lock of the folder is held. Returns the
// files removed.
std::vector<std::string> RemoveDeadJournals(const std::string& databasePath);

}  // namespace kodavi::db_maintenance
