#pragma once
// A folder on a real FAT file system, as on a USB stick: an image made by
// mkfs.vfat, mounted read-write by the user-space FAT driver (fusefat), so
// no kernel driver and no loop device are needed. It has neither hard links
// nor the no-replace rename. Unmounted at the end. A mount that cannot be
// made fails the test (the tools come with scripts/install-deps.sh).
#include <chrono>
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
    // computer's) and put back (the same image mounted again). Putting it
    // back first waits for the driver that had it to exit: two drivers on
    // one image would spoil it.
    void TakeOut();
    void PutBack();

    // The stick pulled out at once, whatever is still open on it (as the
    // system does when the device goes away): its path leads at once to the
    // empty folder of the computer's, while what is held open on the stick
    // still reaches it; the driver lives, and writes to the image, until the
    // last of that is closed.
    void PullOut();

    // The driver killed (as when it crashes): the mount stays, dead, and its
    // path answers ENOTCONN until the stick is put back.
    void KillDriver();

private:
    void Mount();
    // Whether a driver of this image is still running.
    bool DriverRuns() const;
    // Waits (bounded by `limit`) until no driver of this image runs; whether
    // none does.
    bool DriverGone(std::chrono::milliseconds limit) const;
    // A dead mount (its driver killed) unmounted, leaving the plain folder.
    void ClearDeadMount();
    TempDir dir_;
    std::filesystem::path mount_;
};

}  // namespace kodavi::testing
