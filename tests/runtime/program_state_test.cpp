// Opening the program's database at start-up.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <vector>
#include <sstream>

#include "runtime/database/database_mark.h"
#include "runtime/system/msgbox.h"
#include "runtime/database/schema.h"
#include "runtime/database/program_state.h"
#include "support/test_db.h"
#include "runtime/database/schema_version.h"

using namespace kodavi;

namespace {

using kodavi::testing::ReadFile;

// Collects every text shown through the message handler for as long as it lives, and fails the
// test if a message is not a critical one titled "Kodavi"; each message is answered Ok.
struct Recorded {
    std::vector<std::string> texts;
    MessageHandler previous;
    Recorded() {
        // The handler that was in place is kept so that the destructor can put it back; the lambda
        // captures this, so restoring it there keeps it from outliving the object.
        previous = SetMessageHandler([this](const std::string& t, MsgButtons, MsgIcon icon,
                                            const std::string& title) {
            texts.push_back(t);
            EXPECT_EQ(icon, MsgIcon::Critical);
            EXPECT_EQ(title, "Kodavi");
            return MsgAnswer::Ok;
        });
    }
    ~Recorded() { SetMessageHandler(previous); }
};

}  // namespace

TEST(ProgramDatabase, MissingFileIsCreatedWithTheSchema) {
    kodavi::testing::TempDir prog, data;
    std::ofstream(prog.file("kodavi.INI")) << "[VNFiles]\r\nDataPath=" << data.path().string() << "\r\n";
    LoadProgramSettings(prog.file("kodavi.INI"), prog.path().string());
    Recorded msgs;
    // No file exists yet, so the open creates one with the schema and shows no message.
    ASSERT_TRUE(OpenProgramDatabase());
    EXPECT_TRUE(msgs.texts.empty());
    ASSERT_TRUE(Program().database);
    EXPECT_EQ(Program().database->path(), data.file("VN_DATA.MDB"));
    EXPECT_TRUE(Program().database->HasTable("PARAMETROS"));
    // ProgramDatabase() hands back the same object that Program().database holds, not another
    // connection.
    EXPECT_EQ(&ProgramDatabase(), Program().database.get());
    // A new database starts with the local currency 1 and the two whose
    // rates the authority publishes.
    auto currencies = [] {
        std::vector<std::string> names;
        auto q = ProgramDatabase().Select(
            "SELECT MonedaId, MonedaDescripcion FROM MONEDASELLOS ORDER BY MonedaId");
        for (; !q->Eof(); q->MoveNext())
            names.push_back(q->Get(0).toText() + " " + q->Get(1).toText());
        return names;
    };
    EXPECT_EQ(currencies(), (std::vector<std::string>{"1 PESOS", "2 DOLAR", "3 EURO"}));
    // And with the one parameters row that the first start's import writes into.
    auto parameterRows = [] {
        return ProgramDatabase().Select("SELECT COUNT(*) FROM PARAMETROS")->Get(0).toInt();
    };
    EXPECT_EQ(parameterRows(), 1);
    ProgramDatabase().Execute("UPDATE MONEDASELLOS SET MonedaDescripcion = 'DOLARES' WHERE MonedaId = 2");
    CloseProgramDatabases();
    EXPECT_FALSE(Program().database);
    // Once the databases are closed, asking for the program's database throws DaoError instead of
    // returning anything.
    EXPECT_THROW(ProgramDatabase(), DaoError);

    // Opened again, the same file is used as it is.
    ASSERT_TRUE(OpenProgramDatabase());
    EXPECT_EQ(currencies(), (std::vector<std::string>{"1 PESOS", "2 DOLARES", "3 EURO"}));
    // Opening an existing database adds no second parameters row.
    EXPECT_EQ(parameterRows(), 1);
    CloseProgramDatabases();
}

