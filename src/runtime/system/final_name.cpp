#include "runtime/system/final_name.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <system_error>

#include "runtime/system/file_identity.h"
#include "runtime/system/run_folder.h"

namespace kodavi::final_name_testing {
namespace {
bool refused[3] = {false, false, false};
Road lastRoad = Road::Link;
std::function<void(Step)>& StepHook() {
    static std::function<void(Step)> hook;
    return hook;
}
}  // namespace
void Refuse(Road road, bool r) { refused[static_cast<int>(road)] = r; }
Road LastRoad() { return lastRoad; }
void SetStepHook(std::function<void(Step)> hook) { StepHook() = std::move(hook); }
}  // namespace kodavi::final_name_testing

namespace kodavi::final_name {

namespace fs = std::filesystem;
using final_name_testing::Road;
using final_name_testing::Step;

namespace {

// The beginning of the notes of the last road (see the header).
constexpr const char* kNotePrefix = "nombre-final-";

bool Refused(Road road) { return final_name_testing::refused[static_cast<int>(road)]; }

void Took(Road road) { final_name_testing::lastRoad = road; }

void At(Step step) {
    if (final_name_testing::StepHook()) final_name_testing::StepHook()(step);
}

std::string FolderOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A refusal that says the file system has no links (rather than a failure
// of this link).
bool HasNoLinks(int err) {
    return err == EPERM || err == EMLINK || err == ENOSYS || err == EOPNOTSUPP || err == ENOTSUP;
}

// A refusal that says the file system does not take the rename's flags.
bool HasNoFlaggedRename(int err) {
    return err == EINVAL || err == ENOSYS || err == EOPNOTSUPP || err == ENOTSUP;
}

bool Link(int fd, const std::string& target) {
    if (Refused(Road::Link)) {
        errno = EPERM;
        return false;
    }
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

bool RenameNoReplace(const std::string& from, const std::string& to) {
    if (Refused(Road::NoReplaceRename)) {
        errno = EINVAL;
        return false;
    }
#ifdef SYS_renameat2
    return ::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 1u /* RENAME_NOREPLACE */) == 0;
#else
    errno = ENOSYS;
    return false;
#endif
}

// Whether the folders `a` and `b` are the same folder.
bool SameFolder(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && S_ISDIR(sa.st_mode) && SameFile(sa, sb);
}

// Writes the entries of the folder held as `dirFd` (maybe by path only) to
// disk.
void SyncHeld(int dirFd) {
    const int fd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A folder's descriptor, closed at the end.
struct Held {
    int fd = -1;
    Held() = default;
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() {
        if (fd >= 0) ::close(fd);
    }
};

// The placeholder made (`made`, as the descriptor that made it saw it): the
// name `name` of the folder held as `folderFd` still stands for it, and it
// is still empty. What a run made itself is its own, whatever owner the file
// system shows.
bool StillThePlaceholder(const struct stat& made, int folderFd, const std::string& name) {
    struct stat now {};
    return ::fstatat(folderFd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(made, now) &&
           S_ISREG(now.st_mode) && now.st_size == 0;
}

// Writes `line` into a new note of the folder held as `notesFd`, on disk;
// the note's name, empty on failure (errno set).
std::string WriteNote(int notesFd, const std::string& line) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string random = run_folder::RandomHex();
        if (random.empty()) {
            errno = EIO;
            return {};
        }
        const std::string name = kNotePrefix + random;
        const int fd = ::openat(notesFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return {};
        }
        const bool ok =
            ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && ::fsync(fd) == 0;
        const int err = errno;
        ::close(fd);
        if (!ok) {
            ::unlinkat(notesFd, name.c_str(), 0);
            errno = err;
            return {};
        }
        return name;
    }
    errno = EEXIST;
    return {};
}

// The last road, in the target's folder held as `folderFd`, with its note
// in the run's own folder there held as `notesFd` (`ownFolder` when that was
// made for this naming). The note lives beside the name it holds: whatever
// becomes of the run or of the file system the name is on (a stick taken
// out), the next copy there or start finds it. It records the placeholder's
// name, written (and on disk) before the placeholder exists, so no
// placeholder is ever left unrecorded; it is removed once the file has the
// name. Everything it makes is made and removed through the folders held:
// when their paths come to lead elsewhere (a stick taken out during the
// naming), what it made goes from where it was made.
bool PlaceholderWithNote(const Finished& file, const std::string& target, int folderFd, int notesFd,
                         bool ownFolder) {
    const std::string name = fs::path(target).filename().string();
    const std::string note = WriteNote(notesFd, name + "\n");
    if (note.empty()) return false;
    const auto fail = [&](int err) {
        ::unlinkat(notesFd, note.c_str(), 0);
        errno = err;
        return false;
    };
    SyncHeld(notesFd);
    if (ownFolder) SyncHeld(folderFd);
    const int placeholder =
        ::openat(folderFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (placeholder < 0) return fail(errno);
    SyncHeld(folderFd);
    At(Step::PlaceholderMade);
    // The placeholder is still the one made, and empty; the file to name is
    // still under its present name: the rename goes by its present name.
    struct stat made {};
    const bool ours = ::fstat(placeholder, &made) == 0 && StillThePlaceholder(made, folderFd, name);
    ::close(placeholder);
    if (!ours) return fail(EEXIST);  // not ours any more: the name is taken
    At(Step::PlaceholderSeen);
    // On failure the placeholder goes, while it is still the one made.
    const auto unplace = [&](int err) {
        if (StillThePlaceholder(made, folderFd, name)) ::unlinkat(folderFd, name.c_str(), 0);
        return fail(err);
    };
    if (!IsHeldAt(file.fd, file.name)) return unplace(ESTALE);
    if (::renameat(AT_FDCWD, file.name.c_str(), folderFd, name.c_str()) != 0) return unplace(errno);
    At(Step::Named);
    SyncHeld(folderFd);
    ::unlinkat(notesFd, note.c_str(), 0);
    Took(Road::Placeholder);
    return true;
}

// The last road, with its note in `notes` when that is a run's own folder in
// the target's folder (the one given), else in one made there for this
// naming. The answer (errno) is the naming's, whatever the end of that
// folder does: the caller streams the file elsewhere on EXDEV.
bool ByPlaceholder(const Finished& file, const std::string& target, const std::string& notes) {
    const std::string folder = FolderOf(target);
    std::optional<run_folder::RunFolder> own;
    Held folderHeld, notesHeld;
    int folderFd = -1, notesFd = -1;
    if (!notes.empty() && SameFolder(FolderOf(notes), folder)) {
        folderHeld.fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (folderHeld.fd < 0) return false;
        notesHeld.fd = ::open(notes.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (notesHeld.fd < 0) return false;
        folderFd = folderHeld.fd;
        notesFd = notesHeld.fd;
    } else {
        own.emplace(folder);
        if (!own->made()) return false;
        folderFd = own->parentFd();
        notesFd = own->fd();
    }
    const bool ok = PlaceholderWithNote(file, target, folderFd, notesFd, own.has_value());
    const int err = errno;
    own.reset();
    errno = err;
    return ok;
}

}  // namespace

bool IsHeldAt(int fd, const std::string& name) {
    struct stat held {}, named {};
    return ::fstat(fd, &held) == 0 && ::lstat(name.c_str(), &named) == 0 && S_ISREG(named.st_mode) &&
           SameFile(held, named);
}

bool Give(const Finished& file, const std::string& target, const std::string& notes) {
    At(Step::Whole);
    // Another file system is known from what the link or the rename answers
    // (EXDEV), never from device numbers: on an overlay whose layers are two
    // file systems a new file shows another device than its folder, yet both
    // work. The last road is never reached across file systems by the
    // system's own refusals (the link answers EXDEV first); where the rename
    // over its placeholder answers EXDEV, the placeholder goes and so does
    // the answer.
    const auto named = [&] {
        At(Step::Named);
        // The present name goes, while it is still this file's.
        if (!file.name.empty() && IsHeldAt(file.fd, file.name)) {
            ::unlink(file.name.c_str());
            SyncFolder(FolderOf(file.name));
        }
        SyncFolder(FolderOf(target));
        return true;
    };
    if (Link(file.fd, target)) {
        Took(Road::Link);
        return named();
    }
    if (errno == EEXIST || !HasNoLinks(errno) || file.name.empty()) return false;
    // A rename goes by name: the present name must still be this file.
    if (!IsHeldAt(file.fd, file.name)) {
        errno = ESTALE;
        return false;
    }
    if (RenameNoReplace(file.name, target)) {
        Took(Road::NoReplaceRename);
        return named();
    }
    if (errno == EEXIST || !HasNoFlaggedRename(errno)) return false;
    return ByPlaceholder(file, target, notes);
}

std::string GiveFree(const Finished& file, const std::string& target, int candidates,
                     const std::string& notes) {
    const fs::path t(target);
    for (int n = 1; n <= candidates; ++n) {
        const std::string name =
            n == 1 ? target
                   : (t.parent_path() / (t.stem().string() + "_" + std::to_string(n) + t.extension().string()))
                         .string();
        // A name with a journal beside it is taken: the engine would play
        // that journal into the file at its first open.
        if (JournalBeside(name)) continue;
        if (Give(file, name, notes)) return name;
        if (errno != EEXIST) return {};
    }
    errno = EEXIST;
    return {};
}

bool JournalBeside(const std::string& name) {
    struct stat st {};
    for (const char* suffix : {"-journal", "-wal"})
        if (::lstat((name + suffix).c_str(), &st) == 0 || errno != ENOENT) return true;
    return false;
}

bool GiveSecond(int fd, const std::string& target) {
    if (!Link(fd, target)) return false;
    Took(Road::Link);
    SyncFolder(FolderOf(target));
    return true;
}

void RemoveRecordedPlaceholders(const std::string& notes) {
    const fs::path folder = FolderOf(notes);
    std::optional<run_folder::Owners> owners;
    std::error_code ec;
    for (fs::directory_iterator it(notes, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code sec;
        if (it->path().filename().string().rfind(kNotePrefix, 0) != 0 ||
            !fs::is_regular_file(it->symlink_status(sec)))
            continue;
        std::ifstream in(it->path());
        std::string recorded;
        if (!std::getline(in, recorded) || recorded.empty() || recorded == "." || recorded == "..") continue;
        // A name in the folder the notes' folder is in; an earlier release
        // recorded the whole path (its notes lay beside the database, the
        // placeholder maybe elsewhere: only this user's own file is taken
        // for it there).
        const bool beside = recorded.find('/') == std::string::npos;
        if (!beside && recorded[0] != '/') continue;
        const fs::path target = beside ? folder / recorded : fs::path(recorded);
        // Only an empty file of this user: the placeholder itself (once the
        // file was renamed over it, the name holds the whole file, kept).
        // Where the file system shows this user's files under another owner,
        // that owner's too (run_folder::Owners).
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != 0) continue;
        if (st.st_uid != ::geteuid()) {
            if (!beside) continue;
            if (!owners) owners.emplace(folder);
            if (!owners->MayBeOurs(st.st_uid)) continue;
        }
        ::unlink(target.c_str());
        SyncFolder(FolderOf(target.string()));
    }
}

}  // namespace kodavi::final_name
