// Copies in folders that other users can write (a shared destination, a
// shared data folder): another user's copy being written there is never
// removed, and a work file whose name comes to stand for another file or for
// a link is neither written through nor placed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "runtime/database/db_maintenance.h"
#include "runtime/database/program_files.h"
#include "runtime/shell/companion_outcome.h"
#include "runtime/system/unnamed_file.h"
#include "runtime/values/clock.h"
#include "database_files.h"
#include "support/another_user.h"
#include "support/start_clean_up.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

namespace fs = std::filesystem;
using db_maintenance::WorkFileStep;

std::vector<std::string> Names(const fs::path& folder) { return testing::NamesIn(folder); }

// The files (and links) under a folder, by their paths in it, in order.
std::vector<std::string> Files(const fs::path& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (!it->is_directory() || it->is_symlink()) files.push_back(fs::relative(it->path(), folder).string());
    std::sort(files.begin(), files.end());
    return files;
}

// A shared destination (every user may write it, no sticky bit) where
// another user's security copy and export are being written under their
// passing names: files the user cannot open, so cannot test for their lock.
// The user's security copy into it and the export's clean-up keep them,
// and still remove the user's own passing files that killed runs left.
TEST(SharedFolder, AnotherUsersPassingFilesAreKeptAndTheUsersAbandonedOnesRemoved) {
    testing::OpenFolder root;
    ASSERT_FALSE(root.path.empty());
    const fs::path data = root.path / "datos";
    fs::create_directory(data);
    const std::string database = (data / "VN_DATA.MDB").string();
    testing::FillParametros(database, 3);
    testing::GiveToTheUser(database, 0600);
    testing::GiveToTheUser(data, 0700);
    const fs::path shared = root.path / "compartida";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);

    // Another user's copy and export, still being written (held locked),
    // 0600; where the tests do not run as root, the user's own, made
    // unreadable.
    const Date started = Date::fromYMDHMS(2024, 5, 6, 7, 8, 9);
    unnamed_file_testing::UsePassingNames(true);
    unnamed_file::PendingFile othersCopy, othersExport;
    ASSERT_TRUE(othersCopy.Open((shared / db_maintenance::CopyFileName(database, started)).string(), 0600));
    ASSERT_TRUE(othersExport.Open((shared / "12_34.xml").string(), 0600));
    unnamed_file_testing::UsePassingNames(false);
    ASSERT_EQ(::write(othersCopy.fd(), "copia", 5), 5);
    const std::vector<std::string> others = Names(shared);
    ASSERT_EQ(others.size(), 2u);
    if (!testing::AsRoot())
        for (const auto& name : others) ::chmod((shared / name).c_str(), 0);

    // The user's own passing files, left by killed runs.
    const std::vector<std::string> abandoned{".VN_DATA_20240101_000000.MDB.aB3xY9", ".12_35.xml.Qw12Er"};
    for (const auto& name : abandoned) {
        testing::WriteFile((shared / name).string(), "a medias");
        testing::GiveToTheUser(shared / name, 0600);
    }

    const std::string said = testing::InProcessAsTheUser([&] {
        FixedClock clock(Date::fromYMDHMS(2024, 5, 7, 8, 9, 10));
        const companion::Outcome copy = companion::SecurityCopy(shared.string(), database);
        program_files::RemoveAbandonedExportPassingFiles(shared.string());
        return copy.message;
    });
    const std::string copy = "VN_DATA_20240507_080910.MDB";
    EXPECT_EQ(said, "Copia de seguridad realizada: " + (shared / copy).string());
    std::vector<std::string> expected = others;
    expected.push_back(copy);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(shared), expected);
    // The other user's copy ends as it would have without the user's.
    if (!testing::AsRoot())
        for (const auto& name : others) ::chmod((shared / name).c_str(), 0600);
    EXPECT_TRUE(othersCopy.Publish(false));
    EXPECT_EQ(testing::ReadBytes((shared / db_maintenance::CopyFileName(database, started)).string()), "copia");
}

