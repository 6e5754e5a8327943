#include "support/fat_folder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "support/fuse_mount.h"

namespace kodavi::testing {

namespace fs = std::filesystem;

namespace {

// The running drivers (fusefat) of the image `image`, found by their command
// lines: the driver runs in the background, no child of the test's. A
// process that has ended and not been reaped yet shows an empty one.
std::vector<pid_t> DriversOf(const std::string& image) {
    std::vector<pid_t> found;
    std::error_code ec;
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string pid = it->path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(it->path() / "cmdline", std::ios::binary);
        const std::string line(std::istreambuf_iterator<char>(in), {});
        std::vector<std::string> args;
        for (std::size_t at = 0; at < line.size();) {
            const std::size_t nul = line.find('\0', at);
            args.push_back(line.substr(at, nul == std::string::npos ? std::string::npos : nul - at));
            at = nul == std::string::npos ? line.size() : nul + 1;
        }
        if (args.empty() || fs::path(args[0]).filename() != "fusefat") continue;
        for (std::size_t i = 1; i < args.size(); ++i)
            if (args[i] == image) found.push_back(static_cast<pid_t>(std::stol(pid)));
    }
    return found;
}

bool Dead(const fs::path& mount) {
    struct stat st {};
    return ::stat(mount.c_str(), &st) != 0 && errno == ENOTCONN;
}

}  // namespace

FatFolder::FatFolder() { Mount(); }

void FatFolder::Mount() {
    const std::string image = dir_.file("fat.img");
    const fs::path mount = dir_.path() / "usb";
    fs::create_directory(mount);
    // 64 MiB (sparse) as FAT32, the format of nearly every USB stick.
    const int made = RunTool({"truncate", "-s", "64M", image});
    ASSERT_EQ(made, 0) << "truncate";
    ASSERT_EQ(RunTool({"mkfs.vfat", "-F", "32", image}), 0)
        << "mkfs.vfat failed (dosfstools: scripts/install-deps.sh)";
    ASSERT_EQ(RunTool({"fusefat", "-o", "rw+", image, mount.string()}), 0)
        << "fusefat could not mount the image (fusefat: scripts/install-deps.sh; /dev/fuse)";
    ASSERT_TRUE(WaitMounted(mount)) << "the FAT image is not mounted";
    mount_ = mount;
}

bool FatFolder::DriverRuns() const { return !DriversOf(dir_.file("fat.img")).empty(); }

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
    ASSERT_TRUE(Unmount(mount_)) << "the FAT image is still mounted at " << mount_;
}

void FatFolder::PullOut() {
    ASSERT_FALSE(mount_.empty());
    ASSERT_EQ(RunTool({"fusermount", "-u", "-z", mount_.string()}), 0)
        << "the FAT image could not be pulled out";
    ASSERT_FALSE(MountedOver(mount_)) << "the FAT image is still mounted at " << mount_;
}

void FatFolder::KillDriver() {
    ASSERT_FALSE(mount_.empty());
    const std::vector<pid_t> drivers = DriversOf(dir_.file("fat.img"));
    ASSERT_EQ(drivers.size(), 1u) << "not one driver of the FAT image";
    ASSERT_EQ(::kill(drivers[0], SIGKILL), 0);
    ASSERT_TRUE(DriverGone(std::chrono::seconds(10))) << "the driver of the FAT image outlived its kill";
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
    ASSERT_FALSE(MountedOver(mount_)) << "the FAT image is still mounted at " << mount_;
    // A stick pulled out while files on it were open keeps its driver until
    // they are closed, and the driver then writes out what it holds.
    ASSERT_TRUE(DriverGone(std::chrono::seconds(20)))
        << "the FAT image's previous driver still runs (something on it is still open)";
    ASSERT_EQ(RunTool({"fusefat", "-o", "rw+", dir_.file("fat.img"), mount_.string()}), 0);
    ASSERT_TRUE(WaitMounted(mount_)) << "the FAT image is not mounted again";
}

FatFolder::~FatFolder() {
    if (mount_.empty()) return;
    ClearDeadMount();
    if (MountedOver(mount_)) {
        EXPECT_TRUE(Unmount(mount_)) << "the FAT image is still mounted at " << mount_;
    }
    // No driver outlives the test's image.
    DriverGone(std::chrono::seconds(5));
}

}  // namespace kodavi::testing
