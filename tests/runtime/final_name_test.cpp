// How copies, kept-aside databases and restored ones get their final names
// without replacing a file, by each road the file system offers (a link, the
// no-replace rename, an exclusive placeholder renamed over), on a real FAT
// file system (a USB stick's: no links, no no-replace rename) and when a
// run is killed at each step of a naming.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "runtime/database/db_maintenance.h"
#include "runtime/shell/companion_outcome.h"
#include "runtime/system/final_name.h"
#include "runtime/system/unnamed_file.h"
#include "runtime/values/clock.h"
#include "database_files.h"
#include "support/another_user.h"
#include "support/fat_folder.h"
#include "support/forced_owner_folder.h"
#include "support/start_clean_up.h"
#include "support/naming_roads.h"
#include "support/small_disk.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

namespace fs = std::filesystem;
using final_name_testing::Road;
using final_name_testing::Step;

std::vector<std::string> Names(const fs::path& folder) { return testing::NamesIn(folder); }

std::vector<std::string> Hidden(const fs::path& folder) { return testing::HiddenIn(folder); }

using testing::RoadName;

using testing::OnlyFrom;

// The ids a copy gives back through the restore's own road (its full check
// included), restored where there is no database.
std::set<int> RestoredIds(const std::string& copy) {
    testing::TempDir dir;
    const std::string into = dir.file("VN_DATA.MDB");
    db_maintenance::RestoreDatabase(copy, into);
    return testing::ParametrosIds(into);
}

const std::set<int> kThree{1, 2, 3};
const Date kWhen = Date::fromYMDHMS(2024, 5, 7, 8, 9, 10);
const std::string kCopy = "VN_DATA_20240507_080910.MDB";

// A data folder with the database (ids 1 to 3) and a copy to restore (4, 5),
// both written `elsewhere` (the user-space FAT driver mishandles the writes
// of a database written in place) and the database copied in whole.
struct Data {
    fs::path folder;
    std::string database, copy;
    Data(const fs::path& at, const fs::path& elsewhere) : folder(at / "datos") {
        fs::create_directories(folder);
        database = (folder / "VN_DATA.MDB").string();
        copy = (elsewhere / "copia.MDB").string();
        const std::string made = (elsewhere / "hecha.MDB").string();
        testing::FillParametros(made, 3);
        testing::WriteFile(database, testing::ReadBytes(made));
        fs::remove(made);
        testing::FillParametros(copy, 2);
        auto db = Database::Open(copy, Database::OpenMode::ExistingOnly);
        db->Execute("UPDATE PARAMETROS SET ParametrosId = ParametrosId + 3");
    }
};