// Which work file (by its tag) is replaced by another file or by a link to
// one, and when: before one of its uses, or (a restore over a damaged
// database) between the check before it takes the database's name and the
// renaming itself, when what is renamed is what was put in its place.
struct Swap {
    const char* work;  // "copia", "restaura" or "anterior"
    WorkFileStep step;
    bool afterTheCheck = false;
};

// What each companion run starts from: a data folder with the database (ids
// 1 to 3), a copy to restore (ids 4 and 5), a destination, and another
// SQLite file the user can write (unmarked: a copy of the program's data
// made before files were marked, which a copy would mark).
struct Ground {
    testing::TempDir dir;
    fs::path data = dir.path() / "datos";
    std::string database = (data / "VN_DATA.MDB").string();
    std::string copy = dir.file("copia.MDB");
    fs::path destination = dir.path() / "destino";
    std::string other = dir.file("otra.MDB");
    Ground() {
        fs::create_directory(data);
        fs::create_directory(destination);  // chosen: it is there
        testing::FillParametros(database, 3);
        testing::FillParametros(copy, 2);
        auto db = Database::Open(copy, Database::OpenMode::ExistingOnly);
        db->Execute("UPDATE PARAMETROS SET ParametrosId = ParametrosId + 3");
        testing::FillParametros(other, 1);
        auto unmarked = Database::Open(other, Database::OpenMode::ExistingOnly);
        unmarked->Execute("PRAGMA application_id = 0");
        unmarked->Execute("PRAGMA user_version = 0");
    }
};

const char* StepName(WorkFileStep step) {
    switch (step) {
        case WorkFileStep::Fill: return "filling";
        case WorkFileStep::Mark: return "marking";
        case WorkFileStep::Open: return "opening";
        case WorkFileStep::Check: return "the integrity check";
        case WorkFileStep::Attach: return "attaching";
        case WorkFileStep::Place: return "placing";
    }
    return "";
}

// The roads of the three companions that go through work files.
enum class Road { ExitCopy, SecurityCopy, Restore, RestoreWithoutDatabase, RestoreOverDamaged };

companion::Outcome RunAlong(Road road, const Ground& g) {
    switch (road) {
        case Road::ExitCopy: return companion::BackupCopy(g.database);
        case Road::SecurityCopy: return companion::SecurityCopy(g.destination.string(), g.database);
        default: return companion::Restore(g.copy, g.database);
    }
}

