#pragma once
// The work files of the database's copies and restores: made in a folder
// of the run's own (beside the database, or in the copy's folder), held
// open from their making to their end, and checked to be themselves at
// every later use by name.
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "runtime/database/db_maintenance.h"
#include "runtime/system/run_folder.h"

namespace kodavi::db_maintenance {

// A work file whose name came to stand for another file or for a link.
class WorkFileReplaced : public MaintenanceError {
public:
    explicit WorkFileReplaced(const std::filesystem::path& path);
};

// A work file made by CreateTemp, held open from its making to its end. Its
// folder may be one that other users can write (a shared data folder or
// destination), where between two uses its name could come to stand for
// another file or for a link. So each later use by its name checks first
// that the name is still this very file (same device and inode: the held
// descriptor keeps the inode from going to another file); the engine's
// opens refuse a link and are checked once open; and the file gets its
// final name through its descriptor, so what is placed is never anything but
// this file.
class WorkFile {
public:
    WorkFile(std::filesystem::path path, int fd, const struct stat& st);
    WorkFile(WorkFile&& other) noexcept;
    WorkFile(const WorkFile&) = delete;
    WorkFile& operator=(const WorkFile&) = delete;
    WorkFile& operator=(WorkFile&&) = delete;
    ~WorkFile();

    // Its name, in its folder's real path (see CreateTemp).
    const std::filesystem::path& path() const { return path_; }
    int fd() const { return fd_; }

    // Whether `name` stands for this file itself (not a link to it).
    bool IsAt(const std::string& name) const;
    // Before the use `step` of the file by its name: throws WorkFileReplaced
    // when the name stands for anything else now.
    void Check(WorkFileStep step) const;
    // Once the engine has opened it as `schema` of `db`: throws
    // WorkFileReplaced unless what the engine holds is this file, still under
    // its name. (The engine resolves a link before it opens, so the name it
    // gives is the link's target, not this file.)
    void CheckHeld(sqlite3* db, const char* schema) const;
    // Writes its data to disk.
    void Sync() const;
    // Removes its name, while the name is still this file's: whatever was
    // put in its place is not the work's to remove.
    void Remove() const;

private:
    std::filesystem::path path_;
    int fd_;
    struct stat made_;
};

// A folder of one run's own (run_folder::RunFolder) for its work files and
// for whatever the engine makes beside them (their journals), made beside
// the database or in the copy's folder: no other user can create, replace or
// link anything in it. Throws MaintenanceError when `parent` takes no new
// folder.
run_folder::RunFolder MakeRunFolder(const std::filesystem::path& parent);

// A new, empty file of `folder` for work in progress: a name nobody can
// guess (".kodavi-<tag>-<random>.tmp"), created exclusively (an existing file
// or link of that name is never used), readable by the owner only, held
// open. The engine's no-follow refuses a link anywhere in the path, and a
// data folder may well be reached through one (a folder of another disk
// linked into the home folder): the file is named through its folder's real
// path, so only a work file that is itself a link is refused.
WorkFile CreateTemp(const std::filesystem::path& folder, const std::string& tag);

}  // namespace kodavi::db_maintenance
