#pragma once
// A folder on a real FAT file system, as on a USB stick: an image made by
// mkfs.vfat, mounted read-write by the user-space FAT driver (fusefat), so
// no kernel driver and no loop device are needed. It has neither hard links
// nor the no-replace rename. Unmounted at the end. A mount that cannot be
// made fails the test (the tools come with scripts/install-deps.sh).
#include <filesystem>
#include <string>

#include "support/test_db.h"

namespace kodavi::testing {

class FatFolder {
public:
    FatFolder();
    ~FatFolder();
    FatFolder(const FatFolder&) = delete;
    FatFolder& operator=(const FatFolder&) = delete;

    // The mounted folder; empty when the mount failed (the test has failed).
    const std::filesystem::path& path() const { return mount_; }
    std::string file(const std::string& name) const { return (mount_ / name).string(); }

    // The stick taken out (unmounted: its folder is an empty folder of the
    // computer's) and put back (the same image mounted again).
    void TakeOut();
    void PutBack();

private:
    void Mount();
    TempDir dir_;
    std::filesystem::path mount_;
};

}  // namespace kodavi::testing
