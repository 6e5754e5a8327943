// The backup, restore and compaction work of the companion programs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "runtime/values/clock.h"
#include "runtime/database/database_mark.h"
#include "runtime/database/db_maintenance.h"
#include "runtime/shell/companion_outcome.h"
#include "runtime/system/unnamed_file.h"
#include "database_files.h"
#include "support/failing_disk.h"
#include "support/small_disk.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

namespace fs = std::filesystem;
using db_maintenance::MaintenanceError;

int CountParametros(const std::string& path) {
    auto db = Database::Open(path, Database::OpenMode::ExistingOnly);
    auto q = db->Select("SELECT COUNT(*) FROM PARAMETROS");
    return !q->Eof() ? static_cast<int>(q->Get(0).toInt()) : -1;
}

void AddParametros(Database& db, int id) {
    db.Execute("INSERT INTO PARAMETROS (ParametrosId) VALUES (?)", {Value(id)});
}

std::string ReadAll(const std::string& path) { return testing::ReadBytes(path); }

std::set<int> Ids(const std::string& path) { return testing::ParametrosIds(path); }

// The files of a folder, without the database itself.
std::vector<std::string> Others(const fs::path& folder, const std::string& except) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename() != except) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(DbMaintenance, CopyNamesCarryTheDateAndTime) {
    Date when = Date::fromYMDHMS(2024, 1, 31, 15, 30, 5);
    EXPECT_EQ(db_maintenance::CopyFileName("/datos/VN_DATA.MDB", when),
              "VN_DATA_20240131_153005.MDB");
    EXPECT_EQ(db_maintenance::CopiesFolder("/datos/VN_DATA.MDB"), "/datos/Copias");
}

TEST(DbMaintenance, ACopyIsConsistentWhileAnotherConnectionIsWriting) {
    testing::FreshDatabase fresh;
    AddParametros(fresh.db(), 1);
    AddParametros(fresh.db(), 2);
    // A second connection is in the middle of a write.
    auto other = Database::Open(fresh.path(), Database::OpenMode::ExistingOnly);
    other->BeginTrans();
    AddParametros(*other, 3);

    FixedClock clock(Date::fromYMDHMS(2024, 5, 6, 7, 8, 9));
    const std::string folder = fresh.dir().file("Copias");
    std::string copy = db_maintenance::CopyDatabaseTo(fresh.path(), folder);
    std::string second = db_maintenance::CopyDatabaseTo(fresh.path(), folder);
    other->Rollback();

    EXPECT_EQ(fs::path(copy).filename(), "VN_DATA_20240506_070809.MDB");
    EXPECT_NE(copy, second);  // never overwritten
    EXPECT_EQ(CountParametros(copy), 2);  // what was committed
    EXPECT_EQ(db_maintenance::IntegrityCheck(copy), "ok");
    EXPECT_EQ(Others(folder, "").size(), 2u);  // no temporary file left
}

