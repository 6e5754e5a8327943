// Copies, restores and exports on a real overlay whose layers are two file
// systems (a live USB system with persistence), where new files show another
// device than their folder while links and renames work, and the last road
// of a naming into a file system that really is another.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "runtime/database/db_maintenance.h"
#include "runtime/shell/companion_outcome.h"
#include "runtime/system/final_name.h"
#include "runtime/system/unnamed_file.h"
#include "runtime/values/clock.h"
#include "database_files.h"
#include "support/fat_folder.h"
#include "support/naming_roads.h"
#include "support/overlay_folder.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

namespace fs = std::filesystem;
using final_name_testing::Road;

std::vector<std::string> Names(const fs::path& folder) { return testing::NamesIn(folder); }

std::vector<std::string> Hidden(const fs::path& folder) { return testing::HiddenIn(folder); }

using testing::RoadName;

dev_t Device(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_dev;
}

const Date kWhen = Date::fromYMDHMS(2024, 5, 7, 8, 9, 10);
const std::string kCopy = "VN_DATA_20240507_080910.MDB";
const std::set<int> kThree{1, 2, 3}, kRestored{4, 5};

// In `root`, a data folder with the database (ids 1 to 3) and a copy to
// restore (4, 5) beside it.
struct Data {
    fs::path folder;
    std::string database, copy;
    explicit Data(const fs::path& root)
        : folder(root / "datos"), database((folder / "VN_DATA.MDB").string()), copy((root / "copia.MDB").string()) {
        fs::create_directory(folder);
        testing::FillParametros(database, 3);
        testing::FillParametros(copy, 2);
        auto db = Database::Open(copy, Database::OpenMode::ExistingOnly);
        db->Execute("UPDATE PARAMETROS SET ParametrosId = ParametrosId + 3");
    }
};

