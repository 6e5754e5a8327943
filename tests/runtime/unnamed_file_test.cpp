// Files written without a name until they are whole.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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

// Where the folder takes no file without a name (a removable medium), a
// file killed when whole, just before it takes its final name, is left under
// its passing name readable by its owner only, whatever mode it is to have;
// named, it has that mode.
TEST(UnnamedFileThroughAPassingName, AWholeFileKilledBeforeItsNamingStaysPrivate) {
    unnamed_file_testing::UsePassingNames(true);
    const mode_t mask = ::umask(022);
    const struct Way {
        const char* how;
        std::function<bool(PendingFile&)> publish;
    } ways[] = {
        {"replacing", [](PendingFile& f) { return f.Publish(true); }},
        {"never replacing", [](PendingFile& f) { return f.Publish(false); }},
        {"under a free name", [](PendingFile& f) { return !f.PublishUnder(5).empty(); }},
    };
    const auto ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        testing::TempDir dir;
        const std::string target = dir.file("12_34.xml");
        const pid_t child = ::fork();
        if (child == 0) {
            unnamed_file_testing::SetBeforeNamingHook([] { ::raise(SIGKILL); });
            PendingFile f;
            if (!f.Open(target, 0644) || !Write(f, "<DATA/>")) ::_exit(1);
            way.publish(f);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        std::vector<fs::path> left;
        for (const auto& e : fs::directory_iterator(dir.path())) left.push_back(e.path());
        ASSERT_EQ(left.size(), 1u);
        EXPECT_TRUE(unnamed_file::IsPassingName(left[0].filename().string()));
        EXPECT_EQ(testing::ReadFile(left[0].string()), "<DATA/>");
        EXPECT_EQ(fs::status(left[0]).permissions() & fs::perms::all, ownerOnly);

        PendingFile f;
        ASSERT_TRUE(f.Open(target, 0644));
        ASSERT_TRUE(Write(f, "<DATA/>"));
        ASSERT_TRUE(way.publish(f));
        EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
                  ownerOnly | fs::perms::group_read | fs::perms::others_read);
    }
    ::umask(mask);
    unnamed_file_testing::UsePassingNames(false);
}

}  // namespace
}  // namespace kodavi