// A work file replaced, at each of its uses after it is made, by another
// file or by a link to another file the user can write: the exit copy, the
// security copy and the restore (into a sound database, where there is
// none, over a damaged one) refuse and say so; the other file is left as it
// was, no link is placed, and the database is as it was. Without a swap
// every road ends well.
TEST(SharedFolder, AWorkFileReplacedAfterItIsMadeIsNeitherWrittenThroughNorPlaced) {
    struct Case {
        Road road;
        const char* what;
        std::vector<Swap> swaps;
    };
    const std::vector<Case> cases = {
        {Road::ExitCopy, "exit copy",
         {{"copia", WorkFileStep::Fill}, {"copia", WorkFileStep::Mark}, {"copia", WorkFileStep::Open},
          {"copia", WorkFileStep::Check}, {"copia", WorkFileStep::Place}}},
        {Road::SecurityCopy, "security copy",
         {{"copia", WorkFileStep::Fill}, {"copia", WorkFileStep::Mark}, {"copia", WorkFileStep::Open},
          {"copia", WorkFileStep::Check}, {"copia", WorkFileStep::Place}}},
        {Road::Restore, "restore",
         {{"restaura", WorkFileStep::Fill}, {"restaura", WorkFileStep::Mark},
          {"restaura", WorkFileStep::Open}, {"restaura", WorkFileStep::Check},
          {"restaura", WorkFileStep::Attach}, {"anterior", WorkFileStep::Open},
          {"anterior", WorkFileStep::Attach}}},
        {Road::RestoreWithoutDatabase, "restore where there is no database",
         {{"restaura", WorkFileStep::Place}}},
        {Road::RestoreOverDamaged, "restore over a damaged database",
         {{"restaura", WorkFileStep::Place}, {"restaura", WorkFileStep::Place, true}}},
    };
    const auto said = [](Road road) {
        switch (road) {
            case Road::ExitCopy: return "No se pudo realizar la copia de respaldo al salir.";
            case Road::SecurityCopy: return "No se pudo realizar la copia de seguridad.";
            default: return "No se restauró la copia: la base de datos quedó como estaba.";
        }
    };
    const auto prepare = [](Road road, const Ground& g) {
        if (road == Road::RestoreWithoutDatabase) fs::remove(g.database);
        if (road == Road::RestoreOverDamaged) testing::ScrambleFirstPages(g.database);
    };
    // Every file under the folder that is a link, wherever it leads.
    const auto links = [](const fs::path& folder) {
        std::vector<std::string> found;
        for (const auto& e : fs::recursive_directory_iterator(folder))
            if (e.is_symlink()) found.push_back(e.path().string());
        return found;
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            SCOPED_TRACE("no swap");
            Ground g;
            prepare(c.road, g);
            const companion::Outcome outcome = RunAlong(c.road, g);
            EXPECT_TRUE(outcome.Succeeded()) << outcome.message;
            if (c.road == Road::ExitCopy)
                EXPECT_EQ(Names(g.data / "Copias").size(), 1u);
            else if (c.road == Road::SecurityCopy)
                EXPECT_EQ(Names(g.destination).size(), 1u);
            else
                EXPECT_EQ(testing::ParametrosIds(g.database), (std::set<int>{4, 5}));
        }
        for (const Swap& s : c.swaps) {
            for (const bool link : {true, false}) {
                SCOPED_TRACE(std::string(s.work) + " at " + StepName(s.step) +
                             (s.afterTheCheck ? " (after the check)" : "") + (link ? ", a link" : ", another file"));
                Ground g;
                prepare(c.road, g);
                const bool hadDatabase = fs::exists(g.database);
                const std::string database = hadDatabase ? testing::ReadBytes(g.database) : "";
                const std::string other = testing::ReadBytes(g.other);
                std::string swapped;
                const auto swap = [&](const std::string& work) {
                    if (!swapped.empty() ||
                        fs::path(work).filename().string().rfind(std::string(".kodavi-") + s.work + "-", 0) != 0)
                        return;
                    swapped = work;
                    fs::remove(work);
                    if (link) fs::create_symlink(g.other, work);
                    else fs::copy_file(g.other, work);
                };
                if (s.afterTheCheck) {
                    db_maintenance::SetRestoreHook([&](db_maintenance::RestoreStep step) {
                        if (step != db_maintenance::RestoreStep::AfterCopyAside) return;
                        for (const auto& e : fs::recursive_directory_iterator(g.data))
                            swap(e.path().string());
                    });
                } else {
                    db_maintenance::SetWorkFileStepHook([&](WorkFileStep step, const std::string& work) {
                        if (step == s.step) swap(work);
                    });
                }
                const companion::Outcome outcome = RunAlong(c.road, g);
                db_maintenance::SetWorkFileStepHook(nullptr);
                db_maintenance::SetRestoreHook(nullptr);

                ASSERT_FALSE(swapped.empty()) << "the step was not reached";
                EXPECT_FALSE(outcome.Succeeded());
                EXPECT_EQ(outcome.message, std::string(said(c.road)) + "\nEl archivo temporal " + swapped +
                                               " fue reemplazado por otro archivo o por un enlace mientras "
                                               "se usaba.");
                EXPECT_TRUE(testing::ReadBytes(g.other) == other) << "the other file was written";
                // What was put in the work file's place stays there as it
                // was, unless it was renamed as the database (and then
                // replaced by the database kept aside).
                const bool leftInPlace = !s.afterTheCheck;
                if (!link && leftInPlace)
                    EXPECT_TRUE(testing::ReadBytes(swapped) == other) << "the file put in its place was written";
                EXPECT_EQ(links(g.dir.path()),
                          link && leftInPlace ? std::vector<std::string>{swapped} : std::vector<std::string>{});
                EXPECT_EQ(Names(g.data / "Copias"), std::vector<std::string>{});
                EXPECT_EQ(Names(g.destination), std::vector<std::string>{});
                EXPECT_EQ(fs::exists(g.database), hadDatabase);
                if (hadDatabase) EXPECT_TRUE(testing::ReadBytes(g.database) == database) << "the database changed";
                // Nothing else is left in the data folder but what was put
                // in the work file's place (and the copies' folder, empty).
                std::vector<std::string> left;
                if (hadDatabase) left.push_back("VN_DATA.MDB");
                if (leftInPlace) left.push_back(fs::relative(swapped, g.data).string());
                std::sort(left.begin(), left.end());
                EXPECT_EQ(Files(g.data), left);
            }
        }
    }
}