TEST(DbMaintenance, CopiesAreWrittenThroughPrivateFilesThatFollowNoLink) {
    testing::FreshDatabase fresh;
    AddParametros(fresh.db(), 1);
    testing::TempDir other;
    const std::string victim = other.file("victima.txt");
    std::ofstream(victim) << "no tocar";
    // Links planted under the names temporary files used to have.
    FixedClock clock(Date::fromYMDHMS(2024, 5, 6, 7, 8, 9));
    const fs::path folder = fresh.dir().file("Copias");
    fs::create_directories(folder);
    fs::create_symlink(victim, folder / ".VN_DATA_20240506_070809.MDB.copia.tmp");
    fs::create_symlink(victim, fresh.dir().path() / ".VN_DATA.MDB.restaura.tmp");

    std::string copy = db_maintenance::CopyDatabaseTo(fresh.path(), folder.string());
    EXPECT_EQ(fs::status(copy).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    db_maintenance::RestoreDatabase(copy, fresh.path());
    EXPECT_EQ(ReadAll(victim), "no tocar");
    EXPECT_EQ(CountParametros(copy), 1);
}

// A data folder reached through a link (a folder of another disk linked
// into the home folder, or a linked folder above it): the copy on leaving,
// the security copy and the restore work there as anywhere; a work file that
// is itself a link is still never written through.
TEST(DbMaintenance, TheCopiesAndTheRestoreWorkInADataFolderReachedThroughALink) {
    struct Layout {
        const char* what;
        const char* link;  // made in the temporary folder, leading to "disco"
        const char* data;  // the data folder, under the temporary folder
    };
    const Layout layouts[] = {
        {"the data folder is a link", "datos", "datos"},
        {"a folder above it is a link", "casa", "casa/kodavi"},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.what);
        testing::TempDir dir;
        const fs::path disk = dir.path() / "disco";
        fs::create_directories(disk / "kodavi");
        fs::create_directory_symlink(disk, dir.path() / l.link);
        const fs::path data = dir.path() / l.data;
        const std::string database = (data / "VN_DATA.MDB").string();
        testing::FillParametros(database, 3);
        const fs::path destination = dir.path() / "destino";
        fs::create_directory(destination);  // chosen: it is there

        const auto exitCopy = companion::BackupCopy(database);
        EXPECT_TRUE(exitCopy.Succeeded()) << exitCopy.message;
        EXPECT_EQ(Others(data / "Copias", "").size(), 1u);
        const auto security = companion::SecurityCopy(destination.string(), database);
        ASSERT_TRUE(security.Succeeded()) << security.message;
        const auto copies = Others(destination, "");
        ASSERT_EQ(copies.size(), 1u);
        {
            auto db = Database::Open(database, Database::OpenMode::ExistingOnly);
            AddParametros(*db, 10);
        }
        const auto restore = companion::Restore((destination / copies[0]).string(), database);
        EXPECT_TRUE(restore.Succeeded()) << restore.message;
        EXPECT_EQ(Ids(database), (std::set<int>{1, 2, 3}));
        for (const auto& name : Others(data, "VN_DATA.MDB"))
            EXPECT_NE(name.rfind(".kodavi-", 0), 0u) << "work file left: " << name;

        // Once made, the work file is replaced by a link to another file.
        const std::string victim = dir.file("victima.MDB");
        testing::FillParametros(victim, 1);
        const std::string bytes = ReadAll(victim);
        db_maintenance::SetWorkFileHook([&](const std::string& work) {
            fs::remove(work);
            fs::create_symlink(victim, work);
        });
        EXPECT_FALSE(companion::BackupCopy(database).Succeeded());
        EXPECT_FALSE(companion::Restore((destination / copies[0]).string(), database).Succeeded());
        db_maintenance::SetWorkFileHook(nullptr);
        EXPECT_TRUE(ReadAll(victim) == bytes) << "written through the link";
        EXPECT_EQ(Others(data / "Copias", "").size(), 1u);
        EXPECT_EQ(Ids(database), (std::set<int>{1, 2, 3}));
    }
}

// A copy into a folder of another file system has a hidden passing name
// until it is whole; the next copy into that folder removes those a killed
// copy left, and nothing else.
TEST(DbMaintenance, ACopyRemovesThePassingCopiesKilledCopiesLeftInItsFolder) {
    testing::FreshDatabase fresh;
    AddParametros(fresh.db(), 1);
    testing::TempDir dest;
    const std::string target =
        dest.file(db_maintenance::CopyFileName(fresh.path(), Date::fromYMDHMS(2024, 5, 6, 7, 8, 9)));
    unnamed_file_testing::UsePassingNames(true);
    // A copy killed while it was written: its passing file stays, unlocked.
    const pid_t killed = ::fork();
    if (killed == 0) {
        unnamed_file::PendingFile file;
        ::_exit(file.Open(target, 0600) && ::write(file.fd(), "copia", 5) == 5 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(killed, &status, 0), killed);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // A copy still being written holds its own.
    unnamed_file::PendingFile running;
    ASSERT_TRUE(running.Open(target, 0600));
    unnamed_file_testing::UsePassingNames(false);
    const std::vector<std::string> passing = Others(dest.path(), "");
    ASSERT_EQ(passing.size(), 2u);

    // Names of other patterns, and a link of the pattern.
    const std::vector<std::string> others{
        ".20240506_1.xml.aB3xY9",             // an export's
        ".OTRO_20240506_070809.MDB.aB3xY9",   // another database's
        ".VN_DATA_20240506_070809.MDB.tmp",   // not a passing suffix
        "VN_DATA_20240101_000000.MDB",        // a copy
    };
    for (const auto& name : others) std::ofstream(dest.file(name)) << "otro";
    testing::TempDir elsewhere;
    std::ofstream(elsewhere.file("victima")) << "no tocar";
    fs::create_symlink(elsewhere.file("victima"), dest.file(".VN_DATA_20240506_070810.MDB.Qw12Er"));

    FixedClock clock(Date::fromYMDHMS(2024, 5, 7, 8, 9, 10));
    const std::string copy = db_maintenance::CopyDatabaseTo(fresh.path(), dest.path().string());
    // Of the two passing files, only the one being written is left.
    std::vector<std::string> passingLeft;
    for (const auto& name : passing)
        if (fs::exists(dest.file(name))) passingLeft.push_back(name);
    ASSERT_EQ(passingLeft.size(), 1u);
    EXPECT_FALSE(unnamed_file::Abandoned(dest.file(passingLeft[0])));
    std::vector<std::string> expected = others;
    expected.push_back(".VN_DATA_20240506_070810.MDB.Qw12Er");
    expected.push_back(fs::path(copy).filename().string());
    expected.push_back(passingLeft[0]);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Others(dest.path(), ""), expected);
    EXPECT_EQ(ReadAll(elsewhere.file("victima")), "no tocar");
    running.Discard();
}

