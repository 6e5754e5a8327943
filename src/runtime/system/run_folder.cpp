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

#include "runtime/system/file_identity.h"

namespace kodavi::run_folder_testing {
namespace {
std::function<void(Moment, const std::filesystem::path&)>& MomentHook() {
    static std::function<void(Moment, const std::filesystem::path&)> hook;
    return hook;
}
}  // namespace
void SetMomentHook(std::function<void(Moment, const std::filesystem::path&)> hook) { MomentHook() = std::move(hook); }
}  // namespace kodavi::run_folder_testing

namespace kodavi::run_folder {

namespace fs = std::filesystem;
using run_folder_testing::Moment;

std::string RandomHex() {
    if (sodium_init() < 0) return {};
    unsigned char random[8];
    randombytes_buf(random, sizeof random);
    char hex[17];
    for (int i = 0; i < 8; ++i) std::snprintf(hex + 2 * i, 3, "%02x", random[i]);
    return hex;
}

namespace {

// The beginning of the name of a run's own folder.
constexpr const char* kPrefix = ".kodavi-trabajo-";

void At(Moment moment, const fs::path& folder) {
    if (run_folder_testing::MomentHook()) run_folder_testing::MomentHook()(moment, folder);
}

// The owner the file system shows for a new file this user makes in the
// folder held as `dirFd` (the file is removed at once); none when no file
// can be made there.
std::optional<uid_t> OwnerOfANewFile(int dirFd) {
    constexpr const char* kName = ".propietario";
    const int fd = ::openat(dirFd, kName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return std::nullopt;
    struct stat made {}, named {};
    const bool known = ::fstat(fd, &made) == 0;
    if (known && ::fstatat(dirFd, kName, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(made, named))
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

// Removes the folder `name` of the folder held as `parentFd` while it is
// still the one held as `fd` (an empty one only: what was left in it keeps
// it).
void RemoveIfStill(int parentFd, const std::string& name, int fd) {
    struct stat held {}, named {};
    if (::fstat(fd, &held) == 0 && ::fstatat(parentFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISDIR(named.st_mode) && SameFile(held, named))
        ::unlinkat(parentFd, name.c_str(), AT_REMOVEDIR);
}

// A folder held by its path only (for the *at calls of what is in it).
int HoldFolder(const fs::path& folder) {
    return ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace

RunFolder::RunFolder(const fs::path& parent) {
    fs::path dir = parent.empty() ? fs::path(".") : parent;
    std::error_code ec;
    const fs::path real = fs::canonical(dir, ec);
    if (!ec) dir = real;
    parent_ = dir;
    parentFd_ = HoldFolder(dir);
    if (parentFd_ < 0) return;  // errno says why
    const uid_t me = ::geteuid();
    int failure = EEXIST;
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        const std::string random = RandomHex();
        if (random.empty()) {
            failure = EIO;
            break;
        }
        const std::string name = kPrefix + random;
        const fs::path candidate = dir / name;
        // mkdir never takes an existing name, nor follows a link of that name.
        if (::mkdirat(parentFd_, name.c_str(), 0700) != 0) {
            if (errno == EEXIST) continue;
            failure = errno;
            break;
        }
        At(Moment::Made, candidate);
        // What the name stands for right after the making is the folder
        // made; whatever it stands for once opened must be that folder, or
        // another user put theirs under the name in between: not the run's,
        // left as it is.
        struct stat made {};
        if (::fstatat(parentFd_, name.c_str(), &made, AT_SYMLINK_NOFOLLOW) != 0) {
            failure = errno;
            break;
        }
        At(Moment::Looked, candidate);
        const int fd = ::openat(parentFd_, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0) {
            failure = errno;
            if (fd >= 0) ::close(fd);
            break;
        }
        if (!SameFile(st, made)) {
            ::close(fd);
            continue;
        }
        uid_t fileOwner = me;
        if (st.st_uid != me) {
            // Either the file system shows what this user makes under
            // another owner (then the folder is the one made), or the name
            // came to stand for another user's folder before it was first
            // looked at (not this run's: refused). A file made in it tells
            // which.
            const std::optional<uid_t> shown = OwnerOfANewFile(fd);
            if (!shown || *shown == me) {
                // The folder made cannot be told from another's: it goes,
                // while it is still the one held and empty.
                if (!shown) RemoveIfStill(parentFd_, name, fd);
                ::close(fd);
                failure = EACCES;
                break;
            }
            fileOwner = *shown;
        }
        At(Moment::Opened, candidate);
        // Whatever the mask (a file system that keeps no modes refuses).
        ::fchmod(fd, 0700);
        ::flock(fd, LOCK_EX);
        // A clean-up may have taken it for a killed run's before it was
        // locked: then another one.
        struct stat named {};
        if (::fstatat(parentFd_, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !SameFile(named, st)) {
            ::close(fd);
            continue;
        }
        name_ = name;
        path_ = candidate;
        fd_ = fd;
        folderOwner_ = st.st_uid;
        fileOwner_ = fileOwner;
    }
    if (fd_ < 0) {
        ::close(parentFd_);
        parentFd_ = -1;
        errno = failure;
    }
}

RunFolder::RunFolder(RunFolder&& other) noexcept
    : parent_(std::move(other.parent_)),
      path_(std::move(other.path_)),
      name_(std::move(other.name_)),
      parentFd_(other.parentFd_),
      fd_(other.fd_),
      folderOwner_(other.folderOwner_),
      fileOwner_(other.fileOwner_),
      keep_(other.keep_) {
    other.parentFd_ = -1;
    other.fd_ = -1;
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
        RemoveIfStill(parentFd_, name_, fd_);
    }
    ::close(fd_);
    ::close(parentFd_);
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
    const fs::path dir = parent.empty() ? fs::path(".") : parent;
    const int parentFd = HoldFolder(dir);
    if (parentFd < 0) return;
    std::error_code ec;
    std::vector<std::string> found;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code sec;
        const std::string name = it->path().filename().string();
        if (name.rfind(kPrefix, 0) == 0 && fs::is_directory(it->symlink_status(sec))) found.push_back(name);
    }
    for (const auto& name : found) {
        const int fd = ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        // Another user's is not ours to touch; one a living run holds stays.
        if (::fstat(fd, &st) == 0 && owners.MayBeOurs(st.st_uid) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (each(dir / name)) {
                RemoveContents(fd, [](const std::string&) { return true; });
                RemoveIfStill(parentFd, name, fd);
            }
        }
        ::close(fd);
    }
    ::close(parentFd);
}

}  // namespace kodavi::run_folder
