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

bool Same(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether the folders `a` and `b` are the same folder.
bool SameFolder(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && S_ISDIR(sa.st_mode) && Same(sa, sb);
}

// The placeholder made, known by the descriptor that made it (`made`): the
// name `target` still stands for it, and it is still empty. What a run made
// itself is its own, whatever owner the file system shows.
bool StillThePlaceholder(const struct stat& made, const std::string& target) {
    struct stat now {};
    return ::lstat(target.c_str(), &now) == 0 && Same(made, now) && S_ISREG(now.st_mode) && now.st_size == 0;
}

// The last road. The note lives beside the name it holds, in a folder of the
// run's own in the target's folder (`notesFolder`; `ownFolder` when it was
// made for this naming): whatever becomes of the run or of the file
// system the name is on (a stick taken out), the next copy there or start
// finds it. It records the placeholder's name, written (and on disk) before
// the placeholder exists, so no placeholder is ever left unrecorded; it is
// removed once the file has the name.
bool PlaceholderWithNote(const Finished& file, const std::string& target, const std::string& notesFolder,
                         bool ownFolder) {
    const std::string folder = FolderOf(target);
    std::string notePath = (fs::path(notesFolder) / (std::string(kNotePrefix) + "XXXXXX")).string();
    const int note = ::mkstemp(notePath.data());
    if (note < 0) return false;
    const std::string line = fs::path(target).filename().string() + "\n";
    bool ok = ::write(note, line.data(), line.size()) == static_cast<ssize_t>(line.size()) &&
              ::fsync(note) == 0;
    ::close(note);
    const auto fail = [&](int err) {
        ::unlink(notePath.c_str());
        errno = err;
        return false;
    };
    if (!ok) return fail(errno);
    SyncFolder(notesFolder);
    if (ownFolder) SyncFolder(folder);
    const int placeholder =
        ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (placeholder < 0) return fail(errno);
    SyncFolder(folder);
    At(Step::PlaceholderMade);
    // The placeholder is still the one made, and empty; the file to name is
    // still under its present name: the rename goes by names.
    struct stat made {};
    ok = ::fstat(placeholder, &made) == 0 && StillThePlaceholder(made, target);
    ::close(placeholder);
    if (!ok) return fail(EEXIST);  // not ours any more: the name is taken
    // On failure the placeholder goes, while it is still the one made.
    const auto unplace = [&](int err) {
        if (StillThePlaceholder(made, target)) ::unlink(target.c_str());
        return fail(err);
    };
    if (!IsHeldAt(file.fd, file.name)) return unplace(ESTALE);
    if (::rename(file.name.c_str(), target.c_str()) != 0) return unplace(errno);
    At(Step::Named);
    SyncFolder(folder);
    ::unlink(notePath.c_str());
    Took(Road::Placeholder);
    return true;
}

// The last road, with its note in `notes` when that is a run's own folder in
// the target's folder (the one given), else in one made there for this
// naming. The answer
// (errno) is the naming's, whatever the end of that folder does: the caller
// streams the file elsewhere on EXDEV.
bool ByPlaceholder(const Finished& file, const std::string& target, const std::string& notes) {
    const std::string folder = FolderOf(target);
    std::optional<run_folder::RunFolder> own;
    std::string notesFolder = notes;
    if (notes.empty() || !SameFolder(FolderOf(notes), folder)) {
        own.emplace(folder);
        if (!own->made()) return false;
        notesFolder = own->path().string();
    }
    const bool ok = PlaceholderWithNote(file, target, notesFolder, own.has_value());
    const int err = errno;
    own.reset();
    errno = err;
    return ok;
}

}  // namespace

bool IsHeldAt(int fd, const std::string& name) {
    struct stat held {}, named {};
    return ::fstat(fd, &held) == 0 && ::lstat(name.c_str(), &named) == 0 && S_ISREG(named.st_mode) &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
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
