#pragma once
// The work files of the database's copies and restores: made in a folder
// of the run's own (beside the database, or in the copy's folder), held
// open from their making to their end, and checked to be themselves at
// every later use by name.
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "runtime/database/db_maintenance.h"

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
    dev_t dev_;
    ino_t ino_;
};

// A folder of one run's own for its work files and for whatever the engine
// makes beside them (their journals): made exclusively in `parent` under a
// name nobody can guess (".kodavi-trabajo-<random>"), readable and writable
// by its owner only, so no other user can create, replace or link anything
// in it. It is held open and locked while the run lives: a folder that no
// living run holds is a killed run's (TidyRunFolders). Removed at the run's
// end with the journals the engine left in it, once the work files have
// gone (each only while still itself: anything else in it keeps it for the
// next start), unless kept (Keep: it holds what the next start must still
// name).
class RunFolder {
public:
    // Throws MaintenanceError when `parent` takes no new folder.
    explicit RunFolder(const std::filesystem::path& parent);
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    ~RunFolder();

    // In its parent's real path (see CreateTemp).
    const std::filesystem::path& path() const { return path_; }
    void Keep() { keep_ = true; }

private:
    std::filesystem::path path_;
    int fd_ = -1;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
    bool keep_ = false;
};

// The folders of `parent` that killed runs of this user left (another
// user's, or one a living run holds, is never touched): `each` is called
// with each while it is held, then it is removed with what it holds unless
// `each` says it is to be kept (false).
void TidyRunFolders(const std::filesystem::path& parent,
                    const std::function<bool(const std::filesystem::path&)>& each);

// A new, empty file of `folder` for work in progress: a name nobody can
// guess (".kodavi-<tag>-<random>.tmp"), created exclusively (an existing file
// or link of that name is never used), readable by the owner only, held
// open. The engine's no-follow refuses a link anywhere in the path, and a
// data folder may well be reached through one (a folder of another disk
// linked into the home folder): the file is named through its folder's real
// path, so only a work file that is itself a link is refused.
WorkFile CreateTemp(const std::filesystem::path& folder, const std::string& tag);

}  // namespace kodavi::db_maintenance
