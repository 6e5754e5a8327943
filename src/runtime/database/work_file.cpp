/*
 * Makes the work files of copies and restores and keeps each one tied to the very file it created.
 * CreateTemp opens a new file exclusively and records its device and inode through the held
 * descriptor. Every later use by name goes through Check, or through CheckHeld once the engine has
 * the file open; both compare what the name stands for now against that record and throw
 * WorkFileReplaced on a mismatch. The two hook slots are filled by SetWorkFileHook and
 * SetWorkFileStepHook and are called from Check before that comparison.
 */
#include "runtime/database/work_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <system_error>
#include <utility>

#include "runtime/system/file_identity.h"

namespace kodavi::db_maintenance {

namespace fs = std::filesystem;

namespace {

// Function-local statics are built on first use. An empty function means no hook is called.
std::function<void(const std::string&)>& WorkFileHookSlot() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

std::function<void(WorkFileStep, const std::string&)>& WorkFileStepHookSlot() {
    static std::function<void(WorkFileStep, const std::string&)> hook;
    return hook;
}

// Sixteen hexadecimal digits no one can guess.
std::string RandomHex() {
    // An empty result is taken to mean the random source could not start, so a file name is never
    // built from it.
    std::string hex = run_folder::RandomHex();
    if (hex.empty()) throw MaintenanceError("No se pudo iniciar la biblioteca de cifrado.");
    return hex;
}

}  // namespace

run_folder::RunFolder MakeRunFolder(const fs::path& parent) {
    run_folder::RunFolder folder(parent);
    if (!folder.made()) throw MaintenanceError("No se pudo crear un archivo temporal en " + folder.parent().string());
    return folder;
}

WorkFileReplaced::WorkFileReplaced(const fs::path& path)
    : MaintenanceError("El archivo temporal " + path.string() +
                       " fue reemplazado por otro archivo o por un enlace mientras se usaba.") {}

WorkFile::WorkFile(fs::path path, int fd, const struct stat& st) : path_(std::move(path)), fd_(fd), made_(st) {}

// The moved-from object gets -1 so that its destructor does not close the descriptor this one now
// holds.
WorkFile::WorkFile(WorkFile&& other) noexcept : path_(std::move(other.path_)), fd_(other.fd_), made_(other.made_) {
    other.fd_ = -1;
}

WorkFile::~WorkFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool WorkFile::IsAt(const std::string& name) const {
    struct stat st {};
    // lstat does not follow links, so a link to this file is not a regular file and gives false.
    // Only a regular file with the identity recorded at making gives true.
    return ::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && SameFile(st, made_);
}

void WorkFile::Check(WorkFileStep step) const {
    // The hooks run before the comparison, so anything they do to the name is caught by the check
    // that follows.
    if (step == WorkFileStep::Fill && WorkFileHookSlot()) WorkFileHookSlot()(path_.string());
    if (WorkFileStepHookSlot()) WorkFileStepHookSlot()(step, path_.string());
    if (!IsAt(path_.string())) throw WorkFileReplaced(path_);
}

void WorkFile::CheckHeld(sqlite3* db, const char* schema) const {
    const char* name = sqlite3_db_filename(db, schema);
    int moved = 0;
    // SQLITE_FCNTL_HAS_MOVED tells whether the engine's open file was renamed or unlinked. A null
    // name means that `schema` is not open in `db`.
    sqlite3_file_control(db, schema, SQLITE_FCNTL_HAS_MOVED, &moved);
    if (!name || moved || !IsAt(name) || !IsAt(path_.string())) throw WorkFileReplaced(path_);
}

// The sync goes through the held descriptor, so it reaches the file that was made, whatever the
// name stands for now.
void WorkFile::Sync() const { ::fsync(fd_); }

void WorkFile::Remove() const {
    if (IsAt(path_.string())) ::unlink(path_.c_str());
}

WorkFile CreateTemp(const fs::path& folder, const std::string& tag) {
    fs::path dir = folder.empty() ? fs::path(".") : folder;
    std::error_code ec;
    const fs::path real = fs::canonical(dir, ec);
    // When the real path cannot be found, the folder is used as it was given.
    if (!ec) dir = real;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = dir / (".kodavi-" + tag + "-" + RandomHex() + ".tmp");
        int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            struct stat st {};
            // If fstat fails, the new file is unlinked and closed, and the loop stops so that the
            // error below is thrown.
            if (::fstat(fd, &st) == 0) return WorkFile(candidate, fd, st);
            ::unlink(candidate.c_str());
            ::close(fd);
            break;
        }
        // Only a name that is already taken is retried, with a fresh random name each time and at
        // most 100 tries. Any other failure ends the loop at once.
        if (errno != EEXIST) break;
    }
    throw MaintenanceError("No se pudo crear un archivo temporal en " + dir.string());
}

void SetWorkFileHook(std::function<void(const std::string&)> hook) {
    WorkFileHookSlot() = std::move(hook);
}

void SetWorkFileStepHook(std::function<void(WorkFileStep, const std::string&)> hook) {
    WorkFileStepHookSlot() = std::move(hook);
}

}  // namespace kodavi::db_maintenance