// Every road of the naming, the file system refusing those before it: two
// copies in the same second into a folder where the user has a file of the
// copy's name get their own names, replace nothing and give back the
// database; the restore keeps the current data aside as "VN_DATA_<date>"
// where the user finds it, and names the copy where there is no database or
// over a damaged one. Nothing hidden is left behind.
TEST(FinalName, EachRoadNamesCopiesAndRestoresWithoutReplacingAFile) {
    for (const Road road : {Road::Link, Road::NoReplaceRename, Road::Placeholder}) {
        SCOPED_TRACE(RoadName(road));
        testing::TempDir dir;
        Data d(dir.path(), dir.path());
        const fs::path chosen = dir.path() / "elegida";
        fs::create_directory(chosen);
        testing::WriteFile((chosen / kCopy).string(), "del usuario");
        FixedClock clock(kWhen);
        OnlyFrom only(road);

        const std::string first = db_maintenance::CopyDatabaseTo(d.database, chosen.string());
        EXPECT_EQ(final_name_testing::LastRoad(), road);
        const std::string second = db_maintenance::CopyDatabaseTo(d.database, chosen.string());
        EXPECT_EQ(fs::path(first).filename(), "VN_DATA_20240507_080910_2.MDB");
        EXPECT_EQ(fs::path(second).filename(), "VN_DATA_20240507_080910_3.MDB");
        EXPECT_EQ(testing::ReadBytes((chosen / kCopy).string()), "del usuario");
        const std::string exit = db_maintenance::CopyDatabaseTo(d.database, db_maintenance::CopiesFolder(d.database));
        EXPECT_EQ(fs::path(exit).filename(), kCopy);

        // In place: the current data kept aside under its dated name.
        EXPECT_EQ(db_maintenance::RestoreDatabase(d.copy, d.database), (d.folder / kCopy).string());
        EXPECT_EQ(final_name_testing::LastRoad(), road);
        EXPECT_EQ(testing::ParametrosIds(d.database), (std::set<int>{4, 5}));
        EXPECT_EQ(testing::ParametrosIds((d.folder / kCopy).string()), kThree);
        // Where there is none.
        fs::remove(d.database);
        EXPECT_EQ(db_maintenance::RestoreDatabase(first, d.database), "");
        EXPECT_EQ(final_name_testing::LastRoad(), road);
        EXPECT_EQ(testing::ParametrosIds(d.database), kThree);
        // Over a damaged one: kept aside whole, beside the first one kept.
        testing::ScrambleFirstPages(d.database);
        const std::string damaged = testing::ReadBytes(d.database);
        const std::string aside = db_maintenance::RestoreDatabase(d.copy, d.database);
        EXPECT_EQ(aside, (d.folder / "VN_DATA_20240507_080910_2.MDB").string());
        EXPECT_EQ(final_name_testing::LastRoad(), road);
        EXPECT_TRUE(testing::ReadBytes(aside) == damaged);
        EXPECT_EQ(testing::ParametrosIds(d.database), (std::set<int>{4, 5}));

        for (const auto& copy : {first, second, exit}) EXPECT_EQ(RestoredIds(copy), kThree) << copy;
        EXPECT_EQ(Hidden(d.folder), std::vector<std::string>{});
        EXPECT_EQ(Hidden(chosen), std::vector<std::string>{});
    }
}

using testing::KilledAt;

// What a folder holds under final names (the copies' names) after a kill:
// each is a whole copy of the database, or the empty placeholder of a naming
// the kill stopped (`ids`: the database's, when known). Returns how many of
// each.
std::pair<int, int> WholeAndEmpty(const fs::path& folder, const std::optional<std::set<int>>& ids) {
    int whole = 0, empty = 0;
    for (const auto& n : Names(folder)) {
        if (n.rfind("VN_DATA_", 0) != 0) continue;
        const std::string path = (folder / n).string();
        if (fs::file_size(path) == 0) {
            ++empty;
            continue;
        }
        ++whole;
        EXPECT_EQ(db_maintenance::IntegrityCheck(path), "ok") << n;
        if (ids) {
            EXPECT_EQ(testing::ParametrosIds(path), *ids) << n << " is not a whole copy";
        }
    }
    return {whole, empty};
}

