#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "runtime/program_lock.h"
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

}  // namespace
}  // namespace kodavi
