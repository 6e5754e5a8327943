/*
 * Mounts a size-limited tmpfs over a TempDir's folder so that a test can run into ENOSPC, and
 * fills it down to a chosen amount of free space or free inodes. The constructor mounts it, and
 * the destructor detaches the mount before dir_'s own destructor removes the folder. LeaveFree and
 * LeaveInodes create their files only inside the mount, through file().
 */
#include "support/small_disk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace kodavi::testing {

SmallDisk::SmallDisk(std::uintmax_t bytes, unsigned inodes) {
    std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    // nr_inodes is added only when inodes > 0, so the default keeps tmpfs's own inode limit.
    if (inodes > 0) options += ",nr_inodes=" + std::to_string(inodes);
    if (::mount("tmpfs", dir_.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
        throw std::runtime_error("No se pudo montar un tmpfs en " + dir_.path().string() + ": " +
                                 std::strerror(errno));
}

// MNT_DETACH lets the unmount go ahead even while files in the mount are still open; a failure
// here is ignored.
SmallDisk::~SmallDisk() { ::umount2(dir_.path().c_str(), MNT_DETACH); }

std::uintmax_t SmallDisk::Free() const {
    struct statvfs s {};
    if (::statvfs(dir_.path().c_str(), &s) != 0) return 0;
    // f_bavail counts fragments of f_frsize bytes: 256 free fragments of 4096 give 1048576. A
    // statvfs failure reads as 0, which makes LeaveFree return without doing anything.
    return static_cast<std::uintmax_t>(s.f_bavail) * s.f_frsize;
}

void SmallDisk::LeaveFree(std::uintmax_t bytes) {
    const std::uintmax_t free = Free();
    if (free <= bytes) return;
    const int fd = ::open(file(kFiller).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("No se pudo crear el relleno del disco");
    // Allocating from the current end lets repeated calls grow the same filler file: with 10 MB
    // free and bytes = 2 MB, 8 MB more are reserved.
    const off_t start = ::lseek(fd, 0, SEEK_END);
    const int rc = ::posix_fallocate(fd, start, static_cast<off_t>(free - bytes));
    ::close(fd);
    if (rc != 0) throw std::runtime_error("No se pudo llenar el disco");
}

void SmallDisk::LeaveInodes(unsigned count) {
    std::vector<std::string> made;
    // Creates empty files until the file system refuses one with ENOSPC, keeping each name; any
    // other error throws.
    for (int n = 0;; ++n) {
        const std::string name = file("lleno-" + std::to_string(n));
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno != ENOSPC) throw std::runtime_error("No se pudo llenar el disco: " + std::string(std::strerror(errno)));
            break;
        }
        ::close(fd);
        made.push_back(name);
    }
    // Removes the last `count` files made, which frees that many inodes, or fewer if fewer were
    // made.
    for (unsigned i = 0; i < count && !made.empty(); ++i) {
        ::unlink(made.back().c_str());
        made.pop_back();
    }
}

}  // namespace kodavi::testing
