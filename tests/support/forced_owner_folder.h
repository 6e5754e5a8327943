#pragma once
// A folder on a file system that shows every file under one fixed owner,
// another than the user of the tests, whoever made it: as a network share
// mounted for all users with a fixed owner (SMB with uid=, NFS with
// all_squash) or a stick mounted from fstab without uid=. A bindfs mount
// with --force-user, --force-group and --perms=a+rwX over a folder of the
// computer's (links and the rest of ext4 stay). Unmounted at the end. A
// mount that cannot be made fails the test (bindfs comes with
// scripts/install-deps.sh).
#include <sys/types.h>

#include <filesystem>
#include <string>

#include "support/test_db.h"

namespace kodavi::testing {

class ForcedOwnerFolder {
public:
    ForcedOwnerFolder();
    // Over the folder `under` (a small disk of the test's own, say) rather
    // than one of its own.
    explicit ForcedOwnerFolder(const std::filesystem::path& under);
    ~ForcedOwnerFolder();
    ForcedOwnerFolder(const ForcedOwnerFolder&) = delete;
    ForcedOwnerFolder& operator=(const ForcedOwnerFolder&) = delete;

    // The mounted folder; empty when the mount failed (the test has failed).
    const std::filesystem::path& path() const { return mount_; }
    // The owner every file there shows: nobody when the tests run as root,
    // else root.
    uid_t owner() const { return owner_; }

private:
    void Mount(const std::filesystem::path& under);
    TempDir dir_;
    std::filesystem::path mount_;
    uid_t owner_ = 0;
};

}  // namespace kodavi::testing
