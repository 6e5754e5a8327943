// What killed runs of the program and its companions leave in the
// database's folder, in "Copias" and in a copy's destination, and how it is
// removed (or, for a committed copy of the previous data, named).
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "runtime/database/database_mark.h"
#include "runtime/database/db_maintenance.h"
#include "runtime/database/db_maintenance_internal.h"
#include "runtime/system/file_identity.h"
#include "runtime/system/final_name.h"
#include "runtime/system/run_folder.h"
#include "runtime/system/unnamed_file.h"
#include "runtime/values/date.h"

namespace kodavi::db_maintenance {

namespace fs = std::filesystem;
using namespace detail;

namespace {

bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A copy kept aside by a restore that was killed after it committed and
// before the copy got its name: it is whole and marked (see RestoreInPlace).
// Opening it settles its journal either way.
bool CommittedAside(const fs::path& file) {
    Connection c;
    if (sqlite3_open_v2(file.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr) !=
        SQLITE_OK)
        return false;
    sqlite3_busy_timeout(c.db, 1000);
    return database_mark::IsMarked(c.db) && IntegrityOf(c.db, true) == "ok";
}

// Whether the file `st` is in `folder` under the name of a copy of
// `databasePath` ("VN_DATA_…" with its extension) too.
bool HasACopysName(const struct stat& st, const fs::path& folder, const std::string& databasePath) {
    const fs::path db(databasePath);
    const std::string stem = db.stem().string() + "_", ext = db.extension().string();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        struct stat named {};
        if (StartsWith(name, stem) && EndsWith(name, ext) && ::lstat(it->path().c_str(), &named) == 0 &&
            SameFile(named, st))
            return true;
    }
    return false;
}

// A work file that held the previous data of a killed restore: when it is a
// committed copy not yet named, it gets its final name in `folder` (added
// to `named`), with the time it was last written (the restore's commit).
// What is named is the file held open, this user's own (`owners`): never a
// link, nor a file put in its place. False when it is such a copy and could
// not be named: it is kept (never lost); true when it may go.
bool NameCommittedAside(const fs::path& file, const fs::path& folder, const std::string& databasePath,
                        const std::string& notes, run_folder::Owners& owners, std::vector<std::string>& named) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return true;
    struct Closed {
        int fd;
        ~Closed() { ::close(fd); }
    } closed{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !owners.MayBeOurs(st.st_uid)) return true;
    // Killed between its naming and the removal of its passing name: it has
    // its final name already (a second link to it; a FUSE share may not
    // count it yet, so the copies' names are looked at too).
    if (st.st_nlink > 1 || HasACopysName(st, folder, databasePath)) return true;
    if (!CommittedAside(file) || !final_name::IsHeldAt(fd, file.string())) return true;
    ::fstat(fd, &st);
    const std::time_t t = st.st_mtime;
    std::tm local{};
    ::localtime_r(&t, &local);
    const Date date = Date::fromYMDHMS(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                       local.tm_hour, local.tm_min, local.tm_sec);
    const std::string target = final_name::GiveFree(
        {fd, file.string()}, (folder / CopyFileName(databasePath, date)).string(), 100, notes);
    if (target.empty()) return false;
    named.push_back(target);
    return true;
}

// Whether the file at `path` (not followed) is this user's (`owners`).
bool OwnFile(const fs::path& path, run_folder::Owners& owners) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && owners.MayBeOurs(st.st_uid);
}

bool IsAsideWorkFile(const std::string& name) {
    return StartsWith(name, std::string(kTempPrefix) + kAsideTag + "-") && EndsWith(name, ".tmp");
}

// The leftovers of one folder; the copies that get their names are added to
// `named`.
void TidyFolder(const fs::path& folder, const std::string& databasePath,
                std::vector<std::string>& named) {
    std::error_code ec;
    const std::string stem = fs::path(databasePath).stem().string();
    // This user's own: work files of earlier releases (made beside the
    // database itself) and their journals, unpacked parameter folders,
    // abandoned passing copies; then the folders of killed runs.
    std::vector<fs::path> files, journals, folders;
    run_folder::Owners owners(folder);
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code sec;
        const auto status = it->symlink_status(sec);
        if (StartsWith(name, std::string(kTempPrefix) + "param-") && fs::is_directory(status) &&
            OwnFile(it->path(), owners))
            folders.push_back(it->path());
        else if (!fs::is_regular_file(status) || !(StartsWith(name, kTempPrefix) || StartsWith(name, "." + stem)) ||
                 !OwnFile(it->path(), owners))
            continue;  // a link, another user's file, or no leftover's name
        else if (StartsWith(name, kTempPrefix) && EndsWith(name, ".tmp-journal"))
            journals.push_back(it->path());
        else if (StartsWith(name, kTempPrefix) && EndsWith(name, ".tmp"))
            files.push_back(it->path());
        else if (unnamed_file::IsPassingName(name) && StartsWith(name, "." + stem) &&
                 unnamed_file::Abandoned(it->path().string()))
            files.push_back(it->path());  // a copy streamed in from another file system
    }
    for (const auto& file : files) {
        if (IsAsideWorkFile(file.filename().string()) &&
            !NameCommittedAside(file, folder, databasePath, {}, owners, named))
            continue;  // kept under its passing name: never lost
        fs::remove(file, ec);
        fs::remove(file.string() + "-journal", ec);
    }
    for (const auto& journal : journals) {
        const std::string base = journal.string().substr(0, journal.string().size() - 8);
        if (!fs::exists(base, ec)) fs::remove(journal, ec);
    }
    for (const auto& f : folders) fs::remove_all(f, ec);
    TidyRuns(folder, databasePath, named, &owners);
}

}  // namespace

namespace detail {

void TidyRuns(const fs::path& folder, const std::string& databasePath, std::vector<std::string>& named,
              run_folder::Owners* given) {
    std::optional<run_folder::Owners> made;
    run_folder::Owners& owners = given ? *given : made.emplace(folder);
    run_folder::TidyRunFolders(folder, owners, [&](const fs::path& run) {
        // A placeholder a killed naming left empty under a final name goes
        // first: the name is free again.
        final_name::RemoveRecordedPlaceholders(run.string());
        bool done = true;
        std::error_code ec;
        for (fs::directory_iterator it(run, ec), end; !ec && it != end; it.increment(ec))
            if (IsAsideWorkFile(it->path().filename().string()))
                done = NameCommittedAside(it->path(), folder, databasePath, run.string(), owners, named) && done;
        // A copy that could not be named keeps the folder for the next time.
        return done;
    });
}

}  // namespace detail

std::vector<std::string> TidyLeftovers(const std::string& databasePath) {
    std::vector<std::string> named;
    const fs::path db(databasePath);
    const fs::path folder = db.parent_path().empty() ? fs::path(".") : db.parent_path();
    TidyFolder(folder, databasePath, named);
    std::error_code ec;
    if (fs::is_directory(CopiesFolder(databasePath), ec))
        TidyFolder(CopiesFolder(databasePath), databasePath, named);
    return named;
}

}  // namespace kodavi::db_maintenance