// A hot journal crafted from the database `path`: every page of it, as the
// engine writes the pages it is about to change. Played into the file it is
// found beside, it makes that file this database.
std::string HotJournalOf(const std::string& path) {
    const std::string db = testing::ReadBytes(path);
    const auto put = [](std::string& to, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) to[at + i] = static_cast<char>(v >> (24 - 8 * i));
    };
    std::uint32_t pageSize = (static_cast<unsigned char>(db[16]) << 8) | static_cast<unsigned char>(db[17]);
    if (pageSize == 1) pageSize = 65536;
    const std::uint32_t pages = static_cast<std::uint32_t>(db.size() / pageSize);
    const std::uint32_t nonce = 0x2545f491;
    std::string journal(512, '\0');
    const unsigned char magic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    for (int i = 0; i < 8; ++i) journal[i] = static_cast<char>(magic[i]);
    put(journal, 8, pages);      // records
    put(journal, 12, nonce);     // the checksums' start
    put(journal, 16, pages);     // the size the file goes back to
    put(journal, 20, 512);       // sector
    put(journal, 24, pageSize);
    for (std::uint32_t page = 1; page <= pages; ++page) {
        const std::string data = db.substr((page - 1) * pageSize, pageSize);
        std::uint32_t sum = nonce;
        for (int i = static_cast<int>(pageSize) - 200; i > 0; i -= 200) sum += static_cast<unsigned char>(data[i]);
        std::string record(4, '\0');
        put(record, 0, page);
        record += data;
        record += std::string(4, '\0');
        put(record, record.size() - 4, sum);
        journal += record;
    }
    return journal;
}