// By each road of the naming, on the overlay, where every new file shows
// another device than its folder: the security copy, the exit copy, the
// three restores and the export's files (written with and without a passing
// name, replacing a file or not) are all done, nothing hidden is left
// behind, and what was named is what was written.
TEST(Overlay, EveryRoadNamesWhereFilesShowAnotherDeviceThanTheirFolder) {
    for (const Road road : {Road::Link, Road::NoReplaceRename, Road::Placeholder}) {
        SCOPED_TRACE(RoadName(road));
        testing::OverlayFolder overlay;
        ASSERT_FALSE(overlay.path().empty());
        Data d(overlay.path());
        const fs::path chosen = overlay.path() / "elegida";
        fs::create_directory(chosen);
        FixedClock clock(kWhen);
        testing::OnlyFrom roads(road);

        const companion::Outcome security = companion::SecurityCopy(chosen.string(), d.database);
        ASSERT_TRUE(security.Succeeded()) << security.message;
        EXPECT_EQ(security.message, "Copia de seguridad realizada: " + (chosen / kCopy).string());
        EXPECT_EQ(final_name_testing::LastRoad(), road);
        EXPECT_NE(Device(chosen / kCopy), Device(chosen)) << "the copy shows its folder's device";
        const companion::Outcome exit = companion::BackupCopy(d.database);
        ASSERT_TRUE(exit.Succeeded()) << exit.message;
        const fs::path copies = db_maintenance::CopiesFolder(d.database);
        EXPECT_EQ(Names(copies), std::vector<std::string>{kCopy});

        // In place: the current data kept aside under its dated name.
        const companion::Outcome inPlace = companion::Restore(d.copy, d.database);
        ASSERT_TRUE(inPlace.Succeeded()) << inPlace.message;
        EXPECT_EQ(inPlace.message, "Copia restaurada en " + d.database + ". La base de datos anterior quedó en " +
                                       (d.folder / kCopy).string() + ".");
        EXPECT_EQ(final_name_testing::LastRoad(), road);
        EXPECT_EQ(testing::ParametrosIds(d.database), kRestored);
        EXPECT_EQ(testing::ParametrosIds((d.folder / kCopy).string()), kThree);
        // Where there is none.
        fs::remove(d.database);
        const companion::Outcome noDatabase = companion::Restore((chosen / kCopy).string(), d.database);
        ASSERT_TRUE(noDatabase.Succeeded()) << noDatabase.message;
        EXPECT_EQ(final_name_testing::LastRoad(), road);
        EXPECT_EQ(testing::ParametrosIds(d.database), kThree);
        // Over a damaged one, kept aside whole.
        testing::ScrambleFirstPages(d.database);
        const std::string damaged = testing::ReadBytes(d.database);
        const companion::Outcome overDamaged = companion::Restore(d.copy, d.database);
        ASSERT_TRUE(overDamaged.Succeeded()) << overDamaged.message;
        EXPECT_EQ(testing::ParametrosIds(d.database), kRestored);
        EXPECT_TRUE(testing::ReadBytes((d.folder / "VN_DATA_20240507_080910_2.MDB").string()) == damaged);

        // The export's files (a file replaced) and the copies written into
        // another file system (never replacing one): without a name until
        // whole where the file system has links, else through a passing
        // name.
        const fs::path exports = overlay.path() / "exportados";
        const fs::path notes = overlay.path() / "notas";
        fs::create_directory(exports);
        fs::create_directory(notes);
        std::vector<std::string> expected;
        for (const bool passing : {false, true}) {
            if (!passing && road != Road::Link) continue;  // no file without a name where there are no links
            SCOPED_TRACE(passing ? "through a passing name" : "without a name");
            unnamed_file_testing::UsePassingNames(passing);
            const std::string target = (exports / (passing ? "b.xml" : "a.xml")).string();
            const auto publish = [&](const std::string& text, auto&& how) {
                unnamed_file::PendingFile f;
                EXPECT_TRUE(f.Open(target, 0600));
                EXPECT_EQ(::write(f.fd(), text.data(), text.size()), static_cast<ssize_t>(text.size()));
                return how(f);
            };
            EXPECT_TRUE(publish("primero", [&](unnamed_file::PendingFile& f) { return f.Publish(false, notes); }));
            EXPECT_TRUE(publish("segundo", [](unnamed_file::PendingFile& f) { return f.Publish(true); }));
            EXPECT_EQ(testing::ReadBytes(target), "segundo");
            const std::string under =
                publish("tercero", [&](unnamed_file::PendingFile& f) { return f.PublishUnder(5, notes); });
            EXPECT_EQ(under, fs::path(target).replace_extension().string() + "_2.xml");
            EXPECT_EQ(testing::ReadBytes(under), "tercero");
            unnamed_file_testing::UsePassingNames(false);
            expected.push_back(fs::path(target).filename().string());
            expected.push_back(fs::path(under).filename().string());
        }
        EXPECT_EQ(Names(exports), expected);
        EXPECT_EQ(Names(notes), std::vector<std::string>{}) << "a note outlived its naming";

        for (const fs::path& folder : {d.folder, chosen, copies, exports, notes})
            EXPECT_EQ(Hidden(folder), std::vector<std::string>{}) << folder;
    }
}

// The last road taken into a folder that really is in another file system
// (the roads before it refused, as on a file system without links): the
// rename over the placeholder is refused there, the placeholder goes, and
// the copy is written into that folder and named when whole, as into any
// other file system. Nothing else is left in either folder.
TEST(Overlay, ThePlaceholderRoadIntoAnotherFileSystemWritesTheCopyThere) {
    testing::FatFolder fat;
    ASSERT_FALSE(fat.path().empty());
    testing::TempDir dir;
    Data d(dir.path());
    const fs::path chosen = fat.path() / "elegida";
    fs::create_directory(chosen);
    FixedClock clock(kWhen);
    testing::OnlyFrom noLinks(Road::Placeholder);

    const companion::Outcome security = companion::SecurityCopy(chosen.string(), d.database);
    ASSERT_TRUE(security.Succeeded()) << security.message;
    EXPECT_EQ(Names(chosen), std::vector<std::string>{kCopy});
    EXPECT_EQ(final_name_testing::LastRoad(), Road::Placeholder);
    EXPECT_EQ(Names(d.folder), std::vector<std::string>{"VN_DATA.MDB"});
    // What was named is a whole copy: the restore takes it.
    const companion::Outcome restore = companion::Restore((chosen / kCopy).string(), d.database);
    ASSERT_TRUE(restore.Succeeded()) << restore.message;
    EXPECT_EQ(testing::ParametrosIds(d.database), kThree);
}

}  // namespace
}  // namespace kodavi
