#include "support/fat_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

namespace kodavi::testing {

namespace fs = std::filesystem;

namespace {

// Runs the program with its arguments, its output thrown away; its exit code.
int Run(const std::vector<std::string>& args) {
    const pid_t child = ::fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool MountedOver(const fs::path& folder) {
    struct stat inner {}, outer {};
    return ::stat(folder.c_str(), &inner) == 0 && ::stat(folder.parent_path().c_str(), &outer) == 0 &&
           inner.st_dev != outer.st_dev;
}

}  // namespace

FatFolder::FatFolder() { Mount(); }

void FatFolder::Mount() {
    const std::string image = dir_.file("fat.img");
    const fs::path mount = dir_.path() / "usb";
    fs::create_directory(mount);
    // 64 MiB (sparse) as FAT32, the format of nearly every USB stick.
    const int made = Run({"truncate", "-s", "64M", image});
    ASSERT_EQ(made, 0) << "truncate";
    ASSERT_EQ(Run({"mkfs.vfat", "-F", "32", image}), 0)
        << "mkfs.vfat failed (dosfstools: scripts/install-deps.sh)";
    ASSERT_EQ(Run({"fusefat", "-o", "rw+", image, mount.string()}), 0)
        << "fusefat could not mount the image (fusefat: scripts/install-deps.sh; /dev/fuse)";
    for (int i = 0; i < 100 && !MountedOver(mount); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(MountedOver(mount)) << "the FAT image is not mounted";
    mount_ = mount;
}

FatFolder::~FatFolder() {
    if (mount_.empty()) return;
    // A file still held by the driver makes the unmount busy for a moment.
    for (int i = 0; i < 50 && Run({"fusermount", "-u", mount_.string()}) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(MountedOver(mount_)) << "the FAT image is still mounted at " << mount_;
}

}  // namespace kodavi::testing
