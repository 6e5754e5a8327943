#include "support/fat_folder.h"

#include <gtest/gtest.h>

#include "support/fuse_mount.h"

namespace kodavi::testing {

namespace fs = std::filesystem;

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

void FatFolder::TakeOut() {
    ASSERT_FALSE(mount_.empty());
    ASSERT_TRUE(Unmount(mount_)) << "the FAT image is still mounted at " << mount_;
}

void FatFolder::PutBack() {
    ASSERT_FALSE(mount_.empty());
    ASSERT_EQ(RunTool({"fusefat", "-o", "rw+", dir_.file("fat.img"), mount_.string()}), 0);
    ASSERT_TRUE(WaitMounted(mount_)) << "the FAT image is not mounted again";
}

FatFolder::~FatFolder() {
    if (mount_.empty() || !MountedOver(mount_)) return;
    EXPECT_TRUE(Unmount(mount_)) << "the FAT image is still mounted at " << mount_;
}

}  // namespace kodavi::testing
