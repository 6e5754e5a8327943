#pragma once
// A folder on a real stick's file system: an image made by the file
// system's own formatter, mounted read-write by a user-space driver, so no
// kernel driver and no loop device are needed. FAT by default (mkfs.vfat,
// fusefat: neither hard links nor the no-replace rename); NTFS as well
// (mkntfs, ntfs-3g: hard links, but no file without a name). Unmounted at
// the end. A mount that cannot be made fails the test (the tools come with
// scripts/install-deps.sh).
#include <chrono>
#include <filesystem>
#include <string>

#include "support/test_db.h"

namespace kodavi::testing {

// The file system on the stick.
enum class StickKind { Fat, Ntfs };

class FatFolder {
public:
    explicit FatFolder(StickKind kind = StickKind::Fat);
    // A new stick put in at `mountPoint`, an existing folder (such as the one
    // another stick, taken out, left): the stick is to be gone before
    // whatever was mounted there is put back.
    FatFolder(StickKind kind, const std::filesystem::path& mountPoint);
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
    // last of that is closed. After KillDriver, the dead mount goes the same
    // way (as an automounter clears it): what is held open on it still
    // answers ENOTCONN.
    void PullOut();

    // The driver killed (as when it crashes): the mount stays, dead, and its
    // path answers ENOTCONN until the stick is put back.
    void KillDriver();

private:
    void Mount(const std::filesystem::path& mountPoint);
    // Runs the driver on the image, mounting it at mount_; whether it did.
    bool RunDriver() const;
    std::string Image() const { return dir_.file("stick.img"); }
    // Whether a driver of this image is still running.
    bool DriverRuns() const;
    // Waits (bounded by `limit`) until no driver of this image runs; whether
    // none does.
    bool DriverGone(std::chrono::milliseconds limit) const;
    // A dead mount (its driver killed) unmounted, leaving the plain folder.
    void ClearDeadMount();
    StickKind kind_;
    TempDir dir_;
    std::filesystem::path mount_;
};

}  // namespace kodavi::testing