// A security copy, an exit copy and a restore in place killed at each step
// of their naming, by each road (through the seam, and on a real FAT file
// system where the last road is the one taken, for the data folder or for
// the security copy's folder only): no partial file is left under a final
// name; the empty placeholder the last road may leave goes with the next
// copy or start, with everything hidden the kill left, and the next copy
// ends well. (The user-space FAT driver refuses a write past the end of a
// file, which the engine makes in a commit over several files: the restore
// in place cannot run there, and its naming is killed on the computer's own
// file system only.)
TEST(FinalName, AKillAtEachStepOfANamingLeavesNoPartialFileUnderAFinalName) {
    enum class Where { Local, Fat, ChosenOnFat };
    struct Case {
        Road road;
        Where where;
        Step step;
    };
    std::vector<Case> cases;
    for (const Road road : {Road::Link, Road::NoReplaceRename, Road::Placeholder})
        for (const Step step : {Step::Whole, Step::PlaceholderMade, Step::Named})
            if (step != Step::PlaceholderMade || road == Road::Placeholder)
                cases.push_back({road, Where::Local, step});
    for (const Where where : {Where::Fat, Where::ChosenOnFat})
        for (const Step step : {Step::Whole, Step::PlaceholderMade, Step::Named})
            cases.push_back({Road::Placeholder, where, step});

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(RoadName(c.road)) + (c.where == Where::Fat ? " on FAT" : "") +
                     (c.where == Where::ChosenOnFat ? " into FAT" : "") + ", killed at step " +
                     std::to_string(static_cast<int>(c.step)));
        testing::TempDir local;
        std::optional<testing::FatFolder> fat;
        if (c.where != Where::Local) {
            fat.emplace();
            ASSERT_FALSE(fat->path().empty());
        }
        Data d(c.where == Where::Fat ? fat->path() : local.path(), local.path());
        const fs::path chosen = (c.where == Where::Local ? local.path() : fat->path()) / "elegida";
        fs::create_directory(chosen);
        FixedClock clock(kWhen);
        std::optional<OnlyFrom> only;
        if (c.where == Where::Local) only.emplace(c.road);
        const fs::path copies = db_maintenance::CopiesFolder(d.database);
        // Into a FAT folder from the computer, only the security copy takes
        // the last road.
        const bool exitCopy = c.where != Where::ChosenOnFat, restore = c.where == Where::Local;

        int empty = 0;
        EXPECT_TRUE(KilledAt(c.step, [&] { db_maintenance::CopyDatabaseTo(d.database, chosen.string()); }));
        empty += WholeAndEmpty(chosen, kThree).second;
        if (exitCopy) {
            EXPECT_TRUE(KilledAt(c.step, [&] { db_maintenance::CopyDatabaseTo(d.database, copies.string()); }));
            empty += WholeAndEmpty(copies, kThree).second;
        }
        if (restore) {
            EXPECT_TRUE(KilledAt(c.step, [&] { db_maintenance::RestoreDatabase(d.copy, d.database); }));
            empty += WholeAndEmpty(d.folder, kThree).second;
        }
        EXPECT_EQ(empty, c.step == Step::PlaceholderMade ? 1 + exitCopy + restore : 0);

        // The next copy into the chosen folder, and the next start.
        const std::string next = db_maintenance::CopyDatabaseTo(d.database, chosen.string());
        EXPECT_TRUE(testing::NextStart(d.folder));
        for (const fs::path& folder : {chosen, copies, d.folder}) {
            SCOPED_TRACE(folder.string());
            EXPECT_EQ(Hidden(folder), std::vector<std::string>{});
            EXPECT_EQ(WholeAndEmpty(folder, std::nullopt).second, 0) << "a placeholder outlived the next copy and start";
        }
        // The restore was killed before or after its commit: the database
        // holds the data or the copy, and the data is never lost.
        const std::set<int> now = testing::ParametrosIds(d.database);
        EXPECT_EQ(RestoredIds(next), now);
        if (now != kThree) {
            EXPECT_EQ(now, (std::set<int>{4, 5}));
            EXPECT_EQ(WholeAndEmpty(d.folder, kThree).first, 1) << "the previous data was lost";
        }
    }
}