TEST(ProgramDatabase, AFileThatIsNotOursIsReportedWithItsPathAndLeftAlone) {
    kodavi::testing::TempDir data;
    // No such INI is written, so the database is looked for in the folder passed as the second
    // argument.
    LoadProgramSettings(data.file("none.INI"), data.path().string());
    const std::string path = data.file("VN_DATA.MDB");

    // Not a database at all.
    const std::string text = "Esto no es una base de datos, " + std::string(5000, 'x');
    std::ofstream(path, std::ios::binary) << text;
    {
        Recorded msgs;
        EXPECT_FALSE(OpenProgramDatabase());
        EXPECT_FALSE(Program().database);
        ASSERT_EQ(msgs.texts.size(), 1u);
        EXPECT_NE(msgs.texts[0].find(path), std::string::npos) << msgs.texts[0];
        EXPECT_EQ(ReadFile(path), text);
    }

    // A database of some other program.
    std::remove(path.c_str());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    sqlite3_exec(other, "CREATE TABLE clientes (id INTEGER); INSERT INTO clientes VALUES (1);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The bytes taken before the open are compared after it, showing that the refused file was
    // neither written nor extended.
    const std::string before = ReadFile(path);
    {
        Recorded msgs;
        EXPECT_FALSE(OpenProgramDatabase());
        ASSERT_EQ(msgs.texts.size(), 1u);
        EXPECT_NE(msgs.texts[0].find(path), std::string::npos);
        EXPECT_EQ(ReadFile(path), before);
    }

    // A database of some other program that happens to have our two main
    // table names: refused before anything is added to it.
    std::remove(path.c_str());
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // Having both of the program's main table names is not enough to pass as its database.
    sqlite3_exec(other, "CREATE TABLE PARAMETROS (id INTEGER); CREATE TABLE DECJURESCRIBANOSSELLOS (x);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(other);
    const std::string twoNames = ReadFile(path);
    {
        Recorded msgs;
        EXPECT_FALSE(OpenProgramDatabase());
        ASSERT_EQ(msgs.texts.size(), 1u);
        EXPECT_NE(msgs.texts[0].find(path), std::string::npos);
        EXPECT_EQ(ReadFile(path), twoNames);
    }

    // A data folder that does not exist.
    LoadProgramSettings(data.file("none.INI"), data.file("no/existe"));
    {
        Recorded msgs;
        EXPECT_FALSE(OpenProgramDatabase());
        ASSERT_EQ(msgs.texts.size(), 1u);
        EXPECT_NE(msgs.texts[0].find(data.file("no/existe/VN_DATA.MDB")), std::string::npos);
    }
}

namespace {

std::int64_t PragmaOf(const std::string& path, const char* pragma) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, (std::string("PRAGMA ") + pragma).c_str(), -1, &st, nullptr);
    std::int64_t v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return v;
}

}  // namespace

TEST(ProgramDatabase, NewAndEarlierDatabasesOfOursCarryTheMark) {
    kodavi::testing::TempDir data;
    LoadProgramSettings(data.file("none.INI"), data.path().string());
    const std::string path = data.file("VN_DATA.MDB");
    Recorded msgs;
    // Created now: marked.
    ASSERT_TRUE(OpenProgramDatabase());
    CloseProgramDatabases();
    EXPECT_EQ(PragmaOf(path, "application_id"), database_mark::kApplicationId);
    EXPECT_EQ(PragmaOf(path, "user_version"), kSchemaVersion);

    // A database of today's schema made before files were marked: opened,
    // its rows kept, and marked.
    {
        // Opened directly and closed at the end of the block, the database has both marks cleared,
        // as an unmarked earlier file of today's schema would have, before the program's own open
        // sees it.
        auto db = Database::Open(path, Database::OpenMode::ExistingOnly);
        db->Execute("INSERT INTO PARAMETROS (ParametrosId) VALUES (7)");
        db->Execute("PRAGMA application_id = 0");
        db->Execute("PRAGMA user_version = 0");
    }
    // The open accepts the unmarked file by its tables, keeps row 7 and writes both marks back.
    ASSERT_TRUE(OpenProgramDatabase());
    EXPECT_EQ(ProgramDatabase()
                  .Select("SELECT COUNT(*) FROM PARAMETROS WHERE ParametrosId = 7")
                  ->Get(0)
                  .toInt(),
              1);
    CloseProgramDatabases();
    EXPECT_EQ(PragmaOf(path, "application_id"), database_mark::kApplicationId);
    EXPECT_EQ(PragmaOf(path, "user_version"), kSchemaVersion);
    EXPECT_TRUE(msgs.texts.empty());
}