// Another program holding the database: the copies say which file.
TEST(DbMaintenance, TheCopiesNameADatabaseAnotherProgramHolds) {
    testing::FreshDatabase fresh;
    AddParametros(fresh.db(), 1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(fresh.path().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; DELETE FROM PARAMETROS;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    const std::string destination = fresh.dir().file("destino");
    // Each waits for the lock before it gives up: both wait together.
    auto security = std::async(std::launch::async,
                               [&] { return companion::SecurityCopy(destination, fresh.path()); });
    auto exitCopy = std::async(std::launch::async, [&] { return companion::BackupCopy(fresh.path()); });
    const std::vector<companion::Outcome> outcomes{security.get(), exitCopy.get()};
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    const std::string says =
        "No se pudo copiar " + fresh.path() + ": la base de datos está en uso por otro programa.";
    for (const auto& outcome : outcomes) {
        EXPECT_FALSE(outcome.Succeeded());
        EXPECT_NE(outcome.message.find("\n" + says), std::string::npos) << outcome.message;
    }
    EXPECT_FALSE(fs::exists(destination));
    EXPECT_FALSE(fs::exists(db_maintenance::CopiesFolder(fresh.path())));
}

TEST(DbMaintenance, ACopyOfAMissingOrForeignFileIsRefused) {
    testing::TempDir dir;
    EXPECT_THROW(db_maintenance::CopyDatabaseTo(dir.file("VN_DATA.MDB"), dir.file("Copias")),
                 MaintenanceError);
    std::ofstream(dir.file("texto.MDB")) << "esto no es una base de datos";
    EXPECT_THROW(db_maintenance::CopyDatabaseTo(dir.file("texto.MDB"), dir.file("Copias")),
                 MaintenanceError);
    EXPECT_FALSE(fs::exists(dir.file("Copias")));
}

// Flips the row id of the first entry of an index whose root is a leaf page
// (a small table): every page stays well formed, so the quick check passes,
// while the full check finds a row missing from the index.
void FlipIndexEntry(const std::string& path, const char* index) {
    int pageSize = 0, root = 0;
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT rootpage, (SELECT page_size FROM pragma_page_size) "
                               "FROM sqlite_master WHERE name = ?", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, index, -1, SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_ROW) {
            root = sqlite3_column_int(st, 0);
            pageSize = sqlite3_column_int(st, 1);
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    ASSERT_GT(root, 1);
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    std::string page(static_cast<size_t>(pageSize), '\0');
    const std::streamoff at = static_cast<std::streamoff>(root - 1) * pageSize;
    f.seekg(at);
    f.read(page.data(), pageSize);
    ASSERT_EQ(page[0], 10) << "the index's root is no leaf";
    const int cell = (static_cast<unsigned char>(page[8]) << 8) | static_cast<unsigned char>(page[9]);
    const int payload = static_cast<unsigned char>(page[static_cast<size_t>(cell)]);
    ASSERT_LT(payload, 128);
    page[static_cast<size_t>(cell + payload)] ^= 0x01;  // the last byte: the row id
    f.seekp(at);
    f.write(page.data(), pageSize);
}

// An index that lost a row passes the quick check and fails the full one,
// which the restore runs: such a copy is neither made nor named, so the copy
// the start names is one the restore takes.
TEST(DbMaintenance, ACopyMissingAnIndexRowIsNeitherMadeNorNamed) {
    testing::TempDir dir;
    const std::string live = dir.file("VN_DATA.MDB");
    {
        auto db = Database::Open(live, Database::OpenMode::CreateIfMissing);
        database_mark::MarkIfNeeded(db->handle());
        Transaction tx(*db);
        for (int i = 0; i < 200; ++i)
            db->Execute("INSERT INTO COTIZACIONES (MonedaId, CotizacionesFecha, CotizacionesImporte) "
                        "VALUES (?, ?, ?)",
                        {Value(i % 3), Value(45000 + i), Value(1000 + i)});
        tx.Commit();
    }
    const std::string copies = db_maintenance::CopiesFolder(live);
    const std::string good = db_maintenance::CopyDatabaseTo(live, copies);
    fs::last_write_time(good, fs::file_time_type::clock::now() - std::chrono::hours(1));
    FlipIndexEntry(live, "ICOTIZACIONES1");
    ASSERT_EQ(db_maintenance::CheckHealth(live).state, db_maintenance::Health::State::Sound);
    ASSERT_NE(db_maintenance::IntegrityCheck(live), "ok");

    const companion::Outcome backup = companion::BackupCopy(live);
    EXPECT_EQ(backup.kind, companion::OutcomeKind::BackupFailed) << backup.message;
    EXPECT_NE(backup.message.find("ICOTIZACIONES1"), std::string::npos) << backup.message;
    EXPECT_EQ(Others(copies, ""), std::vector<std::string>{fs::path(good).filename().string()});

    // Such a copy in "Copias", newer than the sound one, is passed over.
    fs::copy_file(live, copies + "/VN_DATA_20991231_000000.MDB");
    EXPECT_EQ(db_maintenance::NewestSoundCopy(live), good);
    const companion::Outcome restore = companion::Restore(good, live);
    EXPECT_EQ(restore.kind, companion::OutcomeKind::RestoreDone) << restore.message;
    EXPECT_EQ(db_maintenance::IntegrityCheck(live), "ok");
}

// A file that cannot be read as a database of the program (its first pages
// damaged): the backups and the compaction say so in the start's words and
// leave it as it is; an empty file is not compacted into a new database.
TEST(DbMaintenance, TheCompanionsLeaveAFileTheyCannotReadAsItIs) {
    testing::FreshDatabase fresh;
    AddParametros(fresh.db(), 1);
    const std::string live = fresh.path();
    testing::ScrambleFirstPages(live);
    const std::string bytes = ReadAll(live);
    testing::TempDir chosen;
    const std::string says = db_maintenance::NotReadableAsOurs(live);
    for (const companion::Outcome& outcome :
         {companion::BackupCopy(live), companion::SecurityCopy(chosen.path().string(), live),
          companion::Compact(live)}) {
        EXPECT_FALSE(outcome.Succeeded());
        EXPECT_NE(outcome.message.find(says), std::string::npos) << outcome.message;
    }
    EXPECT_TRUE(ReadAll(live) == bytes);
    EXPECT_TRUE(fs::is_empty(chosen.path()));
    EXPECT_FALSE(fs::exists(fresh.dir().file("Copias")));

    fs::resize_file(live, 0);
    const companion::Outcome compact = companion::Compact(live);
    EXPECT_EQ(compact.kind, companion::OutcomeKind::CompactFailed);
    EXPECT_NE(compact.message.find("vacía"), std::string::npos) << compact.message;
    EXPECT_EQ(fs::file_size(live), 0u);
}

// An empty file and a database that never got a table: the copies and the
// compaction say the same of it (it is empty), and make nothing, not even
// the folder of the copies.
TEST(DbMaintenance, TheCopiesAndTheCompactionSayAnEmptyDatabaseIsEmptyAndMakeNothing) {
    const std::pair<const char*, void (*)(const std::string&)> cases[] = {
        {"empty file", [](const std::string& path) { std::ofstream(path).close(); }},
        {"database without tables",
         [](const std::string& path) {
             sqlite3* db = nullptr;
             sqlite3_open(path.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE x (a); DROP TABLE x", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        testing::TempDir dir;
        const std::string live = dir.file("VN_DATA.MDB");
        make(live);
        const std::string bytes = ReadAll(live);
        const std::string says = db_maintenance::EmptyDatabase(live);
        for (const companion::Outcome& outcome :
             {companion::BackupCopy(live), companion::SecurityCopy(dir.file("elegida"), live),
              companion::Compact(live)}) {
            EXPECT_FALSE(outcome.Succeeded());
            EXPECT_NE(outcome.message.find("\n" + says), std::string::npos) << outcome.message;
        }
        EXPECT_TRUE(ReadAll(live) == bytes);
        EXPECT_EQ(Others(dir.path(), ""), std::vector<std::string>{"VN_DATA.MDB"});
    }
}

// A disk that takes no more pages for the files whose paths hold `part`:
// every connection opened to one of them gets the engine's page limit at the
// size the file has then (pages freed inside it stay usable).
class FullDisk {
public:
    explicit FullDisk(std::string part) {
        Part() = std::move(part);
        sqlite3_auto_extension(Entry());
    }
    ~FullDisk() {
        sqlite3_cancel_auto_extension(Entry());
        Part().clear();
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    static std::string& Part() {
        static std::string part;
        return part;
    }
    static int Limit(sqlite3* db, char**, const sqlite3_api_routines*) {
        const char* file = sqlite3_db_filename(db, "main");
        if (file && std::string(file).find(Part()) != std::string::npos)
            sqlite3_exec(db, "PRAGMA max_page_count = 1", nullptr, nullptr, nullptr);
        return SQLITE_OK;
    }
    static void (*Entry())() { return reinterpret_cast<void (*)()>(&Limit); }
};

// A restore or a copy that meets a full disk says so in Spanish, whole, and
// leaves the database and the destination as they were.
TEST(DbMaintenance, AFullDiskIsSaidInSpanishByTheRestoreAndTheCopies) {
    testing::FreshDatabase fresh;
    AddParametros(fresh.db(), 1);
    const std::string live = fresh.path();
    testing::TempDir dir;
    const std::string copy = dir.file("copia.MDB");
    {
        // Far more than the database holds.
        auto db = Database::Open(copy);
        database_mark::MarkIfNeeded(db->handle());
        Transaction tx(*db);
        for (int i = 1; i <= 3000; ++i)
            db->Execute("INSERT INTO PARAMETROS (ParametrosId, ParametrosVersion) VALUES (?, ?)",
                        {Value(i), Value(std::string(8, 'B'))});
        tx.Commit();
    }
    {
        FullDisk disk("/VN_DATA.MDB");
        const companion::Outcome restore = companion::Restore(copy, live);
        EXPECT_EQ(restore.kind, companion::OutcomeKind::RestoreRefused);
        EXPECT_EQ(restore.message,
                  "No se restauró la copia: la base de datos quedó como estaba.\n"
                  "No se pudo restaurar la copia: no hay espacio suficiente en el disco.");
    }
    EXPECT_EQ(Ids(live), std::set<int>{1});
    EXPECT_TRUE(Others(fresh.dir().path(), "VN_DATA.MDB").empty());

    testing::TempDir chosen;
    {
        FullDisk disk("/.kodavi-copia-");
        const std::string cannot = "No se pudo copiar " + live + ": no hay espacio suficiente en el disco.";
        const companion::Outcome backup = companion::BackupCopy(live);
        EXPECT_EQ(backup.kind, companion::OutcomeKind::BackupFailed);
        EXPECT_EQ(backup.message, "No se pudo realizar la copia de respaldo al salir.\n" + cannot);
        const companion::Outcome security = companion::SecurityCopy(chosen.path().string(), live);
        EXPECT_EQ(security.kind, companion::OutcomeKind::CopyFailed);
        EXPECT_EQ(security.message, "No se pudo realizar la copia de seguridad.\n" + cannot);
    }
    EXPECT_TRUE(fs::is_empty(chosen.path()));
    const std::string copies = fresh.dir().file("Copias");
    EXPECT_TRUE(!fs::exists(copies) || fs::is_empty(copies));
    for (const auto& name : Others(fresh.dir().path(), "VN_DATA.MDB"))
        EXPECT_EQ(name, "Copias");
    // Without the full disk, the same copy is made.
    EXPECT_EQ(companion::SecurityCopy(chosen.path().string(), live).kind,
              companion::OutcomeKind::CopyWritten);
}

// A copy of `rows` rows of 400 bytes each, so that the restore's pages
// can outgrow the engine's page cache and reach the file before the commit.
std::string LargeCopy(const testing::TempDir& dir, int rows) {
    const std::string copy = dir.file("copia.MDB");
    auto db = Database::Open(copy);
    database_mark::MarkIfNeeded(db->handle());
    const std::string sql =
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        std::to_string(rows) +
        ") INSERT INTO PARAMETROS (ParametrosId, ParametrosParmCheck, ParametrosImagenes) "
        "SELECT i, printf('%.254c', 'B'), printf('%.140c', 'C') FROM n";
    EXPECT_EQ(sqlite3_exec(db->handle(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    return copy;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A restore that meets a full disk while it writes the copy's rows (the
// disk refuses a page the engine spills before the commit, which leaves
// the engine unable to undo the transaction itself: the file grown, its
// journal hot beside it) says that the database is as it was only once it
// is: byte for byte, with no journal beside it. And says it once.
TEST(DbMaintenance, ARestoreThatFillsTheDiskLeavesTheDatabaseAsItWasBeforeSayingSo) {
    testing::TempDir elsewhere;
    const std::string copy = LargeCopy(elsewhere, 20000);
    testing::SmallDisk disk(48u << 20);
    const std::string live = disk.file("VN_DATA.MDB");
    testing::FillParametros(live, 50);
    const std::string before = ReadAll(live);
    // Room for the copy read in and the current data kept aside, not for
    // the copy's rows in the database.
    disk.LeaveFree(fs::file_size(copy) + 3 * before.size() + (1u << 20));

    const companion::Outcome restore = companion::Restore(copy, live);
    EXPECT_EQ(restore.kind, companion::OutcomeKind::RestoreRefused);
    EXPECT_EQ(restore.message,
              "No se restauró la copia: la base de datos quedó como estaba.\n"
              "No se pudo restaurar la copia: no hay espacio suficiente en el disco.");
    EXPECT_EQ(Count(restore.message, "quedó como estaba"), 1u);
    EXPECT_TRUE(ReadAll(live) == before) << fs::file_size(live) << " bytes, " << before.size() << " antes";
    EXPECT_EQ(Others(disk.path(), "VN_DATA.MDB"), std::vector<std::string>{testing::SmallDisk::kFiller});
}

// When the database cannot be opened again after the failed write (the
// disk went away), the restore does not say it is as it was: it says that
// the next start finishes putting it back, which the next open does.
TEST(DbMaintenance, ARestoreThatCannotSeeTheDatabaseBackSaysTheNextStartFinishesIt) {
    testing::TempDir elsewhere;
    const std::string copy = LargeCopy(elsewhere, 200);
    testing::FreshDatabase fresh;
    AddParametros(fresh.db(), 1);
    const std::string live = fresh.path();
    const std::string before = ReadAll(live);
    {
        testing::FailingDisk disk("/VN_DATA.MDB");
        db_maintenance::SetRestoreHook([&](db_maintenance::RestoreStep step) {
            if (step != db_maintenance::RestoreStep::AfterCopyAside) return;
            disk.FailWrites(-1);
            disk.RefuseOpens(true);
        });
        const companion::Outcome restore = companion::Restore(copy, live);
        db_maintenance::SetRestoreHook(nullptr);
        EXPECT_GT(disk.FailedWrites(), 0);
        EXPECT_EQ(restore.kind, companion::OutcomeKind::RestoreRefused);
        EXPECT_EQ(restore.message,
                  std::string("No se restauró la copia.\n"
                              "No se pudo restaurar la copia: error de lectura o escritura en el "
                              "disco. ") +
                      db_maintenance::kNotYetBack);
        EXPECT_EQ(Count(restore.message, "quedó como estaba"), 0u);
        EXPECT_TRUE(fs::exists(live + "-journal"));
    }
    // The next open rolls the journal back.
    EXPECT_TRUE(db_maintenance::BackAsItWas(live));
    EXPECT_TRUE(ReadAll(live) == before);
    EXPECT_EQ(Ids(live), std::set<int>{1});
}

TEST(DbMaintenance, RestoreRefusesAFileThatIsNotACopyOfOurDatabase) {
    testing::FreshDatabase fresh;
    AddParametros(fresh.db(), 1);
    const std::string before = ReadAll(fresh.path());

    testing::TempDir dir;
    std::ofstream(dir.file("texto.MDB")) << "esto no es una base de datos";
    {
        sqlite3* other = nullptr;
        sqlite3_open(dir.file("otra.MDB").c_str(), &other);
        sqlite3_exec(other, "CREATE TABLE X (a)", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }
    std::ofstream(dir.file("vacio.MDB")).close();

    for (const char* name : {"texto.MDB", "otra.MDB", "vacio.MDB", "falta.MDB"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(db_maintenance::RestoreDatabase(dir.file(name), fresh.path()),
                     MaintenanceError);
        EXPECT_TRUE(ReadAll(fresh.path()) == before) << "the database changed";
        EXPECT_TRUE(Others(fresh.dir().path(), "VN_DATA.MDB").empty());
    }
    EXPECT_THROW(db_maintenance::RestoreDatabase(fresh.path(), fresh.path()), MaintenanceError);
}

TEST(DbMaintenance, RestorePutsTheCopyInPlaceAndKeepsTheCurrentContentsAside) {
    testing::FreshDatabase fresh;
    AddParametros(fresh.db(), 1);
    FixedClock clock(Date::fromYMDHMS(2024, 2, 3, 4, 5, 6));
    std::string copy = db_maintenance::CopyDatabaseTo(fresh.path(), fresh.dir().file("Copias"));
    AddParametros(fresh.db(), 2);
    AddParametros(fresh.db(), 3);

    std::string aside = db_maintenance::RestoreDatabase(copy, fresh.path());
    EXPECT_EQ(fs::path(aside).parent_path(), fresh.dir().path());
    EXPECT_EQ(fs::path(aside).filename(), "VN_DATA_20240203_040506.MDB");
    EXPECT_EQ(CountParametros(fresh.path()), 1);
    EXPECT_EQ(CountParametros(aside), 3);
    // The connection that stayed open sees the restored contents.
    auto q = fresh->Select("SELECT COUNT(*) FROM PARAMETROS");
    ASSERT_FALSE(q->Eof());
    EXPECT_EQ(q->Get(0).toInt(), 1);
}

TEST(DbMaintenance, NoCommittedWriteIsLostWhileARestoreRuns) {
    // Another program commits just before the restore locks the database,
    // right after the current contents have been copied aside (it has to
    // wait), and after the restore. Each committed row must be in the copy
    // kept aside or in the restored database.
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        testing::FreshDatabase fresh;
        AddParametros(fresh.db(), 1);
        std::string copy = db_maintenance::CopyDatabaseTo(fresh.path(), fresh.dir().file("Copias"));
        AddParametros(fresh.db(), 2);

        std::mutex m;
        std::set<int> committed{1, 2};
        std::vector<std::thread> writers;
        auto write = [&](int id) {
            auto writer = Database::Open(fresh.path(), Database::OpenMode::ExistingOnly);
            writer->SetBusyTimeout(std::chrono::seconds(20));
            try {
                AddParametros(*writer, id);
                std::lock_guard<std::mutex> lock(m);
                committed.insert(id);
            } catch (const DaoError&) {
                // Not committed: it counts for nothing.
            }
        };
        db_maintenance::SetRestoreHook([&](db_maintenance::RestoreStep step) {
            switch (step) {
                case db_maintenance::RestoreStep::BeforeLock: write(10 + run); break;
                case db_maintenance::RestoreStep::AfterCopyAside:
                    // It waits for the restore's lock and commits after it.
                    writers.emplace_back(write, 20 + run);
                    std::this_thread::sleep_for(std::chrono::milliseconds(50 * run));
                    break;
                case db_maintenance::RestoreStep::AfterRestore: write(30 + run); break;
                default: break;
            }
        });
        std::string aside = db_maintenance::RestoreDatabase(copy, fresh.path());
        for (auto& w : writers) w.join();
        db_maintenance::SetRestoreHook(nullptr);

        const std::set<int> kept = Ids(aside), now = Ids(fresh.path());
        for (int id : committed)
            EXPECT_TRUE(kept.count(id) || now.count(id)) << "committed row " << id << " was lost";
        EXPECT_EQ(kept, (std::set<int>{1, 2, 10 + run}));
        EXPECT_EQ(now, (std::set<int>{1, 20 + run, 30 + run}));
        EXPECT_EQ(committed.size(), 5u);
    }
}

TEST(DbMaintenance, RestoreTakesOnlyMarkedCopiesOrCopiesOfTheWholeSchema) {
    testing::FreshDatabase fresh;
    AddParametros(fresh.db(), 1);
    testing::TempDir dir;
    // Another program's database with our two table names.
    {
        sqlite3* other = nullptr;
        sqlite3_open(dir.file("ajena.MDB").c_str(), &other);
        sqlite3_exec(other,
                     "CREATE TABLE PARAMETROS (ParametrosId INTEGER); "
                     "CREATE TABLE DECJURESCRIBANOSSELLOS (x); INSERT INTO PARAMETROS VALUES (9);",
                     nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }
    const std::string before = ReadAll(fresh.path());
    try {
        db_maintenance::RestoreDatabase(dir.file("ajena.MDB"), fresh.path());
        ADD_FAILURE() << "a foreign file was restored";
    } catch (const MaintenanceError& e) {
        EXPECT_NE(std::string(e.what()).find(dir.file("ajena.MDB")), std::string::npos) << e.what();
    }
    EXPECT_TRUE(ReadAll(fresh.path()) == before) << "the database changed";
    EXPECT_TRUE(Others(fresh.dir().path(), "VN_DATA.MDB").empty());

    // A copy made before files were marked (every table and column): taken,
    // and the restored database carries the mark.
    const std::string old = dir.file("antigua.MDB");
    {
        auto db = Database::Open(old);
        AddParametros(*db, 5);
    }
    db_maintenance::RestoreDatabase(old, fresh.path());
    EXPECT_EQ(Ids(fresh.path()), std::set<int>{5});
    auto q = fresh->Select("PRAGMA application_id");
    EXPECT_EQ(q->Get(0).toInt(), database_mark::kApplicationId);
}

// A database with enough rows for several pages, one of which is then
// overwritten with garbage.
std::string DamagedDatabase(const testing::TempDir& dir) {
    const std::string path = dir.file("VN_DATA.MDB");
    {
        auto db = Database::Open(path);
        Transaction tx(*db);
        for (int i = 1; i <= 400; ++i) AddParametros(*db, i);
        tx.Commit();
    }
    const auto size = fs::file_size(path);
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(size - 4096 * 2 + 100));
    std::string garbage(2000, '\x5a');
    f.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    return path;
}

TEST(DbMaintenance, CompactionChecksTheDatabaseBeforeAndAfter) {
    testing::FreshDatabase fresh;
    {
        Transaction tx(fresh.db());
        for (int i = 1; i <= 300; ++i) AddParametros(fresh.db(), i);
        tx.Commit();
    }
    fresh->Execute("DELETE FROM PARAMETROS WHERE ParametrosId > 10");
    const auto before = fs::file_size(fresh.path());
    db_maintenance::CompactDatabase(fresh.path());
    EXPECT_LT(fs::file_size(fresh.path()), before);
    EXPECT_EQ(CountParametros(fresh.path()), 10);

    testing::TempDir dir;
    const std::string damaged = DamagedDatabase(dir);
    const std::string bytes = ReadAll(damaged);
    ASSERT_NE(db_maintenance::IntegrityCheck(damaged), "ok");
    try {
        db_maintenance::CompactDatabase(damaged);
        ADD_FAILURE() << "a damaged database was compacted";
    } catch (const MaintenanceError& e) {
        EXPECT_NE(std::string(e.what()).find("no se compactó"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(ReadAll(damaged) == bytes) << "the damaged file changed";
}

// The programs themselves, when they have been built beside the tests.
TEST(DbMaintenance, TheCompanionProgramsReportThroughTheirExitCode) {
    const std::string bin = KODAVI_BINARY_DIR;
    if (!fs::exists(bin + "/kodavi_copiaseg") || !fs::exists(bin + "/kodavi_restaura"))
        GTEST_SKIP() << "companion programs not built";
    testing::FreshDatabase fresh;
    AddParametros(fresh.db(), 1);
    testing::TempDir dest;
    // Off-screen: the programs then only write their outcome, no window waits.
    const std::string offscreen = "QT_QPA_PLATFORM=offscreen ";
    std::string cmd = offscreen + "'" + bin + "/kodavi_copiaseg' '" + dest.path().string() +
                      "' '" + fresh.path() + "' >/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    ASSERT_EQ(Others(dest.path(), "").size(), 1u);

    std::ofstream(dest.file("texto.MDB")) << "nada";
    cmd = offscreen + "'" + bin + "/kodavi_restaura' '" + dest.file("texto.MDB") + "' '" +
          fresh.path() + "' 2>/dev/null";
    EXPECT_NE(std::system(cmd.c_str()), 0);
    EXPECT_EQ(CountParametros(fresh.path()), 1);
}

TEST(DbMaintenance, TheRestoreCompanionWaitsForTheProgramToEnd) {
    const std::string restaura = std::string(KODAVI_BINARY_DIR) + "/kodavi_restaura";
    if (!fs::exists(restaura)) GTEST_SKIP() << "companion programs not built";
    testing::FreshDatabase fresh;
    AddParametros(fresh.db(), 1);
    std::string copy = db_maintenance::CopyDatabaseTo(fresh.path(), fresh.dir().file("Copias"));
    AddParametros(fresh.db(), 2);

    // The program still runs: it holds the one-copy lock of the data folder.
    const std::string lock = fresh.dir().file("kodavi.lock");
    int program = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(program, 0);
    ASSERT_EQ(::flock(program, LOCK_EX | LOCK_NB), 0);
    pid_t child = ::fork();
    if (child == 0) {
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);  // its outcome window would wait
        ::execl(restaura.c_str(), restaura.c_str(), copy.c_str(), fresh.path().c_str(), nullptr);
        ::_exit(127);
    }
    // The backup on leaving writes its work file beside the database: it
    // waits for the program too.
    const std::string copia = std::string(KODAVI_BINARY_DIR) + "/kodavi_copia";
    pid_t backup = -1;
    if (fs::exists(copia)) {
        backup = ::fork();
        if (backup == 0) {
            int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            ::execl(copia.c_str(), copia.c_str(), fresh.path().c_str(), nullptr);
            ::_exit(127);
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, WNOHANG), 0) << "the restore did not wait";
    if (backup > 0) {
        EXPECT_EQ(::waitpid(backup, &status, WNOHANG), 0) << "the backup did not wait";
    }
    EXPECT_EQ(CountParametros(fresh.path()), 2);
    const size_t copies = Others(fresh.dir().file("Copias"), "").size();

    ::close(program);  // the program ends
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(CountParametros(fresh.path()), 1);
    if (backup > 0) {
        ASSERT_EQ(::waitpid(backup, &status, 0), backup);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(Others(fresh.dir().file("Copias"), "").size(), copies + 1);
    }
}

}  // namespace
}  // namespace kodavi