// On a real FAT file system: the security copy and the exit copy are made
// and give back the database through the restore; a second copy in the same
// second gets a name of its own; a data folder there gets its exit copy and
// its restore where there is no database and over a damaged one. (The
// restore in place makes the engine commit over several files, with a write
// past the end of a journal, which this driver refuses: the restore then
// refuses with the database as it was, and the next start clears what the
// refused commit left. Where it is done, the data kept aside has its name.)
TEST(FatFolder, CopiesAndRestoresWorkOnAFatFileSystem) {
    testing::TempDir local;
    testing::FatFolder fat;
    ASSERT_FALSE(fat.path().empty());
    FixedClock clock(kWhen);

    // The data on the computer, the copies onto the stick.
    Data onDisk(local.path(), local.path());
    const fs::path stick = fat.path() / "copias";
    fs::create_directory(stick);  // chosen: it is there
    const companion::Outcome security = companion::SecurityCopy(stick.string(), onDisk.database);
    ASSERT_TRUE(security.Succeeded()) << security.message;
    EXPECT_EQ(security.message, "Copia de seguridad realizada: " + (stick / kCopy).string());
    const std::string first = testing::ReadBytes((stick / kCopy).string());
    const companion::Outcome again = companion::SecurityCopy(stick.string(), onDisk.database);
    ASSERT_TRUE(again.Succeeded()) << again.message;
    EXPECT_EQ(Names(stick), (std::vector<std::string>{kCopy, "VN_DATA_20240507_080910_2.MDB"}));
    EXPECT_TRUE(testing::ReadBytes((stick / kCopy).string()) == first);
    for (const auto& n : Names(stick)) EXPECT_EQ(RestoredIds((stick / n).string()), kThree) << n;

    // The data folder on the stick.
    const fs::path elsewhere = local.path() / "otra";
    fs::create_directory(elsewhere);
    Data onStick(fat.path(), elsewhere);
    const companion::Outcome exit = companion::BackupCopy(onStick.database);
    ASSERT_TRUE(exit.Succeeded()) << exit.message;
    const fs::path copies = db_maintenance::CopiesFolder(onStick.database);
    EXPECT_EQ(Names(copies), std::vector<std::string>{kCopy});
    EXPECT_EQ(RestoredIds((copies / kCopy).string()), kThree);

    // In place: done, the current data kept aside where the user finds it,
    // or refused with the database as it was (see above).
    const std::string before = testing::ReadBytes(onStick.database);
    const companion::Outcome inPlace = companion::Restore(onStick.copy, onStick.database);
    if (inPlace.Succeeded()) {
        EXPECT_EQ(testing::ParametrosIds(onStick.database), (std::set<int>{4, 5}));
        EXPECT_EQ(testing::ParametrosIds((onStick.folder / kCopy).string()), kThree);
        fs::remove(onStick.folder / kCopy);
    } else {
        EXPECT_TRUE(testing::ReadBytes(onStick.database) == before) << inPlace.message;
    }

    fs::remove(onStick.database);
    const companion::Outcome noDatabase = companion::Restore((copies / kCopy).string(), onStick.database);
    ASSERT_TRUE(noDatabase.Succeeded()) << noDatabase.message;
    EXPECT_EQ(testing::ParametrosIds(onStick.database), kThree);

    testing::ScrambleFirstPages(onStick.database);
    const std::string damaged = testing::ReadBytes(onStick.database);
    const companion::Outcome overDamaged = companion::Restore(onStick.copy, onStick.database);
    ASSERT_TRUE(overDamaged.Succeeded()) << overDamaged.message;
    EXPECT_EQ(testing::ParametrosIds(onStick.database), (std::set<int>{4, 5}));
    EXPECT_TRUE(testing::ReadBytes((onStick.folder / kCopy).string()) == damaged);

    // The next start there leaves only the database and the copies.
    EXPECT_TRUE(testing::NextStart(onStick.folder));
    EXPECT_EQ(Names(onStick.folder), (std::vector<std::string>{"Copias", "VN_DATA.MDB", kCopy}));
}

// The file to name is replaced under its present name, by another file or
// by a link to it, before its naming (or, on the last road, once the empty
// placeholder holds the final name): the link through the descriptor names
// the file itself and leaves what was put in its place; the roads that go
// by name refuse, the final name left free and what was put there as it
// was.
TEST(FinalName, WhatIsPutUnderTheFilesPresentNameIsNeitherNamedNorRemoved) {
    struct Case {
        Road road;
        Step at;
        bool link;  // a link to the file, or another file
    };
    std::vector<Case> cases;
    for (const Road road : {Road::Link, Road::NoReplaceRename, Road::Placeholder})
        for (const bool link : {false, true}) {
            cases.push_back({road, Step::Whole, link});
            if (road == Road::Placeholder) cases.push_back({road, Step::PlaceholderMade, link});
        }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(RoadName(c.road)) + (c.at == Step::Whole ? ", before the naming" : ", the placeholder made") +
                     (c.link ? ", a link to the file" : ", another file"));
        testing::TempDir dir;
        const std::string present = dir.file(".kodavi-copia-0123456789abcdef.tmp"), target = dir.file(kCopy);
        testing::WriteFile(present, "la copia");
        const int fd = ::open(present.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        const fs::path notes = dir.path() / ".kodavi-trabajo-0123456789abcdef";
        fs::create_directory(notes);
        final_name_testing::SetStepHook([&](Step s) {
            if (s != c.at) return;
            fs::rename(present, dir.file("apartado"));
            if (c.link) fs::create_symlink(dir.file("apartado"), present);
            else testing::WriteFile(present, "otro archivo");
        });
        bool given;
        {
            OnlyFrom only(c.road);
            given = final_name::Give({fd, present}, target, notes.string());
        }
        final_name_testing::SetStepHook(nullptr);
        ::close(fd);

        if (c.road == Road::Link) {
            ASSERT_TRUE(given);
            EXPECT_EQ(testing::ReadBytes(target), "la copia");
        } else {
            EXPECT_FALSE(given);
            EXPECT_FALSE(fs::exists(fs::symlink_status(target))) << "something was named";
        }
        if (c.link) {
            ASSERT_TRUE(fs::is_symlink(present)) << "the link was removed or named";
            EXPECT_EQ(fs::read_symlink(present), dir.file("apartado"));
        } else {
            EXPECT_EQ(testing::ReadBytes(present), "otro archivo");
        }
        EXPECT_EQ(testing::ReadBytes(dir.file("apartado")), "la copia");
    }
}

