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
#include <system_error>

namespace kodavi::final_name_testing {
namespace {
bool refused[3] = {false, false, false};
Road lastRoad = Road::Link;
bool anotherDevice = false;
std::function<void(Step)>& StepHook() {
    static std::function<void(Step)> hook;
    return hook;
}
}  // namespace
void Refuse(Road road, bool r) { refused[static_cast<int>(road)] = r; }
Road LastRoad() { return lastRoad; }
void SetStepHook(std::function<void(Step)> hook) { StepHook() = std::move(hook); }
void ShowFilesOnAnotherDevice(bool shown) { anotherDevice = shown; }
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

// The status of a file, held or named (not followed), as the routine sees
// it (see final_name_testing::ShowFilesOnAnotherDevice).
int Status(int fd, struct stat* st) {
    const int r = ::fstat(fd, st);
    if (r == 0 && final_name_testing::anotherDevice && !S_ISDIR(st->st_mode)) st->st_dev ^= 0x5a5a;
    return r;
}
int Status(const std::string& name, struct stat* st) {
    const int r = ::lstat(name.c_str(), st);
    if (r == 0 && final_name_testing::anotherDevice && !S_ISDIR(st->st_mode)) st->st_dev ^= 0x5a5a;
    return r;
}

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

// The file named `name` is an empty regular file of this user: a
// placeholder, or nothing worth keeping.
bool EmptyAndOurs(const struct stat& st) {
    return S_ISREG(st.st_mode) && st.st_size == 0 && st.st_uid == ::geteuid();
}

// The last road. The note is written (and on disk) before the placeholder
// exists, so no placeholder is ever left unrecorded; it is removed once the
// file has the name.
bool ByPlaceholder(const Finished& file, const std::string& target, const std::string& notes) {
    std::string notePath = (fs::path(notes) / (std::string(kNotePrefix) + "XXXXXX")).string();
    const int note = ::mkstemp(notePath.data());
    if (note < 0) return false;
    const std::string line = target + "\n";
    bool ok = ::write(note, line.data(), line.size()) == static_cast<ssize_t>(line.size()) &&
              ::fsync(note) == 0;
    ::close(note);
    const auto fail = [&](int err) {
        ::unlink(notePath.c_str());
        errno = err;
        return false;
    };
    if (!ok) return fail(errno);
    const int placeholder =
        ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (placeholder < 0) return fail(errno);
    SyncFolder(FolderOf(target));
    At(Step::PlaceholderMade);
    // The placeholder is still the one made, and empty; the file to name is
    // still under its present name: the rename goes by names.
    struct stat made {}, now {};
    ok = ::fstat(placeholder, &made) == 0 && ::lstat(target.c_str(), &now) == 0 &&
         made.st_dev == now.st_dev && made.st_ino == now.st_ino && EmptyAndOurs(now);
    ::close(placeholder);
    if (!ok) return fail(EEXIST);  // not ours any more: the name is taken
    // On failure the placeholder goes, while it is still the one made.
    const auto unplace = [&](int err) {
        if (::lstat(target.c_str(), &now) == 0 && now.st_dev == made.st_dev && now.st_ino == made.st_ino &&
            EmptyAndOurs(now))
            ::unlink(target.c_str());
        return fail(err);
    };
    if (!IsHeldAt(file.fd, file.name)) return unplace(ESTALE);
    if (::rename(file.name.c_str(), target.c_str()) != 0) return unplace(errno);
    At(Step::Named);
    SyncFolder(FolderOf(target));
    ::unlink(notePath.c_str());
    Took(Road::Placeholder);
    return true;
}

}  // namespace

bool IsHeldAt(int fd, const std::string& name) {
    struct stat held {}, named {};
    return Status(fd, &held) == 0 && Status(name, &named) == 0 && S_ISREG(named.st_mode) &&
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
    if (notes.empty()) {
        errno = ENOTSUP;
        return false;
    }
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
    std::error_code ec;
    for (fs::directory_iterator it(notes, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code sec;
        if (it->path().filename().string().rfind(kNotePrefix, 0) != 0 ||
            !fs::is_regular_file(it->symlink_status(sec)))
            continue;
        std::ifstream in(it->path());
        std::string target;
        if (!std::getline(in, target) || target.empty()) continue;
        // Only an empty file of this user: the placeholder itself (once the
        // file was renamed over it, the name holds the whole file, kept).
        struct stat st {};
        if (::lstat(target.c_str(), &st) == 0 && EmptyAndOurs(st)) {
            ::unlink(target.c_str());
            SyncFolder(FolderOf(target));
        }
    }
}

}  // namespace kodavi::final_name
