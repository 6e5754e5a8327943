// Files written without a name until they are whole.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "runtime/database/program_files.h"
#include "runtime/system/unnamed_file.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

namespace fs = std::filesystem;
using unnamed_file::PendingFile;

bool Write(PendingFile& f, const std::string& text) {
    return ::write(f.fd(), text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

// Both ways of writing: without a name, and through a passing name where the
// file system cannot make a file without one.
class UnnamedFile : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { unnamed_file_testing::UsePassingNames(GetParam()); }
    void TearDown() override { unnamed_file_testing::UsePassingNames(false); }
};
INSTANTIATE_TEST_SUITE_P(Ways, UnnamedFile, ::testing::Values(false, true));

TEST_P(UnnamedFile, AKillWhileItIsWrittenLeavesNothingOrAnAbandonedPassingFile) {
    testing::TempDir dir;
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        PendingFile f;
        // The mode of a copy into a folder the user reads.
        if (!f.Open(dir.file("12_34.xml"), 0644)) ::_exit(1);
        Write(f, std::string(1 << 20, 'x'));
        [[maybe_unused]] ssize_t n = ::write(pipe[1], "w", 1);
        ::pause();
    }
    char c = 0;
    ASSERT_EQ(::read(pipe[0], &c, 1), 1);
    // While it is written, a passing file is in use, and readable by its
    // owner only.
    for (const auto& e : fs::directory_iterator(dir.path())) {
        EXPECT_TRUE(unnamed_file::IsPassingName(e.path().filename().string()));
        EXPECT_FALSE(unnamed_file::Abandoned(e.path().string()));
        EXPECT_EQ(fs::status(e.path()).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
        // One in use stays through the clean-up of the folder.
        program_files::RemoveAbandonedExportPassingFiles(dir.path().string());
        EXPECT_TRUE(fs::exists(e.path()));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(pipe[0]);
    ::close(pipe[1]);
    ASSERT_TRUE(WIFSIGNALED(status));
    if (!GetParam()) {
        EXPECT_TRUE(fs::is_empty(dir.path()));
    }
    for (const auto& e : fs::directory_iterator(dir.path())) {
        EXPECT_EQ(e.path().filename().string().rfind(".12_34.xml.", 0), 0u);
        EXPECT_TRUE(unnamed_file::Abandoned(e.path().string()));
    }
    // The next write into the folder first removes what the kill left.
    program_files::RemoveAbandonedExportPassingFiles(dir.path().string());
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST_P(UnnamedFile, PublishedOnlyWhenWholeReplacingOrNotAsAsked) {
    testing::TempDir dir;
    const std::string target = dir.file("12_34.xml");
    testing::WriteFile(target, "viejo");
    {
        PendingFile f;
        ASSERT_TRUE(f.Open(target, 0640));
        ASSERT_TRUE(Write(f, "nuevo"));
        EXPECT_EQ(testing::ReadFile(target), "viejo");  // not yet
        ASSERT_TRUE(f.Publish(true));
    }
    EXPECT_EQ(testing::ReadFile(target), "nuevo");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    {
        PendingFile f;
        ASSERT_TRUE(f.Open(target, 0600));
        ASSERT_TRUE(Write(f, "otro"));
        EXPECT_FALSE(f.Publish(false));  // never over an existing file
    }
    EXPECT_EQ(testing::ReadFile(target), "nuevo");
    {
        PendingFile f;
        ASSERT_TRUE(f.Open(target, 0600));
        ASSERT_TRUE(Write(f, "otro"));
        EXPECT_EQ(f.PublishUnder(5), dir.file("12_34_2.xml"));
    }
    {
        PendingFile f;  // discarded: nothing is left
        ASSERT_TRUE(f.Open(dir.file("x.xml"), 0600));
        ASSERT_TRUE(Write(f, "a medias"));
    }
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 2u);
}

}  // namespace
}  // namespace kodavi
