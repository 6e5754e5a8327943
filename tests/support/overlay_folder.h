#pragma once
// A folder on an overlay whose layers are two file systems, as on a live USB
// system with persistence: the lower layer a folder of the computer's own
// disk, the upper one (where every new or changed file lives) on a tmpfs
// mounted for it. Links, the no-replace rename and files without a name all
// work there, yet a new file shows another device than its folder: the
// constructor checks that it does. Both mounts are the kernel's own (mount
// -t tmpfs, mount -t overlay), so the tests must run as root, as CI does; a
// mount that cannot be made fails the test. Unmounted at the end, the
// overlay first.
#include <filesystem>

#include "support/test_db.h"

namespace kodavi::testing {

class OverlayFolder {
public:
    OverlayFolder();
    ~OverlayFolder();
    OverlayFolder(const OverlayFolder&) = delete;
    OverlayFolder& operator=(const OverlayFolder&) = delete;

    // The overlay's folder; empty when a mount or the check failed (the test
    // has failed).
    const std::filesystem::path& path() const { return mount_; }

private:
    void Mount();
    TempDir dir_;
    // What is mounted, to unmount: the tmpfs holding the upper layer and its
    // work folder, and the overlay.
    std::filesystem::path upper_, overlay_;
    std::filesystem::path mount_;  // the overlay, once checked
};

}  // namespace kodavi::testing
