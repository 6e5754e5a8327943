// What the start and the copies take for a killed run's leftovers: the
// folder of a living run stays, whoever's files they are; another user's
// folders and files stay; the folder a run keeps for the next start holds
// what that start names.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "runtime/database/db_maintenance.h"
#include "runtime/database/work_file.h"
#include "runtime/system/final_name.h"
#include "runtime/values/clock.h"
#include "database_files.h"
#include "support/another_user.h"
#include "support/start_clean_up.h"
#include "support/naming_roads.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

namespace fs = std::filesystem;
using final_name_testing::Road;
using final_name_testing::Step;

std::vector<std::string> Names(const fs::path& folder) { return testing::NamesIn(folder); }

const Date kWhen = Date::fromYMDHMS(2024, 5, 7, 8, 9, 10);
const std::string kCopy = "VN_DATA_20240507_080910.MDB";

// A data folder with the database (ids 1 to 3), and a destination.
struct Ground {
    testing::TempDir dir;
    fs::path data = dir.path() / "datos";
    std::string database = (data / "VN_DATA.MDB").string();
    fs::path destination = dir.path() / "destino";
    Ground() {
        fs::create_directory(data);
        fs::create_directory(destination);
        testing::FillParametros(database, 3);
    }
};

using testing::KilledAt;

// Runs living beside the work: a run folder held in the data folder and one
// in the destination, each with a work file in it. The next start and a copy
// into that destination leave both as they are.
TEST(RunFolder, ALivingRunsFolderIsNeverTakenForAKilledOnes) {
    Ground g;
    const run_folder::RunFolder beside = db_maintenance::MakeRunFolder(g.data),
                                there = db_maintenance::MakeRunFolder(g.destination);
    const db_maintenance::WorkFile work = db_maintenance::CreateTemp(beside.path(), "copia");
    const db_maintenance::WorkFile other = db_maintenance::CreateTemp(there.path(), "copia");
    ASSERT_EQ(::write(work.fd(), "en curso", 8), 8);

    EXPECT_TRUE(testing::NextStart(g.data));
    const std::string copy = db_maintenance::CopyDatabaseTo(g.database, g.destination.string());
    EXPECT_EQ(testing::ParametrosIds(copy), (std::set<int>{1, 2, 3}));

    EXPECT_TRUE(work.IsAt(work.path().string())) << "the living run's work file was removed";
    EXPECT_TRUE(other.IsAt(other.path().string())) << "the living run's work file was removed";
    EXPECT_EQ(testing::ReadBytes(work.path().string()), "en curso");
}