// On the last road, an empty file under the final name, the user's own or
// another user's, is never taken for the placeholder: one already there, or
// another user's put there (a folder every user may write, no sticky bit)
// by a rename over the placeholder once it is made, or once it has been seen
// to be the one made and the rename over it then fails (the copy comes from
// another file system: it is then written into the folder and named there).
// The copy gets the next free name and that file stays as it was,
// untouched; nothing hidden is left in the folder.
TEST(FinalName, AnEmptyFileUnderTheFinalNameIsNeverTakenForThePlaceholder) {
    struct Case {
        bool another;
        std::optional<Step> put;  // when another user's file is renamed over the placeholder; none: there before
        bool dataElsewhere;       // the database on another file system
        const char* what;
    };
    const std::vector<Case> cases = {
        {false, std::nullopt, false, "the user's own, there before"},
        {true, std::nullopt, false, "another user's, there before"},
        {true, Step::PlaceholderMade, false, "another user's, renamed over the placeholder"},
        {true, Step::PlaceholderSeen, true, "another user's, renamed over it once seen, the rename then failing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.another && !testing::AsRoot()) continue;  // another user is needed (CI runs as root)
        testing::TempDir dir;
        std::optional<testing::SmallDisk> elsewhere;
        if (c.dataElsewhere) elsewhere.emplace(16 << 20);
        Data d(c.dataElsewhere ? elsewhere->path() : dir.path(), dir.path());
        const fs::path chosen = dir.path() / "elegida";
        fs::create_directory(chosen);
        const std::string empty = (chosen / kCopy).string();
        struct stat before {};
        if (!c.put) {
            testing::WriteFile(empty, "");
            if (c.another) testing::GiveToTheUser(empty, 0644);
            ASSERT_EQ(::lstat(empty.c_str(), &before), 0);
        } else {
            ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
            ASSERT_EQ(::chmod(chosen.c_str(), 0777), 0);
        }
        bool put = false;
        final_name_testing::SetStepHook([&](Step step) {
            if (step != c.put || put) return;
            put = true;
            const testing::ChildRun run = testing::AsTheUser([&](int) {
                const std::string made = (chosen / "suyo").string();
                const int fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
                if (fd < 0) return 1;
                ::close(fd);
                return ::rename(made.c_str(), empty.c_str()) == 0 ? 0 : 2;
            });
            EXPECT_EQ(run.exitCode, 0) << run.output;
            ::lstat(empty.c_str(), &before);
        });
        FixedClock clock(kWhen);
        OnlyFrom only(Road::Placeholder);
        // Without links a file written into a folder is named there from a
        // passing name.
        unnamed_file_testing::UsePassingNames(true);
        const std::string copy = db_maintenance::CopyDatabaseTo(d.database, chosen.string());
        unnamed_file_testing::UsePassingNames(false);
        final_name_testing::SetStepHook(nullptr);

        EXPECT_EQ(put, c.put.has_value()) << "the moment was not reached";
        EXPECT_EQ(final_name_testing::LastRoad(), Road::Placeholder);
        EXPECT_EQ(fs::path(copy).filename(), "VN_DATA_20240507_080910_2.MDB");
        EXPECT_EQ(RestoredIds(copy), kThree);
        struct stat after {};
        ASSERT_EQ(::lstat(empty.c_str(), &after), 0) << "the empty file was taken";
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_size, 0);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(Hidden(chosen), std::vector<std::string>{});
    }
}

