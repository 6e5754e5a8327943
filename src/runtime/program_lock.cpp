#include "runtime/program_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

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

}  // namespace

bool Acquire(const std::string& dataFolder) {
    const std::string path = (std::filesystem::path(dataFolder) / kLockFileName).string();
    Held& held = Current();
    if (held.fd >= 0) {
        if (held.path == path) return true;
        Release();
    }
    // Close-on-exec: the programs this one starts (the backup companion)
    // must not inherit the lock and outlive us holding it.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool taken = errno == EWOULDBLOCK;
        ::close(fd);
        return !taken;
    }
    // Who holds it, for a person looking at the folder.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] ssize_t n = ::write(fd, pid.data(), pid.size());
    }
    held.fd = fd;
    held.path = path;
    return true;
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
