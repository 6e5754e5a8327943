// The backup, restore and compaction work of the companion programs.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "runtime/clock.h"
#include "runtime/db_maintenance.h"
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

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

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

TEST(DbMaintenance, ACopyOfAMissingOrForeignFileIsRefused) {
    testing::TempDir dir;
    EXPECT_THROW(db_maintenance::CopyDatabaseTo(dir.file("VN_DATA.MDB"), dir.file("Copias")),
                 MaintenanceError);
    std::ofstream(dir.file("texto.MDB")) << "esto no es una base de datos";
    EXPECT_THROW(db_maintenance::CopyDatabaseTo(dir.file("texto.MDB"), dir.file("Copias")),
                 MaintenanceError);
    EXPECT_TRUE(!fs::exists(dir.file("Copias")) || fs::is_empty(dir.file("Copias")));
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
    std::string cmd = "QT_QPA_PLATFORM=offscreen '" + bin + "/kodavi_copiaseg' '" + dest.path().string() + "' '" +
                      fresh.path() + "' >/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    ASSERT_EQ(Others(dest.path(), "").size(), 1u);

    std::ofstream(dest.file("texto.MDB")) << "nada";
    cmd = "QT_QPA_PLATFORM=offscreen '" + bin + "/kodavi_restaura' '" + dest.file("texto.MDB") + "' '" + fresh.path() +
          "' 2>/dev/null";
    EXPECT_NE(std::system(cmd.c_str()), 0);
    EXPECT_EQ(CountParametros(fresh.path()), 1);
}

}  // namespace
}  // namespace kodavi