// A security copy onto a stick killed while the empty placeholder held the
// copy's name; the next start runs with the stick out; the stick back, the
// next copy onto it removes the placeholder and takes the name. On the
// computer's file system (the stick's folder taken away, the roads refused
// through the seam) and on a real FAT file system unmounted and mounted
// again.
TEST(FinalName, APlaceholderLeftOnAStickGoesWithTheNextCopyOntoIt) {
    for (const bool fatStick : {false, true}) {
        SCOPED_TRACE(fatStick ? "a FAT stick" : "a folder of the computer");
        testing::TempDir local;
        std::optional<testing::FatFolder> fat;
        std::optional<OnlyFrom> only;
        fs::path stick = local.path() / "usb";
        if (fatStick) {
            fat.emplace();
            ASSERT_FALSE(fat->path().empty());
            stick = fat->path();
        } else {
            fs::create_directory(stick);
            only.emplace(Road::Placeholder);
        }
        Data d(local.path(), local.path());
        const fs::path chosen = stick / "copias";
        fs::create_directory(chosen);
        FixedClock clock(kWhen);

        EXPECT_TRUE(KilledAt(Step::PlaceholderMade, [&] { db_maintenance::CopyDatabaseTo(d.database, chosen.string()); }));
        ASSERT_EQ(WholeAndEmpty(chosen, kThree), (std::pair<int, int>{0, 1}));

        const fs::path away = local.path() / "fuera";
        if (fatStick) fat->TakeOut();
        else fs::rename(stick, away);
        ASSERT_FALSE(fs::exists(chosen));
        EXPECT_TRUE(testing::NextStart(d.folder));
        if (fatStick) fat->PutBack();
        else fs::rename(away, stick);

        const std::string next = db_maintenance::CopyDatabaseTo(d.database, chosen.string());
        EXPECT_EQ(fs::path(next).filename(), kCopy) << "the placeholder kept the copy's name";
        EXPECT_EQ(WholeAndEmpty(chosen, kThree), (std::pair<int, int>{1, 0}));
        EXPECT_EQ(Hidden(chosen), std::vector<std::string>{});
        EXPECT_EQ(Hidden(d.folder), std::vector<std::string>{});
    }
}

// A restore where there is no database, killed while the empty placeholder
// holds the database's name, then tried again: the placeholder is no
// database to keep aside; the copy takes its place and no empty file is
// kept under a dated name.
TEST(FinalName, ARestoreTriedAgainAfterAKilledOneTakesNoPlaceholderForTheDatabase) {
    testing::TempDir dir;
    Data d(dir.path(), dir.path());
    fs::remove(d.database);
    FixedClock clock(kWhen);
    OnlyFrom only(Road::Placeholder);
    EXPECT_TRUE(KilledAt(Step::PlaceholderMade, [&] { db_maintenance::RestoreDatabase(d.copy, d.database); }));
    ASSERT_TRUE(fs::exists(d.database));
    ASSERT_EQ(fs::file_size(d.database), 0u);

    const companion::Outcome again = companion::Restore(d.copy, d.database);
    EXPECT_EQ(again.message, "Copia restaurada en " + d.database + ".");
    EXPECT_EQ(testing::ParametrosIds(d.database), (std::set<int>{4, 5}));
    EXPECT_EQ(Names(d.folder), std::vector<std::string>{"VN_DATA.MDB"});
}

