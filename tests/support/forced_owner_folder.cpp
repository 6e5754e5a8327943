/*
 * Mounts a bindfs view over a folder so that every file there shows a forced owner and group. It
 * then makes a probe folder to check that the view is in place and shows that owner.
 */
#include "support/forced_owner_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "support/another_user.h"
#include "support/fuse_mount.h"

namespace kodavi::testing {

namespace fs = std::filesystem;

ForcedOwnerFolder::ForcedOwnerFolder() {
    const fs::path under = dir_.path() / "debajo";
    fs::create_directory(under);
    Mount(under);
}

ForcedOwnerFolder::ForcedOwnerFolder(const fs::path& under) { Mount(under); }

void ForcedOwnerFolder::Mount(const fs::path& under) {
    const fs::path mount = dir_.path() / "compartida";
    fs::create_directory(mount);
    // Runs as root see nobody as the owner and any other user sees root, so the owner shown always
    // differs from the effective user.
    owner_ = AsRoot() ? kNobody : 0;
    const gid_t group = AsRoot() ? kNoGroup : 0;
    ASSERT_EQ(RunTool({"bindfs", "--force-user=" + std::to_string(owner_),
                       "--force-group=" + std::to_string(group), "--perms=a+rwX", under.string(),
                       mount.string()}),
              0)
        << "bindfs could not mount the folder (bindfs: scripts/install-deps.sh; /dev/fuse)";
    ASSERT_TRUE(WaitMounted(mount)) << "the folder is not mounted";
    // Set only once the mount is seen, so the destructor unmounts only what was actually mounted.
    mount_ = mount;
    // What the user makes there shows the other owner.
    const fs::path probe = mount / "prueba";
    fs::create_directory(probe);
    struct stat st {};
    ASSERT_EQ(::lstat(probe.c_str(), &st), 0);
    ASSERT_EQ(st.st_uid, owner_) << "the mount does not show the forced owner";
    ASSERT_NE(st.st_uid, ::geteuid());
    fs::remove(probe);
}

ForcedOwnerFolder::~ForcedOwnerFolder() {
    if (mount_.empty()) return;
    EXPECT_TRUE(Unmount(mount_)) << "the folder is still mounted at " << mount_;
}

}  // namespace kodavi::testing
