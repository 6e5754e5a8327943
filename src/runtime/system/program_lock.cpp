/*
 * Holds one exclusive, non-blocking flock on the data folder's lock file for the whole process,
 * recorded in a single static Held. AcquireWaiting calls TryTake every 100 ms until the lock is
 * taken, a real failure occurs or the wait runs out. Release unlocks, closes and empties the
 * record, so the next take opens the file afresh.
 */
#include "runtime/system/program_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>

namespace kodavi::program_lock {

namespace {

struct Held {
    int fd = -1;
    std::string path;
};

Held& Current() {
    static Held held;
    return held;
}

enum class Attempt { Taken, HeldByAnother, Failed };

Attempt TryTake(const std::string& path, std::string& failure) {
    Held& held = Current();
    // Asking again for the same path succeeds at once. Asking for another folder first gives up
    // the lock held, since only one is kept.
    if (held.fd >= 0) {
        if (held.path == path) return Attempt::Taken;
        Release();
    }
    auto fail = [&](int err) {
        failure = "No se puede usar el archivo de bloqueo " + path + ": " + std::strerror(err) +
                  ". El programa no puede asegurar que sea la única copia en uso de la carpeta "
                  "de datos y no se iniciará.";
        return Attempt::Failed;
    };
    // Close-on-exec: the programs this one starts (the backup companion)
    // must not inherit the lock and outlive us holding it. No following of
    // links: the lock is this very file of the data folder.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return fail(errno);
    struct stat st {};
    // A directory or other non-regular file is refused and reported as EISDIR, whatever its type.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(EISDIR);
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        // A busy lock is not a failure: `why` stays empty, which tells the caller another copy
        // holds it.
        if (err == EWOULDBLOCK) return Attempt::HeldByAnother;
        return fail(err);
    }
    // Who holds it, for a person looking at the folder.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // The pid is written only once the lock is held. The open has no O_TRUNC, so a copy that fails
    // to lock never wipes the holder's pid. A failed write is ignored.
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] ssize_t n = ::write(fd, pid.data(), pid.size());
    }
    held.fd = fd;
    held.path = path;
    return Attempt::Taken;
}

std::string LockPath(const std::string& dataFolder) {
    return (std::filesystem::path(dataFolder) / kLockFileName).string();
}

}  // namespace

bool Acquire(const std::string& dataFolder, std::string* failure) {
    return AcquireWaiting(dataFolder, std::chrono::milliseconds(0), failure);
}

bool AcquireWaiting(const std::string& dataFolder, std::chrono::milliseconds wait,
                    std::string* failure) {
    const std::string path = LockPath(dataFolder);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    std::string why;
    for (;;) {
        why.clear();
        Attempt a = TryTake(path, why);
        if (a == Attempt::Taken) {
            if (failure) failure->clear();
            return true;
        }
        // With a zero wait the deadline has already passed after the first busy try, so Acquire
        // never sleeps.
        if (a == Attempt::Failed || std::chrono::steady_clock::now() >= deadline) {
            if (failure) *failure = why;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

void Release() {
    Held& held = Current();
    if (held.fd < 0) return;
    ::flock(held.fd, LOCK_UN);
    ::close(held.fd);
    held.fd = -1;
    held.path.clear();
}

}  // namespace kodavi::program_lock