// The whole, committed copy of the previous data that a restore of an
// earlier release kept aside beside the database under a hidden name (it
// made its work files there) gets its dated name at the next start by every
// road, on the last one too (a FAT stick), with nothing hidden left.
TEST(FinalName, AnEarlierReleasesCopyKeptAsideIsNamedAtStartByEveryRoad) {
    enum class Where { Local, Fat };
    struct Case {
        Road road;
        Where where;
    };
    const std::vector<Case> cases = {{Road::Link, Where::Local},
                                     {Road::NoReplaceRename, Where::Local},
                                     {Road::Placeholder, Where::Local},
                                     {Road::Placeholder, Where::Fat}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(RoadName(c.road)) + (c.where == Where::Fat ? " on FAT" : ""));
        testing::TempDir local;
        std::optional<testing::FatFolder> fat;
        if (c.where == Where::Fat) {
            fat.emplace();
            ASSERT_FALSE(fat->path().empty());
        }
        Data d(c.where == Where::Fat ? fat->path() : local.path(), local.path());
        // Written elsewhere, copied in whole, dated by its last write.
        const std::string made = local.file("previa.MDB");
        testing::FillParametros(made, 3);
        const fs::path aside = d.folder / ".kodavi-anterior-0123456789abcdef.tmp";
        testing::WriteFile(aside.string(), testing::ReadBytes(made));
        std::tm when{};
        when.tm_year = 2024 - 1900;
        when.tm_mon = 4;
        when.tm_mday = 7;
        when.tm_hour = 8;
        when.tm_min = 9;
        when.tm_sec = 10;
        when.tm_isdst = -1;
        const struct timespec times[2] = {{std::mktime(&when), 0}, {std::mktime(&when), 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, aside.c_str(), times, 0), 0);
        std::optional<OnlyFrom> only;
        if (c.where == Where::Local) only.emplace(c.road);

        EXPECT_TRUE(testing::NextStart(d.folder));
        EXPECT_EQ(final_name_testing::LastRoad(), c.road);
        EXPECT_EQ(Names(d.folder), (std::vector<std::string>{"VN_DATA.MDB", kCopy}));
        if (fs::exists(d.folder / kCopy)) {
            EXPECT_EQ(testing::ParametrosIds((d.folder / kCopy).string()), kThree);
        }
    }
}

// Every name under a folder that starts with a dot, at any depth.
std::vector<std::string> HiddenUnder(const fs::path& folder) {
    std::vector<std::string> hidden;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string()[0] == '.') hidden.push_back(fs::relative(it->path(), folder).string());
    std::sort(hidden.begin(), hidden.end());
    return hidden;
}

// On a share that shows every file under another owner: the exit copy, a
// security copy into a folder of the share and the three restores (in
// place, where there is no database, over a damaged one) do their work and
// leave no folder of their own behind; nor does a copy refused there.
TEST(ForcedOwner, CopiesAndRestoresWorkWhereEveryFileShowsAnotherOwner) {
    testing::TempDir local;
    testing::ForcedOwnerFolder share;
    ASSERT_FALSE(share.path().empty());
    FixedClock clock(kWhen);
    Data d(share.path(), local.path());
    const fs::path chosen = share.path() / "elegida";
    fs::create_directory(chosen);
    const fs::path copies = db_maintenance::CopiesFolder(d.database);

    const companion::Outcome exit = companion::BackupCopy(d.database);
    ASSERT_TRUE(exit.Succeeded()) << exit.message;
    EXPECT_EQ(Names(copies), std::vector<std::string>{kCopy});
    EXPECT_EQ(RestoredIds((copies / kCopy).string()), kThree);
    const companion::Outcome security = companion::SecurityCopy(chosen.string(), d.database);
    EXPECT_EQ(security.message, "Copia de seguridad realizada: " + (chosen / kCopy).string());
    EXPECT_EQ(Names(chosen), std::vector<std::string>{kCopy});

    const companion::Outcome inPlace = companion::Restore(d.copy, d.database);
    EXPECT_EQ(inPlace.message, "Copia restaurada en " + d.database + ". La base de datos anterior quedó en " +
                                   (d.folder / kCopy).string() + ".");
    EXPECT_EQ(testing::ParametrosIds(d.database), (std::set<int>{4, 5}));
    EXPECT_EQ(testing::ParametrosIds((d.folder / kCopy).string()), kThree);

    fs::remove(d.database);
    const companion::Outcome noDatabase = companion::Restore((copies / kCopy).string(), d.database);
    EXPECT_EQ(noDatabase.message, "Copia restaurada en " + d.database + ".");
    EXPECT_EQ(testing::ParametrosIds(d.database), kThree);

    testing::ScrambleFirstPages(d.database);
    const std::string damaged = testing::ReadBytes(d.database);
    const std::string second = (d.folder / "VN_DATA_20240507_080910_2.MDB").string();
    const companion::Outcome overDamaged = companion::Restore(d.copy, d.database);
    EXPECT_EQ(overDamaged.message,
              "Copia restaurada en " + d.database + ". La base de datos anterior quedó en " + second + ".");
    EXPECT_EQ(testing::ParametrosIds(d.database), (std::set<int>{4, 5}));
    EXPECT_TRUE(testing::ReadBytes(second) == damaged);

    // A copy refused (the database damaged) leaves nothing either.
    testing::ScrambleFirstPages(d.database);
    EXPECT_FALSE(companion::BackupCopy(d.database).Succeeded());
    EXPECT_FALSE(companion::SecurityCopy(chosen.string(), d.database).Succeeded());
    EXPECT_EQ(Names(chosen), std::vector<std::string>{kCopy});
    EXPECT_EQ(HiddenUnder(share.path()), std::vector<std::string>{});
}