// Another user who can write the data folder and the destination has left
// there folders under the name of a run's own (a file in each), not held by
// any run, as a killed run of theirs would. The next start and the next copy
// leave them, and what is in them, as they are.
TEST(RunFolder, AnotherUsersRunFoldersAreNotTidied) {
    if (!testing::AsRoot()) GTEST_SKIP() << "another user is needed (the tests run as root in CI)";
    Ground g;
    ASSERT_EQ(::chmod(g.dir.path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(g.data.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(g.destination.c_str(), 0777), 0);
    const std::string name = ".kodavi-trabajo-0123456789abcdef";
    for (const fs::path& folder : {g.data, g.destination}) {
        const testing::ChildRun run = testing::AsTheUser([&](int) {
            const fs::path theirs = folder / name;
            if (::mkdir(theirs.c_str(), 0755) != 0) return 1;
            const int fd = ::open((theirs / ".kodavi-copia-fedcba9876543210.tmp").c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL, 0644);
            const bool written = fd >= 0 && ::write(fd, "suyo", 4) == 4;
            if (fd >= 0) ::close(fd);
            return written ? 0 : 2;
        });
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }

    EXPECT_TRUE(testing::NextStart(g.data));
    db_maintenance::CopyDatabaseTo(g.database, g.destination.string());

    for (const fs::path& folder : {g.data, g.destination}) {
        SCOPED_TRACE(folder.string());
        EXPECT_EQ(testing::ReadBytes((folder / name / ".kodavi-copia-fedcba9876543210.tmp").string()), "suyo");
    }
}

// A security copy into a shared destination, killed while the empty
// placeholder held the copy's name (the destination has neither links nor
// the no-replace rename); the placeholder is then gone and another user has
// made an empty file of that name. The next copy there and the next start
// remove what the killed run left, but not that file.
TEST(RunFolder, AnotherUsersEmptyFileUnderAKilledNamingsNameStays) {
    if (!testing::AsRoot()) GTEST_SKIP() << "another user is needed (the tests run as root in CI)";
    Ground g;
    ASSERT_EQ(::chmod(g.dir.path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(g.destination.c_str(), 0777), 0);
    FixedClock clock(kWhen);
    final_name_testing::Refuse(Road::Link, true);
    final_name_testing::Refuse(Road::NoReplaceRename, true);
    EXPECT_TRUE(KilledAt(Step::PlaceholderMade,
                         [&] { db_maintenance::CopyDatabaseTo(g.database, g.destination.string()); }));
    const fs::path taken = g.destination / kCopy;
    ASSERT_TRUE(fs::exists(taken));
    ASSERT_EQ(fs::file_size(taken), 0u);
    fs::remove(taken);
    const testing::ChildRun run = testing::AsTheUser([&](int) {
        const int fd = ::open(taken.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0) return 1;
        ::close(fd);
        return 0;
    });
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const std::string copy = db_maintenance::CopyDatabaseTo(g.database, g.destination.string());
    EXPECT_TRUE(testing::NextStart(g.data));
    final_name_testing::Refuse(Road::Link, false);
    final_name_testing::Refuse(Road::NoReplaceRename, false);

    EXPECT_EQ(fs::path(copy).filename(), "VN_DATA_20240507_080910_2.MDB");
    struct stat st {};
    ASSERT_EQ(::lstat(taken.c_str(), &st), 0) << "the other user's file was removed";
    EXPECT_EQ(st.st_uid, testing::kNobody);
    EXPECT_EQ(Names(g.destination), (std::vector<std::string>{kCopy, "VN_DATA_20240507_080910_2.MDB"}));
    EXPECT_EQ(Names(g.data), (std::vector<std::string>{"VN_DATA.MDB"}));
}

// A restore whose copy of the previous data cannot get its name (every
// name it may take is taken) keeps that copy, whole, in its run's folder
// and says where; once names are free, the next start names it.
TEST(RunFolder, ACopyOfThePreviousDataThatCouldNotBeNamedIsNamedByTheNextStart) {
    Ground g;
    const std::string copy = g.dir.file("copia.MDB");
    testing::FillParametros(copy, 2);
    {
        auto db = Database::Open(copy, Database::OpenMode::ExistingOnly);
        db->Execute("UPDATE PARAMETROS SET ParametrosId = ParametrosId + 3");
    }
    FixedClock clock(kWhen);
    std::vector<fs::path> taken{g.data / kCopy};
    for (int n = 2; n <= 100; ++n) taken.push_back(g.data / ("VN_DATA_20240507_080910_" + std::to_string(n) + ".MDB"));
    for (const auto& t : taken) testing::WriteFile(t.string(), "del usuario");

    const std::string aside = db_maintenance::RestoreDatabase(copy, g.database);
    EXPECT_EQ(testing::ParametrosIds(g.database), (std::set<int>{4, 5}));
    ASSERT_EQ(fs::path(aside).parent_path().parent_path(), fs::canonical(g.data));
    EXPECT_EQ(testing::ParametrosIds(aside), (std::set<int>{1, 2, 3}));

    for (const auto& t : taken) fs::remove(t);
    EXPECT_TRUE(testing::NextStart(g.data));
    std::vector<std::string> named;
    for (const auto& n : Names(g.data))
        if (n != "VN_DATA.MDB") named.push_back(n);
    ASSERT_EQ(named.size(), 1u) << "the previous data was lost";
    EXPECT_EQ(named[0].rfind("VN_DATA_", 0), 0u) << named[0];
    EXPECT_EQ(testing::ParametrosIds((g.data / named[0]).string()), (std::set<int>{1, 2, 3}));
}

}  // namespace
}  // namespace kodavi
