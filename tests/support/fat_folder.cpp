#include "support/fat_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include "support/fuse_mount.h"

namespace kodavi::testing {

namespace fs = std::filesystem;

namespace {

// What /proc/<pid>/cmdline holds, read straight: empty when the process
// ended meanwhile (or shows none, ended and not reaped yet).
std::string CommandLine(const fs::path& proc) {
    std::string line;
    const int fd = ::open((proc / "cmdline").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return line;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            line.clear();
            break;
        }
        line.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return line;
}

// The running drivers (`driver`) of the image `image`, found by their
// command lines: the driver runs in the background, no child of the test's.
std::vector<pid_t> DriversOf(const std::string& driver, const std::string& image) {
    std::vector<pid_t> found;
    std::error_code ec;
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string pid = it->path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string line = CommandLine(it->path());
        std::vector<std::string> args;
        for (std::size_t at = 0; at < line.size();) {
            const std::size_t nul = line.find('\0', at);
            args.push_back(line.substr(at, nul == std::string::npos ? std::string::npos : nul - at));
            at = nul == std::string::npos ? line.size() : nul + 1;
        }
        if (args.empty() || fs::path(args[0]).filename() != driver) continue;
        for (std::size_t i = 1; i < args.size(); ++i)
            if (args[i] == image) found.push_back(static_cast<pid_t>(std::stol(pid)));
    }
    return found;
}

const char* DriverOf(StickKind kind) { return kind == StickKind::Ntfs ? "ntfs-3g" : "fusefat"; }

bool Dead(const fs::path& mount) {
    struct stat st {};
    return ::stat(mount.c_str(), &st) != 0 && errno == ENOTCONN;
}

}  // namespace

FatFolder::FatFolder(StickKind kind) : kind_(kind) {
    const fs::path mount = dir_.path() / "usb";
    fs::create_directory(mount);
    Mount(mount);
}

FatFolder::FatFolder(StickKind kind, const fs::path& mountPoint) : kind_(kind) { Mount(mountPoint); }

bool FatFolder::RunDriver() const {
    if (kind_ == StickKind::Ntfs) return RunTool({"ntfs-3g", Image(), mount_.string()}) == 0;
    return RunTool({"fusefat", "-o", "rw+", Image(), mount_.string()}) == 0;
}

void FatFolder::Mount(const fs::path& mountPoint) {
    const std::string image = Image();
    // 64 MiB (sparse): as FAT32, the format of nearly every USB stick; or as
    // NTFS, quickly (no zeroing of the image).
    const int made = RunTool({"truncate", "-s", "64M", image});
    ASSERT_EQ(made, 0) << "truncate";
    if (kind_ == StickKind::Ntfs) {
        ASSERT_EQ(RunTool({"mkntfs", "-F", "-Q", "-q", image}), 0)
            << "mkntfs failed (ntfs-3g: scripts/install-deps.sh)";
    } else {
        ASSERT_EQ(RunTool({"mkfs.vfat", "-F", "32", image}), 0)
            << "mkfs.vfat failed (dosfstools: scripts/install-deps.sh)";
    }
    ASSERT_FALSE(MountedOver(mountPoint)) << "something is mounted at " << mountPoint;
    mount_ = mountPoint;
    if (!RunDriver() || !WaitMounted(mount_)) {
        mount_.clear();
        FAIL() << DriverOf(kind_) << " could not mount the image (" << DriverOf(kind_)
               << ": scripts/install-deps.sh; /dev/fuse)";
    }
}

bool FatFolder::DriverRuns() const { return !DriversOf(DriverOf(kind_), Image()).empty(); }

bool FatFolder::DriverGone(std::chrono::milliseconds limit) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (DriverRuns() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !DriverRuns();
}

void FatFolder::ClearDeadMount() {
    if (Dead(mount_)) RunTool({"fusermount", "-u", "-z", mount_.string()});
}

void FatFolder::TakeOut() {
    ASSERT_FALSE(mount_.empty());
    ASSERT_TRUE(Unmount(mount_)) << "the image is still mounted at " << mount_;
}

void FatFolder::PullOut() {
    ASSERT_FALSE(mount_.empty());
    ASSERT_EQ(RunTool({"fusermount", "-u", "-z", mount_.string()}), 0)
        << "the image could not be pulled out";
    ASSERT_FALSE(MountedOver(mount_)) << "the image is still mounted at " << mount_;
}

void FatFolder::KillDriver() {
    ASSERT_FALSE(mount_.empty());
    const std::vector<pid_t> drivers = DriversOf(DriverOf(kind_), Image());
    ASSERT_EQ(drivers.size(), 1u) << "not one driver of the image";
    ASSERT_EQ(::kill(drivers[0], SIGKILL), 0);
    ASSERT_TRUE(DriverGone(std::chrono::seconds(10))) << "the driver of the image outlived its kill";
    // Its end reaches the mount a moment later: a request made meanwhile is
    // aborted (ECONNABORTED), and the attributes the system still holds
    // answer for a while without asking.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Dead(mount_) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(Dead(mount_)) << "the mount of the killed driver does not answer ENOTCONN";
}

void FatFolder::PutBack() {
    ASSERT_FALSE(mount_.empty());
    ClearDeadMount();
    ASSERT_FALSE(MountedOver(mount_)) << "the image is still mounted at " << mount_;
    // A stick pulled out while files on it were open keeps its driver until
    // they are closed, and the driver then writes out what it holds.
    ASSERT_TRUE(DriverGone(std::chrono::seconds(20)))
        << "the image's previous driver still runs (something on it is still open)";
    ASSERT_TRUE(RunDriver());
    ASSERT_TRUE(WaitMounted(mount_)) << "the image is not mounted again";
}

FatFolder::~FatFolder() {
    if (mount_.empty()) return;
    ClearDeadMount();
    if (MountedOver(mount_)) {
        EXPECT_TRUE(Unmount(mount_)) << "the image is still mounted at " << mount_;
    }
    // No driver outlives the test's image.
    DriverGone(std::chrono::seconds(5));
}

}  // namespace kodavi::testing
