#pragma once
// A folder of one run's own (a copy, a restore, a naming) for the files it
// works on: made exclusively under a name nobody can guess
// (".kodavi-trabajo-<random>"), readable and writable by its owner only,
// held open and locked while the run lives. A folder of that name that no
// living run holds is a killed run's: the start and the copies remove it
// (TidyRunFolders).
//
// What a run made itself is known by its identity (the device and inode of
// what it holds open), whatever owner the file system shows. Where owners
// mean something, a folder or file of another user is never taken for this
// user's. Some file systems show every file under one fixed owner, whoever
// made it (a network share mounted for all users with a fixed owner, a
// stick mounted without uid=): there the owner says nothing of who made a
// file, and what shows the owner this user's own files show may be this
// user's (Owners).
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace kodavi::run_folder {

// Sixteen hexadecimal digits no one can guess; empty when there is no
// source of them.
std::string RandomHex();

// The folder is made in its parent held open from the start, and everything
// done to it by name (its making, the looks at it, its removal) goes through
// that descriptor: a parent whose path comes to lead elsewhere (a stick taken
// out) keeps the folder where it was made, and it is removed there. The
// folder made is told from one put under its name by another user before it
// was opened (what the name stood for right after the making against what
// was opened), and one that is not the run's is left as it is: the run takes
// another name.
class RunFolder {
public:
    // Made in `parent`; made() says whether it could be (errno set when not).
    explicit RunFolder(const std::filesystem::path& parent);
    RunFolder(RunFolder&& other) noexcept;
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    RunFolder& operator=(RunFolder&&) = delete;
    // Removed with the journals the engine left in it, once the run's work
    // files have gone (each only while still itself: anything else in it
    // keeps it for the next start), unless kept.
    ~RunFolder();

    bool made() const { return fd_ >= 0; }
    // The folder held, and its parent held (by path only): what the run
    // makes and removes there goes through them.
    int fd() const { return fd_; }
    int parentFd() const { return parentFd_; }
    // In its parent's real path (a data folder may be reached through a
    // link); `parent` is that real path.
    const std::filesystem::path& path() const { return path_; }
    const std::filesystem::path& parent() const { return parent_; }
    // It holds what the next start must still name: it stays.
    void Keep() { keep_ = true; }
    // The owners the file system shows for a folder and for a file this
    // user makes beside it (this user's, where owners mean something).
    uid_t FolderOwner() const { return folderOwner_; }
    uid_t FileOwner() const { return fileOwner_; }

private:
    std::filesystem::path parent_, path_;
    std::string name_;
    int parentFd_ = -1, fd_ = -1;
    uid_t folderOwner_ = 0, fileOwner_ = 0;
    bool keep_ = false;
};

// Whether what shows an owner in `folder` may be this user's: this user's
// own, and where the file system shows this user's new files under another
// owner, that owner's. Found, the first time another owner is asked about,
// from a run folder made there for the purpose (removed at once); where
// none can be made, only this user's.
class Owners {
public:
    explicit Owners(std::filesystem::path folder) : folder_(std::move(folder)) {}
    bool MayBeOurs(uid_t uid);

private:
    std::filesystem::path folder_;
    std::optional<std::pair<uid_t, uid_t>> shown_;
};

// The folders of `parent` that killed runs of this user left (see Owners:
// another user's is never touched, nor one a living run holds): `each` is
// called with each while it is held, then it is removed with what it holds
// unless `each` says it is to be kept (false).
void TidyRunFolders(const std::filesystem::path& parent, Owners& owners,
                    const std::function<bool(const std::filesystem::path&)>& each);

}  // namespace kodavi::run_folder

namespace kodavi::run_folder_testing {
// The moments of a run folder's making at which a test may act on its name
// (another user, another run's clean-up).
enum class Moment {
    Made,    // made, its name not yet looked at
    Looked,  // its name looked at, not yet opened
    Opened,  // opened and known for the run's, not yet locked
};
void SetMomentHook(std::function<void(Moment, const std::filesystem::path&)> hook);
}  // namespace kodavi::run_folder_testing
