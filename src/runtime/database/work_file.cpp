#include "runtime/database/work_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sodium.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <system_error>
#include <utility>
#include <vector>

namespace kodavi::db_maintenance {

namespace fs = std::filesystem;

namespace {

std::function<void(const std::string&)>& WorkFileHookSlot() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

std::function<void(WorkFileStep, const std::string&)>& WorkFileStepHookSlot() {
    static std::function<void(WorkFileStep, const std::string&)> hook;
    return hook;
}

// The beginning of the name of a run's own folder.
constexpr const char* kRunFolderPrefix = ".kodavi-trabajo-";

// Sixteen hexadecimal digits no one can guess.
std::string RandomHex() {
    if (sodium_init() < 0) throw MaintenanceError("No se pudo iniciar la biblioteca de cifrado.");
    unsigned char random[8];
    randombytes_buf(random, sizeof random);
    char hex[17];
    for (int i = 0; i < 8; ++i) std::snprintf(hex + 2 * i, 3, "%02x", random[i]);
    return hex;
}

// Removes what the folder held as `dirFd` holds (its own files: nothing in
// it is anyone else's) and `which` takes, through the descriptor, whatever
// its name stands for by now.
void RemoveContents(int dirFd, const std::function<bool(const std::string&)>& which) {
    const int copy = ::dup(dirFd);
    if (copy < 0) return;
    DIR* dir = ::fdopendir(copy);
    if (!dir) {
        ::close(copy);
        return;
    }
    ::rewinddir(dir);
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != ".." && which(name)) names.push_back(name);
    }
    ::closedir(dir);
    for (const auto& name : names) ::unlinkat(dirFd, name.c_str(), 0);
}

// Removes the folder held as `fd` with what it holds; its name goes only
// while it is still this folder.
void RemoveFolder(int fd, const fs::path& path) {
    RemoveContents(fd, [](const std::string&) { return true; });
    struct stat held {}, named {};
    if (::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && S_ISDIR(named.st_mode) &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino)
        ::rmdir(path.c_str());
}

}  // namespace

RunFolder::RunFolder(const fs::path& parent) {
    fs::path dir = parent.empty() ? fs::path(".") : parent;
    std::error_code ec;
    const fs::path real = fs::canonical(dir, ec);
    if (!ec) dir = real;
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        const fs::path candidate = dir / (kRunFolderPrefix + RandomHex());
        // mkdir never takes an existing name, nor follows a link of that name.
        if (::mkdir(candidate.c_str(), 0700) != 0) {
            if (errno == EEXIST) continue;
            break;
        }
        const int fd = ::open(candidate.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_uid != ::geteuid()) {
            if (fd >= 0) ::close(fd);
            break;
        }
        // Whatever the mask (a file system that keeps no modes refuses).
        ::fchmod(fd, 0700);
        ::flock(fd, LOCK_EX);
        path_ = candidate;
        fd_ = fd;
        dev_ = st.st_dev;
        ino_ = st.st_ino;
    }
    if (fd_ < 0) throw MaintenanceError("No se pudo crear un archivo temporal en " + dir.string());
}

RunFolder::~RunFolder() {
    if (fd_ < 0) return;
    if (!keep_) {
        // The work files went at their ends (each only while still itself);
        // what the engine left beside them goes with the folder. Anything
        // else keeps it for the next start: it is not this run's to remove.
        RemoveContents(fd_, [](const std::string& name) {
            return name.size() > 8 && name.compare(name.size() - 8, 8, "-journal") == 0;
        });
        struct stat named {};
        if (::lstat(path_.c_str(), &named) == 0 && S_ISDIR(named.st_mode) && named.st_dev == dev_ &&
            named.st_ino == ino_)
            ::rmdir(path_.c_str());
    }
    ::close(fd_);
}

void TidyRunFolders(const fs::path& parent, const std::function<bool(const fs::path&)>& each) {
    std::error_code ec;
    std::vector<fs::path> found;
    for (fs::directory_iterator it(parent.empty() ? fs::path(".") : parent, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code sec;
        if (it->path().filename().string().rfind(kRunFolderPrefix, 0) == 0 &&
            fs::is_directory(it->symlink_status(sec)))
            found.push_back(it->path());
    }
    for (const auto& path : found) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        // Another user's is not ours to touch; one a living run holds stays.
        if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (each(path)) RemoveFolder(fd, path);
        }
        ::close(fd);
    }
}

WorkFileReplaced::WorkFileReplaced(const fs::path& path)
    : MaintenanceError("El archivo temporal " + path.string() +
                       " fue reemplazado por otro archivo o por un enlace mientras se usaba.") {}

WorkFile::WorkFile(fs::path path, int fd, const struct stat& st)
    : path_(std::move(path)), fd_(fd), dev_(st.st_dev), ino_(st.st_ino) {}

WorkFile::WorkFile(WorkFile&& other) noexcept
    : path_(std::move(other.path_)), fd_(other.fd_), dev_(other.dev_), ino_(other.ino_) {
    other.fd_ = -1;
}

WorkFile::~WorkFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool WorkFile::IsAt(const std::string& name) const {
    struct stat st {};
    return ::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == dev_ &&
           st.st_ino == ino_;
}

void WorkFile::Check(WorkFileStep step) const {
    if (step == WorkFileStep::Fill && WorkFileHookSlot()) WorkFileHookSlot()(path_.string());
    if (WorkFileStepHookSlot()) WorkFileStepHookSlot()(step, path_.string());
    if (!IsAt(path_.string())) throw WorkFileReplaced(path_);
}

void WorkFile::CheckHeld(sqlite3* db, const char* schema) const {
    const char* name = sqlite3_db_filename(db, schema);
    int moved = 0;
    sqlite3_file_control(db, schema, SQLITE_FCNTL_HAS_MOVED, &moved);
    if (!name || moved || !IsAt(name) || !IsAt(path_.string())) throw WorkFileReplaced(path_);
}

void WorkFile::Sync() const { ::fsync(fd_); }

void WorkFile::Remove() const {
    if (IsAt(path_.string())) ::unlink(path_.c_str());
}

WorkFile CreateTemp(const fs::path& folder, const std::string& tag) {
    fs::path dir = folder.empty() ? fs::path(".") : folder;
    std::error_code ec;
    const fs::path real = fs::canonical(dir, ec);
    if (!ec) dir = real;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = dir / (".kodavi-" + tag + "-" + RandomHex() + ".tmp");
        int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            struct stat st {};
            if (::fstat(fd, &st) == 0) return WorkFile(candidate, fd, st);
            ::unlink(candidate.c_str());
            ::close(fd);
            break;
        }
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
