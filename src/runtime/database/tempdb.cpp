#include "runtime/database/tempdb.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "runtime/system/file_identity.h"
#include "runtime/system/msgbox.h"
#include "runtime/values/trim.h"

namespace kodavi::temp_database {

namespace {

// The lock file of a run's folder: held (flock) for as long as the run
// lives, so that a start can tell the folder of a killed run from one in use.
constexpr const char* kLockName = "kodavi.lock";

struct TempState {
    std::unique_ptr<Database> db;
    std::string folder;
    std::string file;
    struct stat made {};  // the file made, known by its identity
    int lockFd = -1;
};

TempState& State() {
    static TempState state;
    return state;
}

std::vector<std::string> Candidates() {
    std::vector<std::string> dirs;
    for (const char* var : {"TEMP", "TMP"}) {
        const char* value = std::getenv(var);
        std::string v = value ? TrimWhiteSpace(value, " \t") : std::string();
        if (!v.empty()) dirs.push_back(v);
    }
    dirs.push_back("/tmp");
    return dirs;
}

std::string FileStem() {
    // Five digits, the first always 0, then "_vn". The folder is private and
    // new, so the name only has to look like the other work files.
    std::random_device rd;
    std::string digits = std::to_string(100000 + rd() % 10000);
    return digits.substr(digits.size() - 5) + "_vn";
}

[[noreturn]] void Fail(int number, const std::string& reason) {
    MsgBox(" Error no. " + std::to_string(number) + " " + reason, MsgButtons::Ok, MsgIcon::Critical);
    throw DaoError(number, reason);
}

void RemoveOwn(TempState& s) {
    if (!s.file.empty()) {
        struct stat st {};
        // Only the very file created here: a file put in its place stays.
        if (::lstat(s.file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && SameFile(st, s.made))
            ::unlink(s.file.c_str());
    }
    if (s.lockFd >= 0) {
        struct stat held {}, named {};
        const std::string lock = s.folder + "/" + kLockName;
        if (::fstat(s.lockFd, &held) == 0 && ::lstat(lock.c_str(), &named) == 0 && SameFile(held, named))
            ::unlink(lock.c_str());
        ::close(s.lockFd);
        s.lockFd = -1;
    }
    // rmdir removes the folder only when it is empty.
    if (!s.folder.empty()) ::rmdir(s.folder.c_str());
    s.file.clear();
    s.folder.clear();
    s.made = {};
}

// Takes the lock of the new folder `s.folder`. False when a start's
// clean-up took the folder first (it then removes it): the caller makes
// another.
bool LockFolder(TempState& s) {
    const std::string lock = s.folder + "/" + kLockName;
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    struct stat held {}, named {};
    // Still the file made here, under its name, once locked: a clean-up that
    // locked it first removed it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &held) != 0 ||
        ::lstat(lock.c_str(), &named) != 0 || !SameFile(held, named)) {
        ::close(fd);
        return false;
    }
    s.lockFd = fd;
    return true;
}

void Create(TempState& s) {
    int lastErr = 0;
    std::string lastDir;
    for (int attempt = 0; attempt < 10 && s.folder.empty(); ++attempt) {
        for (const auto& dir : Candidates()) {
            std::string tmpl = dir + (dir.back() == '/' ? "" : "/") + "kodavi-XXXXXX";
            std::vector<char> buf(tmpl.begin(), tmpl.end());
            buf.push_back('\0');
            if (::mkdtemp(buf.data())) {
                s.folder = buf.data();
                break;
            }
            lastErr = errno;
            lastDir = dir;
        }
        if (!s.folder.empty() && !LockFolder(s)) {
            lastErr = errno;
            lastDir = s.folder;
            ::rmdir(s.folder.c_str());
            s.folder.clear();
        }
    }
    if (s.folder.empty())
        Fail(daoerr::kCannotOpen, "No se puede crear la carpeta temporal en " + lastDir + ": " +
                                      std::strerror(lastErr));

    s.file = s.folder + "/" + FileStem() + ".MDB";
    int fd = ::open(s.file.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        int err = errno;
        std::string file = s.file;
        s.file.clear();
        RemoveOwn(s);
        Fail(daoerr::kCannotOpen, "No se puede crear la base de datos temporal " + file + ": " +
                                      std::strerror(err));
    }
    ::fstat(fd, &s.made);
    ::close(fd);

    try {
        s.db = Database::OpenScratch(s.file);
    } catch (const DaoError& e) {
        RemoveOwn(s);
        Fail(e.number(), e.description());
    }
}

}  // namespace

Database* TempDatabase(int mode) {
    TempState& s = State();
    if (mode == 0) {
        if (s.db || !s.folder.empty()) {
            s.db.reset();
            RemoveOwn(s);
        }
        return nullptr;
    }
    if (!s.db) Create(s);
    return s.db.get();
}

namespace {

std::vector<std::string>& FoldersForTests() {
    static std::vector<std::string> folders;
    return folders;
}

bool IsRunFolderName(const std::string& name) {
    // mkdtemp's "kodavi-XXXXXX": six letters or digits (the benchmarks'
    // "kodavi-bench-…" folders are longer).
    if (name.size() != 13 || name.compare(0, 7, "kodavi-") != 0) return false;
    for (std::size_t i = 7; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

// "NNNNN_vn.MDB" and its journal: what a run puts in its folder.
bool IsRunFile(const std::string& name) {
    std::string base = name;
    if (base.size() > 8 && base.compare(base.size() - 8, 8, "-journal") == 0)
        base.resize(base.size() - 8);
    if (base.size() != 12 || base.compare(5, 7, "_vn.MDB") != 0) return false;
    for (std::size_t i = 0; i < 5; ++i)
        if (!std::isdigit(static_cast<unsigned char>(base[i]))) return false;
    return true;
}

// Removes the folder of a killed run: ours, not locked by a living run, and
// holding nothing but the run's files. The clean-up holds the folder's lock
// (made here when the folder has none) while it removes, so a run starting
// meanwhile can never take it.
void RemoveIfAbandoned(const std::string& folder) {
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return;
    const std::string lock = folder + "/" + kLockName;
    bool made = false;
    int fd = ::open(lock.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        made = fd >= 0;
    }
    if (fd < 0) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);  // a living run holds it
        return;
    }
    std::vector<std::string> files;
    bool onlyOurs = true;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(dir)) {
            const std::string name = e->d_name;
            if (name == "." || name == ".." || name == kLockName) continue;
            struct stat fst {};
            const std::string path = folder + "/" + name;
            if (!IsRunFile(name) || ::lstat(path.c_str(), &fst) != 0 || !S_ISREG(fst.st_mode)) {
                onlyOurs = false;
                break;
            }
            files.push_back(path);
        }
        ::closedir(dir);
    } else {
        onlyOurs = false;
    }
    if (onlyOurs) {
        for (const auto& f : files) ::unlink(f.c_str());
        ::unlink(lock.c_str());
        ::rmdir(folder.c_str());
    } else if (made) {
        ::unlink(lock.c_str());
    }
    ::close(fd);
}

}  // namespace

void RemoveAbandonedFolders() {
    std::vector<std::string> folders =
        FoldersForTests().empty() ? Candidates() : FoldersForTests();
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    for (const auto& parent : folders) {
        std::error_code ec;
        for (std::filesystem::directory_iterator it(parent, ec), end; !ec && it != end;
             it.increment(ec)) {
            if (IsRunFolderName(it->path().filename().string()))
                RemoveIfAbandoned(it->path().string());
        }
    }
}

}  // namespace kodavi::temp_database

namespace kodavi::temp_database_testing {
std::vector<std::string> CleanOnlyIn(std::vector<std::string> folders) {
    return std::exchange(temp_database::FoldersForTests(), std::move(folders));
}
}  // namespace kodavi::temp_database_testing
