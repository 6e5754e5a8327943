#include "runtime/system/run_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sodium.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace kodavi::run_folder {

namespace fs = std::filesystem;

namespace {

// The beginning of the name of a run's own folder.
constexpr const char* kPrefix = ".kodavi-trabajo-";

// Sixteen hexadecimal digits no one can guess; empty when there is no
// source of them.
std::string RandomHex() {
    if (sodium_init() < 0) return {};
    unsigned char random[8];
    randombytes_buf(random, sizeof random);
    char hex[17];
    for (int i = 0; i < 8; ++i) std::snprintf(hex + 2 * i, 3, "%02x", random[i]);
    return hex;
}

bool Same(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The owner the file system shows for a new file this user makes in the
// folder held as `dirFd` (the file is removed at once); none when no file
// can be made there.
std::optional<uid_t> OwnerOfANewFile(int dirFd) {
    constexpr const char* kName = ".propietario";
    const int fd = ::openat(dirFd, kName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return std::nullopt;
    struct stat made {}, named {};
    const bool known = ::fstat(fd, &made) == 0;
    if (known && ::fstatat(dirFd, kName, &named, AT_SYMLINK_NOFOLLOW) == 0 && Same(made, named))
        ::unlinkat(dirFd, kName, 0);
    ::close(fd);
    if (!known) return std::nullopt;
    return made.st_uid;
}

// Removes what the folder held as `dirFd` holds and `which` takes, through
// the descriptor, whatever its name stands for by now.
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

// Removes the folder at `path` while it is still the one held as `fd`
// (an empty one only: what was left in it keeps it).
void RemoveIfStill(int fd, const fs::path& path) {
    struct stat held {}, named {};
    if (::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && S_ISDIR(named.st_mode) &&
        Same(held, named))
        ::rmdir(path.c_str());
}

}  // namespace

RunFolder::RunFolder(const fs::path& parent) {
    fs::path dir = parent.empty() ? fs::path(".") : parent;
    std::error_code ec;
    const fs::path real = fs::canonical(dir, ec);
    if (!ec) dir = real;
    parent_ = dir;
    const uid_t me = ::geteuid();
    int failure = EEXIST;
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        const std::string random = RandomHex();
        if (random.empty()) {
            failure = EIO;
            break;
        }
        const fs::path candidate = dir / (kPrefix + random);
        // mkdir never takes an existing name, nor follows a link of that name.
        if (::mkdir(candidate.c_str(), 0700) != 0) {
            if (errno == EEXIST) continue;
            failure = errno;
            break;
        }
        const int fd = ::open(candidate.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0) {
            failure = errno;
            if (fd >= 0) ::close(fd);
            break;
        }
        uid_t fileOwner = me;
        if (st.st_uid != me) {
            // Either the file system shows what this user makes under
            // another owner (then the folder is the one made), or the name
            // came to stand for another user's folder between its making
            // and its opening (not this run's: refused). A file made in it
            // tells which.
            const std::optional<uid_t> shown = OwnerOfANewFile(fd);
            if (!shown || *shown == me) {
                // The folder made cannot be told from another's: it goes,
                // while it is still the one held and empty.
                if (!shown) RemoveIfStill(fd, candidate);
                ::close(fd);
                failure = EACCES;
                break;
            }
            fileOwner = *shown;
        }
        // Whatever the mask (a file system that keeps no modes refuses).
        ::fchmod(fd, 0700);
        ::flock(fd, LOCK_EX);
        // A clean-up may have taken it for a killed run's before it was
        // locked: then another one.
        struct stat named {};
        if (::lstat(candidate.c_str(), &named) != 0 || !Same(named, st)) {
            ::close(fd);
            continue;
        }
        path_ = candidate;
        fd_ = fd;
        folderOwner_ = st.st_uid;
        fileOwner_ = fileOwner;
    }
    if (fd_ < 0) errno = failure;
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
        RemoveIfStill(fd_, path_);
    }
    ::close(fd_);
}

bool Owners::MayBeOurs(uid_t uid) {
    if (uid == ::geteuid()) return true;
    if (!shown_) {
        const RunFolder probe(folder_);
        shown_ = probe.made() ? std::make_pair(probe.FolderOwner(), probe.FileOwner())
                              : std::make_pair(::geteuid(), ::geteuid());
    }
    return uid == shown_->first || uid == shown_->second;
}

void TidyRunFolders(const fs::path& parent, Owners& owners, const std::function<bool(const fs::path&)>& each) {
    std::error_code ec;
    std::vector<fs::path> found;
    for (fs::directory_iterator it(parent.empty() ? fs::path(".") : parent, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code sec;
        if (it->path().filename().string().rfind(kPrefix, 0) == 0 && fs::is_directory(it->symlink_status(sec)))
            found.push_back(it->path());
    }
    for (const auto& path : found) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        // Another user's is not ours to touch; one a living run holds stays.
        if (::fstat(fd, &st) == 0 && owners.MayBeOurs(st.st_uid) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (each(path)) {
                RemoveContents(fd, [](const std::string&) { return true; });
                RemoveIfStill(fd, path);
            }
        }
        ::close(fd);
    }
}

}  // namespace kodavi::run_folder