// Another user who can write the data folder watches the copies and the
// restore and, at each use of a work file after its making, creates a hot
// journal beside it that holds another database (ten rows): the engine
// would play it into the work file at its next open. Every run ignores it
// (the other user cannot create it there) or refuses; none says it made the
// copy or the restore with rows that are not the chosen database's.
TEST(SharedFolder, AJournalPlantedBesideAWorkFileIsNeverPlayedIntoIt) {
    if (!testing::AsRoot()) GTEST_SKIP() << "another user is needed (the tests run as root in CI)";
    struct Case {
        Road road;
        const char* what;
        std::vector<Swap> plants;  // the work file (by its tag) and the use before which the journal appears
    };
    const std::vector<Swap> copySteps = {{"copia", WorkFileStep::Mark}, {"copia", WorkFileStep::Open},
                                         {"copia", WorkFileStep::Check}, {"copia", WorkFileStep::Place}};
    const std::vector<Case> cases = {
        {Road::ExitCopy, "exit copy", copySteps},
        {Road::SecurityCopy, "security copy", copySteps},
        {Road::Restore, "restore",
         {{"restaura", WorkFileStep::Mark}, {"restaura", WorkFileStep::Open}, {"restaura", WorkFileStep::Check},
          {"restaura", WorkFileStep::Attach}, {"anterior", WorkFileStep::Attach}}},
        {Road::RestoreWithoutDatabase, "restore where there is no database",
         {{"restaura", WorkFileStep::Open}, {"restaura", WorkFileStep::Check}, {"restaura", WorkFileStep::Place}}},
        {Road::RestoreOverDamaged, "restore over a damaged database",
         {{"restaura", WorkFileStep::Open}, {"restaura", WorkFileStep::Check}, {"restaura", WorkFileStep::Place}}},
    };
    for (const Case& c : cases) {
        for (const Swap& p : c.plants) {
            SCOPED_TRACE(std::string(c.what) + ": " + p.work + " at " + StepName(p.step));
            Ground g;
            // Every user may pass to the data folder and write in it.
            ASSERT_EQ(::chmod(g.dir.path().c_str(), 0755), 0);
            ASSERT_EQ(::chmod(g.data.c_str(), 0777), 0);
            const std::string foreign = g.dir.file("ajena.MDB");
            testing::FillParametros(foreign, 10);
            {
                auto db = Database::Open(foreign, Database::OpenMode::ExistingOnly);
                db->Execute("UPDATE PARAMETROS SET ParametrosId = ParametrosId + 100");
            }
            const std::string journal = HotJournalOf(foreign);
            if (c.road == Road::RestoreWithoutDatabase) fs::remove(g.database);
            if (c.road == Road::RestoreOverDamaged) testing::ScrambleFirstPages(g.database);

            bool planted = false, tried = false;
            db_maintenance::SetWorkFileStepHook([&](WorkFileStep step, const std::string& work) {
                if (tried || step != p.step ||
                    fs::path(work).filename().string().rfind(std::string(".kodavi-") + p.work + "-", 0) != 0)
                    return;
                tried = true;
                const testing::ChildRun run = testing::AsTheUser([&](int) {
                    const int fd = ::open((work + "-journal").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
                    if (fd < 0) return 1;
                    const bool whole =
                        ::write(fd, journal.data(), journal.size()) == static_cast<ssize_t>(journal.size());
                    ::close(fd);
                    return whole ? 0 : 2;
                });
                planted = run.exitCode == 0;
            });
            const companion::Outcome outcome = RunAlong(c.road, g);
            db_maintenance::SetWorkFileStepHook(nullptr);

            ASSERT_TRUE(tried) << "the step was not reached";
            if (!planted) EXPECT_TRUE(outcome.Succeeded()) << outcome.message;
            if (!outcome.Succeeded()) continue;
            // What was made holds the chosen database's rows, and so does
            // the data kept aside.
            std::vector<std::string> made;
            std::set<int> expected{1, 2, 3};
            switch (c.road) {
                case Road::ExitCopy:
                    for (const auto& n : Names(g.data / "Copias")) made.push_back((g.data / "Copias" / n).string());
                    break;
                case Road::SecurityCopy:
                    for (const auto& n : Names(g.destination)) made.push_back((g.destination / n).string());
                    break;
                default:
                    made.push_back(g.database);
                    expected = {4, 5};
            }
            ASSERT_EQ(made.size(), 1u);
            EXPECT_EQ(testing::ParametrosIds(made[0]), expected) << "the planted journal was played into " << made[0];
            if (c.road == Road::Restore)
                for (const auto& n : Names(g.data))
                    if (n.rfind("VN_DATA_", 0) == 0)
                        EXPECT_EQ(testing::ParametrosIds((g.data / n).string()), (std::set<int>{1, 2, 3})) << n;
        }
    }
}

// Another user who can write the data folder plants there, under the name a
// killed restore gave the previous data before it was named, a database of
// its own that passes for such a copy. The next start names only this
// user's leftovers as copies: that file is neither named as a copy of the
// data nor removed.
TEST(SharedFolder, TheStartNamesOnlyItsOwnLeftoversAsCopies) {
    if (!testing::AsRoot()) GTEST_SKIP() << "another user is needed (the tests run as root in CI)";
    Ground g;
    ASSERT_EQ(::chmod(g.dir.path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(g.data.c_str(), 0777), 0);
    const std::string foreign = g.dir.file("ajena.MDB");
    testing::FillParametros(foreign, 10);
    const std::string bytes = testing::ReadBytes(foreign);
    const fs::path planted = g.data / ".kodavi-anterior-0123456789abcdef.tmp";
    const testing::ChildRun run = testing::AsTheUser([&](int) {
        const int fd = ::open(planted.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        const bool whole = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        if (fd >= 0) ::close(fd);
        return whole ? 0 : 1;
    });
    ASSERT_EQ(run.exitCode, 0) << run.output;

    EXPECT_TRUE(testing::NextStart(g.data));
    EXPECT_EQ(Names(g.data), (std::vector<std::string>{planted.filename().string(), "VN_DATA.MDB"}));
    EXPECT_TRUE(testing::ReadBytes(planted.string()) == bytes);
}

}  // namespace
}  // namespace kodavi