// On such a share, runs killed at each step of their naming (by a link, the
// share's own road, and by the placeholder, through the seam): the next
// copy into the chosen folder and the next start remove the killed runs'
// folders and the empty placeholders, and nothing hidden is left.
TEST(ForcedOwner, WhatKilledRunsLeftThereGoesWithTheNextCopyAndStart) {
    for (const Road road : {Road::Link, Road::Placeholder})
        for (const Step step : {Step::Whole, Step::PlaceholderMade, Step::Named}) {
            if (step == Step::PlaceholderMade && road != Road::Placeholder) continue;
            SCOPED_TRACE(std::string(RoadName(road)) + ", killed at step " + std::to_string(static_cast<int>(step)));
            testing::TempDir local;
            testing::ForcedOwnerFolder share;
            ASSERT_FALSE(share.path().empty());
            FixedClock clock(kWhen);
            Data d(share.path(), local.path());
            const fs::path chosen = share.path() / "elegida";
            fs::create_directory(chosen);
            const fs::path copies = db_maintenance::CopiesFolder(d.database);
            OnlyFrom only(road);

            EXPECT_TRUE(KilledAt(step, [&] { db_maintenance::CopyDatabaseTo(d.database, chosen.string()); }));
            EXPECT_TRUE(KilledAt(step, [&] { db_maintenance::CopyDatabaseTo(d.database, copies.string()); }));
            EXPECT_TRUE(KilledAt(step, [&] { db_maintenance::RestoreDatabase(d.copy, d.database); }));
            EXPECT_NE(Hidden(d.folder), std::vector<std::string>{}) << "no run folder was left";

            // The start clears the data folder and its copies' folder; the
            // next copy, the folder it goes to.
            EXPECT_TRUE(testing::NextStart(d.folder));
            for (const fs::path& folder : {copies, d.folder}) {
                SCOPED_TRACE(folder.string());
                EXPECT_EQ(Hidden(folder), std::vector<std::string>{});
                EXPECT_EQ(WholeAndEmpty(folder, std::nullopt).second, 0) << "a placeholder outlived the next start";
            }
            const std::string next = db_maintenance::CopyDatabaseTo(d.database, chosen.string());
            EXPECT_EQ(Hidden(chosen), std::vector<std::string>{});
            EXPECT_EQ(WholeAndEmpty(chosen, std::nullopt).second, 0) << "a placeholder outlived the next copy";
            const std::set<int> now = testing::ParametrosIds(d.database);
            EXPECT_EQ(RestoredIds(next), now);
            if (now != kThree) {
                EXPECT_EQ(WholeAndEmpty(d.folder, kThree).first, 1) << "the previous data was lost";
            }
        }
}

}  // namespace
}  // namespace kodavi
