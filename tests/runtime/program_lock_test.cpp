#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "runtime/system/program_lock.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

// Whether another process could take the lock of the folder now (the way
// a second copy of the program tries it).
bool FreeForAnotherProcess(const std::string& folder) {
    const std::string path = (std::filesystem::path(folder) / program_lock::kLockFileName).string();
    pid_t child = ::fork();
    if (child == 0) {
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0644);
        ::_exit(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(ProgramLockTest, OneCopyPerDataFolder) {
    testing::TempDir dir, other;
    const std::string folder = dir.path().string() + "/";
    program_lock::Release();

    ASSERT_TRUE(program_lock::Acquire(folder));
    EXPECT_TRUE(program_lock::Acquire(folder));  // this process again
    EXPECT_FALSE(FreeForAnotherProcess(folder));
    EXPECT_TRUE(FreeForAnotherProcess(other.path().string()));

    program_lock::Release();
    EXPECT_TRUE(FreeForAnotherProcess(folder));
}

TEST(ProgramLockTest, TheFileOfACrashedCopyDoesNotBlock) {
    testing::TempDir dir;
    const std::string folder = dir.path().string();
    program_lock::Release();

    // A copy that took the lock and died without letting it go.
    pid_t child = ::fork();
    if (child == 0) {
        program_lock::Acquire(folder);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(std::filesystem::exists(dir.path() / program_lock::kLockFileName));

    EXPECT_TRUE(program_lock::Acquire(folder));
    program_lock::Release();
}

TEST(ProgramLockTest, AnyFailureToTakeTheLockRefusesAndNamesTheFile) {
    program_lock::Release();
    testing::TempDir asFolder, readOnly;
    // A folder named like the lock file.
    std::filesystem::create_directory(asFolder.path() / program_lock::kLockFileName);
    // A data folder where nothing can be created (unless we are root).
    std::filesystem::permissions(readOnly.path(), std::filesystem::perms::owner_read |
                                                      std::filesystem::perms::owner_exec);
    const bool canTestPermissions = ::geteuid() != 0;
    // A lock file that is a link to somewhere else.
    testing::TempDir linked;
    std::filesystem::create_symlink(linked.path() / "elsewhere",
                                    linked.path() / program_lock::kLockFileName);
    std::vector<std::string> folders{asFolder.path().string(), linked.path().string()};
    if (canTestPermissions) folders.push_back(readOnly.path().string());
    for (const auto& folder : folders) {
        std::string failure;
        EXPECT_FALSE(program_lock::Acquire(folder, &failure)) << folder;
        EXPECT_NE(failure.find(folder + "/" + program_lock::kLockFileName), std::string::npos)
            << failure;
    }
    std::filesystem::permissions(readOnly.path(), std::filesystem::perms::owner_all);
}

TEST(ProgramLockTest, WaitingTakesTheLockOnceTheOtherCopyEnds) {
    testing::TempDir dir;
    const std::string folder = dir.path().string();
    program_lock::Release();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    if (child == 0) {
        program_lock::Acquire(folder);
        [[maybe_unused]] auto n = ::write(ready[1], "x", 1);
        ::usleep(400 * 1000);
        ::_exit(0);
    }
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    std::string failure = "x";
    EXPECT_FALSE(program_lock::Acquire(folder, &failure));
    EXPECT_TRUE(failure.empty());  // another copy: no failure of the file
    EXPECT_TRUE(program_lock::AcquireWaiting(folder, std::chrono::seconds(20), &failure));
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    program_lock::Release();
}

}  // namespace
}  // namespace kodavi
