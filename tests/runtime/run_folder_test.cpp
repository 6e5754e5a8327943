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
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "runtime/database/db_maintenance.h"
#include "runtime/database/work_file.h"
#include "runtime/system/file_identity.h"
#include "runtime/system/final_name.h"
#include "runtime/system/run_folder.h"
#include "runtime/values/clock.h"
#include "database_files.h"
#include "support/another_user.h"
#include "support/forced_owner_folder.h"
#include "support/small_disk.h"
#include "support/start_clean_up.h"
#include "support/naming_roads.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

namespace fs = std::filesystem;
using final_name_testing::Road;
using final_name_testing::Step;
using run_folder_testing::Moment;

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


// In a group's data folder (every user may write it, no sticky bit), another
// user puts a folder of theirs under the name of a run's folder at a moment
// of its making: before the name is first looked at (a folder all may
// write), between that look and the opening (an empty one the run may not
// write in, which it could not tell from its own on a share that shows every
// file under another owner and takes no file), once it is opened, the run's
// own removed first as another run's clean-up would, and while the run works
// in it, the run's own moved away. The run never works in their folder, nor
// changes or removes it, at its end neither: it refuses, or takes another
// name.
TEST(RunFolder, AFolderAnotherUserPutsUnderARunFoldersNameIsNeitherTakenNorRemoved) {
    if (!testing::AsRoot()) GTEST_SKIP() << "another user is needed (the tests run as root in CI)";
    struct Case {
        std::optional<Moment> at;  // none: once made, while the run works in it
        bool runByNobody;          // then their folder is root's
        mode_t mode;
        bool ownRemoved;  // else renamed away
        const char* what;
    };
    const std::vector<Case> cases = {
        {Moment::Made, false, 0777, false, "before its name is looked at"},
        {Moment::Looked, true, 0755, false, "between the look and the opening"},
        {Moment::Opened, false, 0777, true, "once opened, the run's own removed"},
        {std::nullopt, false, 0755, false, "while the run works in it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempDir dir;
        ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
        const fs::path parent = dir.path() / "datos", away = dir.path() / "apartada";
        fs::create_directory(parent);
        ASSERT_EQ(::chmod(parent.c_str(), 0777), 0);
        const uid_t other = c.runByNobody ? 0 : testing::kNobody;

        const auto work = [&]() -> std::string {
            bool reached = false;
            struct stat theirs {};
            const auto putTheirs = [&](const fs::path& folder) {
                reached = true;
                std::optional<testing::RootForAMoment> root;
                if (c.runByNobody) root.emplace();
                if (c.ownRemoved) ::rmdir(folder.c_str());
                else ::rename(folder.c_str(), away.c_str());
                ::mkdir(folder.c_str(), c.mode);
                ::chown(folder.c_str(), other, other);
                ::chmod(folder.c_str(), c.mode);
                ::lstat(folder.c_str(), &theirs);
            };
            run_folder_testing::SetMomentHook([&](Moment moment, const fs::path& folder) {
                if (moment == c.at && !reached) putTheirs(folder);
            });
            std::string wrong;
            {
                const run_folder::RunFolder run(parent);
                run_folder_testing::SetMomentHook(nullptr);
                struct stat held {}, named {};
                if (run.made() && ::fstat(run.fd(), &held) == 0) {
                    if (SameFile(held, theirs)) wrong += "the run took their folder; ";
                    if (::lstat(run.path().c_str(), &named) != 0 || !SameFile(named, held))
                        wrong += "the run's path leads to another folder than the one it holds; ";
                }
                if (!c.at && run.made()) putTheirs(run.path());
            }  // the run's end
            if (!reached) wrong += "the moment was not reached; ";
            return wrong;
        };
        EXPECT_EQ(c.runByNobody ? testing::AsTheUserWithRootAtHand(work) : work(), "");

        // Their folder is left as they made it, alone in the data folder once
        // the run is over.
        const std::vector<std::string> names = Names(parent);
        ASSERT_EQ(names.size(), 1u) << "their folder was removed";
        struct stat st {};
        ASSERT_EQ(::lstat((parent / names[0]).c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_uid, other);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(Names(parent / names[0]), std::vector<std::string>{});
    }
}

// On a share that shows every file under another owner, over a disk with
// room for one more folder but no file: the run's folder is made there, yet
// nothing made in it can tell it from another user's; the run refuses and
// leaves nothing, rather than a folder no start could remove.
TEST(RunFolder, ARunFolderThatTakesNoFileOnAShareIsNotLeftThere) {
    testing::SmallDisk disk(1 << 20, 64);
    testing::ForcedOwnerFolder share(disk.path());
    ASSERT_FALSE(share.path().empty());
    disk.LeaveInodes(1);

    const run_folder::RunFolder run(share.path());
    EXPECT_FALSE(run.made());
    for (const auto& name : Names(share.path()))
        EXPECT_EQ(name.rfind("lleno-", 0), 0u) << "the run left " << name;
}

// The notes of an earlier release's killed naming recorded the whole path
// of the placeholder, wherever it was. On a share that shows every file
// under another owner, the start takes the one naming this user's own empty
// file for its placeholder, and leaves the one naming an empty file of the
// share's owner outside the share: there owners mean something, and that
// file is not this user's.
TEST(RunFolder, AnEarlierReleasesNoteTakesOnlyThisUsersOwnFileOutsideAShare) {
    if (!testing::AsRoot()) GTEST_SKIP() << "another user is needed (the tests run as root in CI)";
    testing::TempDir local;
    testing::ForcedOwnerFolder share;
    ASSERT_FALSE(share.path().empty());
    const fs::path data = share.path() / "datos";
    fs::create_directory(data);
    testing::FillParametros((data / "VN_DATA.MDB").string(), 3);
    const fs::path killed = data / ".kodavi-trabajo-0123456789abcdef";
    fs::create_directory(killed);
    const fs::path mine = local.path() / "VN_DATA_20240507_080910.MDB";
    const fs::path theirs = local.path() / "VN_DATA_20240507_080911.MDB";
    testing::WriteFile(mine.string(), "");
    testing::WriteFile(theirs.string(), "");
    ASSERT_EQ(::chown(theirs.c_str(), share.owner(), testing::kNoGroup), 0);
    testing::WriteFile((killed / "nombre-final-AAAAAA").string(), mine.string() + "\n");
    testing::WriteFile((killed / "nombre-final-BBBBBB").string(), theirs.string() + "\n");

    EXPECT_TRUE(testing::NextStart(data));
    EXPECT_FALSE(fs::exists(mine)) << "the user's own placeholder stayed";
    EXPECT_TRUE(fs::exists(theirs)) << "another owner's empty file outside the share was removed";
    EXPECT_EQ(Names(data), std::vector<std::string>{"VN_DATA.MDB"});
}

}  // namespace
}  // namespace kodavi
