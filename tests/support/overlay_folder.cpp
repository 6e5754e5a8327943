#include "support/overlay_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/fuse_mount.h"

namespace kodavi::testing {

namespace fs = std::filesystem;

namespace {

// Unmounts the kernel mount at `folder`, retried for a moment while it is
// busy (a file the test still holds there); whether it is gone. One that
// stays is detached all the same, so that no mount outlives the test nor
// its temporary folder's removal reaches into it.
bool UnmountKernel(const fs::path& folder) {
    for (int i = 0; i < 30 && MountedOver(folder); ++i) {
        if (RunTool({"umount", folder.string()}) == 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!MountedOver(folder)) return true;
    RunTool({"umount", "-l", folder.string()});
    return false;
}

}  // namespace

OverlayFolder::OverlayFolder() { Mount(); }

void OverlayFolder::Mount() {
    const fs::path lower = dir_.path() / "disco", upper = dir_.path() / "memoria",
                   mount = dir_.path() / "unida";
    for (const fs::path& f : {lower, upper, mount}) fs::create_directory(f);
    ASSERT_EQ(RunTool({"mount", "-t", "tmpfs", "-o", "size=256m", "tmpfs", upper.string()}), 0)
        << "tmpfs could not be mounted for the overlay's upper layer (the tests must run as root; mount: "
           "scripts/install-deps.sh)";
    upper_ = upper;
    fs::create_directory(upper / "arriba");
    fs::create_directory(upper / "trabajo");
    // xino=off: a kernel that would otherwise fold the layers' devices into
    // one (xino=auto) shows each layer's own, as the overlays of live systems
    // do.
    const std::string options = "lowerdir=" + lower.string() + ",upperdir=" + (upper / "arriba").string() +
                                ",workdir=" + (upper / "trabajo").string() + ",xino=off";
    ASSERT_EQ(RunTool({"mount", "-t", "overlay", "overlay", "-o", options, mount.string()}), 0)
        << "the overlay could not be mounted (the tests must run as root; the kernel's overlay driver)";
    overlay_ = mount;
    ASSERT_TRUE(MountedOver(mount)) << "the overlay is not mounted at " << mount;
    // The ground the overlay is for: a new file there shows another device
    // than its folder.
    const fs::path probe = mount / "prueba";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0) << "no file can be made in the overlay";
    struct stat file {}, folder {};
    const bool seen = ::fstat(fd, &file) == 0 && ::stat(mount.c_str(), &folder) == 0;
    ::close(fd);
    fs::remove(probe);
    ASSERT_TRUE(seen);
    ASSERT_NE(file.st_dev, folder.st_dev)
        << "a new file in the overlay shows its folder's device: this overlay does not show what a live "
           "system's with persistence does";
    mount_ = mount;
}

OverlayFolder::~OverlayFolder() {
    if (!overlay_.empty()) {
        EXPECT_TRUE(UnmountKernel(overlay_)) << "the overlay stayed mounted at " << overlay_;
    }
    if (!upper_.empty()) {
        EXPECT_TRUE(UnmountKernel(upper_)) << "the overlay's tmpfs stayed mounted at " << upper_;
    }
}

}  // namespace kodavi::testing
