#include "runtime/system/unnamed_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <vector>

#include "runtime/system/final_name.h"

namespace kodavi::unnamed_file {

namespace fs = std::filesystem;

namespace {

std::string FolderOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

std::string RandomSuffix() {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device rd;
    std::string s;
    for (int i = 0; i < 6; ++i) s += kChars[rd() % (sizeof kChars - 1)];
    return s;
}

std::string PassingName(const std::string& target) {
    const fs::path t(target);
    return (fs::path(FolderOf(target)) / ("." + t.filename().string() + "." + RandomSuffix()))
        .string();
}

bool& PassingNamesOnly() {
    static bool only = false;
    return only;
}

std::function<void()>& BeforeNamingHook() {
    static std::function<void()> hook;
    return hook;
}

// The file is whole and on disk, not yet under its final name.
void BeforeNaming() {
    if (BeforeNamingHook()) BeforeNamingHook()();
}

}  // namespace

PendingFile::~PendingFile() { Discard(); }

bool PendingFile::Open(const std::string& target, mode_t mode) {
    Discard();
    target_ = target;
#ifdef O_TMPFILE
    fd_ = PassingNamesOnly() ? -1 : ::open(FolderOf(target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd_ >= 0) {
        // Locked, so that the passing name it may get on its way to its own
        // is never taken for an abandoned one.
        ::flock(fd_, LOCK_EX);
        mode_ = mode;
        return true;
    }
    if (!PassingNamesOnly() && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return false;
#endif
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = PassingName(target);
        fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ >= 0) {
            // Readable by the owner only while it is written, under a name
            // others can see; it takes its own mode when whole.
            named_ = name;
            ::flock(fd_, LOCK_EX);
            mode_ = mode;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

void PendingFile::TakeFinalMode() {
    // The mode asked for, whatever the umask, once the file has its final
    // name: under a passing name it stays readable by its owner only, even
    // whole (a kill after the naming leaves the final file private: no harm
    // done). A file system that keeps no modes refuses the change: no error,
    // the file is as it can be.
    ::fchmod(fd_, mode_);
}

bool PendingFile::Publish(bool replace, const std::string& notes) {
    if (fd_ < 0) {
        errno = EBADF;
        return false;
    }
    bool ok = ::fsync(fd_) == 0;
    if (ok) BeforeNaming();
    if (ok && !named_.empty() && replace) {
        // Renamed while still open and locked: no clean-up can take it first.
        ok = ::rename(named_.c_str(), target_.c_str()) == 0;
        if (ok) named_.clear();
    } else if (ok && !replace) {
        ok = final_name::Give({fd_, named_}, target_, notes);
        if (ok) named_.clear();
    } else if (ok) {
        // An unnamed file cannot replace a name: it is named beside it, then
        // renamed over it.
        std::string passing;
        for (int attempt = 0; attempt < 100 && passing.empty(); ++attempt) {
            const std::string name = PassingName(target_);
            if (final_name::Give({fd_, {}}, name, {})) passing = name;
            else if (errno != EEXIST) break;
        }
        ok = !passing.empty() && ::rename(passing.c_str(), target_.c_str()) == 0;
        if (!ok && !passing.empty()) ::unlink(passing.c_str());
    }
    const int err = errno;
    if (ok) {
        TakeFinalMode();
        SyncFolder(FolderOf(target_));
    }
    Discard();
    errno = err;
    return ok;
}

std::string PendingFile::PublishUnder(int candidates, const std::string& notes,
                                      const std::function<bool(int)>& whole) {
    const std::string target = target_;
    if (fd_ < 0 || ::fsync(fd_) != 0) {
        Discard();
        return {};
    }
    BeforeNaming();
    if (whole && !whole(fd_)) {
        Discard();
        errno = EIO;
        return {};
    }
    const std::string used = final_name::GiveFree({fd_, named_}, target, candidates, notes);
    const int err = errno;
    if (!used.empty()) {
        named_.clear();
        TakeFinalMode();
        SyncFolder(FolderOf(target));
    }
    Discard();
    errno = err;
    return used;
}

void PendingFile::Discard() {
    if (fd_ >= 0) {
        if (!named_.empty()) ::unlink(named_.c_str());
        ::close(fd_);
    }
    fd_ = -1;
    named_.clear();
}

bool IsPassingName(const std::string& fileName) {
    // "." + a name + "." + six letters or digits.
    if (fileName.size() < 9 || fileName[0] != '.') return false;
    const std::size_t dot = fileName.size() - 7;
    if (fileName[dot] != '.') return false;
    for (std::size_t i = dot + 1; i < fileName.size(); ++i) {
        const char c = fileName[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

bool Abandoned(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    // Only a file that is gone is known to be free: one this user may not
    // open (another user's copy being written, 0600) may well be held.
    if (fd < 0) return errno == ENOENT;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

void RemoveAbandonedPassingFiles(const std::string& folder,
                                 const std::function<bool(const std::string&)>& isPassing) {
    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? std::string(".") : folder, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::error_code sec;
        // symlink_status: a link is never followed, whatever it points to.
        if (!fs::is_regular_file(it->symlink_status(sec)) || sec) continue;
        if (isPassing(it->path().filename().string()) && Abandoned(it->path().string()))
            fs::remove(it->path(), sec);
    }
}

bool SyncFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace kodavi::unnamed_file

namespace kodavi::unnamed_file_testing {
void UsePassingNames(bool use) { unnamed_file::PassingNamesOnly() = use; }
void SetBeforeNamingHook(std::function<void()> hook) {
    unnamed_file::BeforeNamingHook() = std::move(hook);
}
}  // namespace kodavi::unnamed_file_testing
