// The start with a damaged database, and the modes of the database's files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/database/database_mark.h"
#include "runtime/database/db_maintenance.h"
#include "runtime/database/program_state.h"
#include "runtime/database/tempdb.h"
#include "runtime/shell/companion_outcome.h"
#include "runtime/shell/companions.h"
#include "runtime/shell/program_start.h"
#include "runtime/system/msgbox.h"
#include "database_files.h"
#include "support/start_clean_up.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

namespace fs = std::filesystem;

using testing::ReadBytes;

struct Messages {
    std::vector<std::string> texts;
    MessageHandler previous;
    Messages() {
        previous = SetMessageHandler(
            [this](const std::string& t, MsgButtons, MsgIcon, const std::string&) {
                texts.push_back(t);
                return MsgAnswer::Ok;
            });
    }
    ~Messages() { SetMessageHandler(previous); }
};

// A data folder of the program (settings, folders) for the scope; the
// start's clean-up of the grids' folders looks only there.
struct DataFolder {
    testing::TempDir dir;
    DataFolder() {
        LoadProgramSettings(dir.file("none.INI"), dir.path().string());
        temp_database_testing::CleanOnlyIn({dir.path().string()});
    }
    ~DataFolder() {
        CloseProgramDatabases();
        temp_database_testing::CleanOnlyIn({});
    }
    std::string database() const { return dir.file("VN_DATA.MDB"); }
};

void Damage(const std::string& path) {
    const auto size = fs::file_size(path);
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(size / 2));
    const std::string garbage(8192, '\x5a');
    f.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
}

void SetAge(const std::string& path, int minutesAgo) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(minutesAgo));
}

// The start after its clean-up refuses the database: the one message shown.
std::string RefusalOfTheStart(Messages& messages) {
    messages.texts.clear();
    program_start::RemoveLeftovers();
    EXPECT_FALSE(program_start::DatabaseIsSound());
    EXPECT_EQ(messages.texts.size(), 1u);
    return messages.texts.empty() ? std::string() : messages.texts[0];
}

// The command a message gives to put `copy` back over `database`.
std::string RestoreCommand(const std::string& copy, const std::string& database) {
    return program_start::ShellQuoted(CompanionPath(kRestoreCompanion)) + " " +
           program_start::ShellQuoted(copy) + " " + program_start::ShellQuoted(database);
}

TEST(ProgramStart, ADamagedDatabaseIsRefusedUntouchedNamingTheWayBack) {
    DataFolder data;
    testing::FillParametros(data.database(), 3000);
    const std::string copies = db_maintenance::CopiesFolder(data.database());
    fs::create_directories(copies);
    // In "Copias": an older sound copy, a newer damaged one, and the newest
    // a file that is not ours.
    const std::string good = copies + "/VN_DATA_20240101_100000.MDB";
    const std::string damaged = copies + "/VN_DATA_20240201_100000.MDB";
    const std::string foreign = copies + "/VN_DATA_20240301_100000.MDB";
    fs::copy_file(data.database(), good);
    fs::copy_file(data.database(), damaged);
    Damage(damaged);
    std::ofstream(foreign) << "no es una base de datos";
    SetAge(good, 300);
    SetAge(damaged, 200);
    SetAge(foreign, 100);
    Damage(data.database());
    const std::string bytes = ReadBytes(data.database());

    Messages messages;
    const std::string text = RefusalOfTheStart(messages);
    EXPECT_NE(text.find("dañada"), std::string::npos) << text;
    EXPECT_NE(text.find(data.database()), std::string::npos) << text;
    EXPECT_NE(text.find(RestoreCommand(good, data.database())), std::string::npos) << text;
    EXPECT_EQ(text.find(damaged), std::string::npos) << text;
    // Nothing was written: the same bytes, no journal, no other file.
    EXPECT_TRUE(ReadBytes(data.database()) == bytes);
    EXPECT_FALSE(fs::exists(data.database() + "-journal"));
    EXPECT_FALSE(Program().database);

    // Without a sound copy the message says there is none.
    fs::remove(good);
    messages.texts.clear();
    EXPECT_FALSE(program_start::DatabaseIsSound());
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("ninguna copia"), std::string::npos) << messages.texts[0];
    EXPECT_TRUE(ReadBytes(data.database()) == bytes);
}

TEST(ProgramStart, ASoundOrMissingDatabaseGoesOn) {
    DataFolder data;
    Messages messages;
    EXPECT_TRUE(program_start::DatabaseIsSound());  // missing: it will be created
    testing::FillParametros(data.database(), 10);
    EXPECT_TRUE(program_start::DatabaseIsSound());
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(program_start::ShellQuoted("/a b/it's"), "'/a b/it'\\''s'");
}

// A database made by another program: tables of its own, none of ours.
void MakeForeign(const std::string& path) {
    fs::remove(path);
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE CLIENTES (id INTEGER, nombre TEXT); INSERT INTO CLIENTES VALUES (1, 'X')",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void MakeEmpty(const std::string& path) { fs::resize_file(path, 0); }

// A database that never got a table.
void MakeWithoutTables(const std::string& path) {
    fs::remove(path);
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE x (a); DROP TABLE x", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// A file in the database's place that is not the program's data, beside a
// sound copy: the start names the copy and its command and leaves the file
// as it is; the command puts the copy in place and keeps the file aside
// whole. Without a copy the start goes on as before: a first start for an
// empty file, the open's refusal for the others.
TEST(ProgramStart, AFileThatIsNotOurDataNamesTheWayBackWhenThereIsACopy) {
    struct Case {
        const char* name;
        void (*make)(const std::string&);
        const char* says;
        bool firstStart;  // without a copy
    };
    const Case cases[] = {
        {"first page damaged", testing::ScrambleFirstPages, "no se puede leer como una base de datos de Kodavi", false},
        {"another program's database", MakeForeign, "no se puede leer como una base de datos de Kodavi", false},
        {"empty file", MakeEmpty, "está vacía", true},
        {"database without tables", MakeWithoutTables, "está vacía", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataFolder data;
        testing::FillParametros(data.database(), 300);
        const std::string copy =
            db_maintenance::CopyDatabaseTo(data.database(), db_maintenance::CopiesFolder(data.database()));
        c.make(data.database());
        const std::string bytes = ReadBytes(data.database());

        Messages messages;
        const std::string text = RefusalOfTheStart(messages);
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        EXPECT_NE(text.find(RestoreCommand(copy, data.database())), std::string::npos) << text;
        EXPECT_TRUE(ReadBytes(data.database()) == bytes);
        EXPECT_FALSE(fs::exists(data.database() + "-journal"));

        // The command named puts the copy in place; the file is kept aside whole.
        const companion::Outcome outcome = companion::Restore(copy, data.database());
        ASSERT_EQ(outcome.kind, companion::OutcomeKind::RestoreDone) << outcome.message;
        EXPECT_EQ(testing::ParametrosIds(data.database()).size(), 300u);
        std::vector<std::string> aside;
        for (const auto& e : fs::directory_iterator(data.dir.path()))
            if (e.path().filename().string().rfind("VN_DATA_", 0) == 0) aside.push_back(e.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(ReadBytes(aside[0]) == bytes);

        // Without a copy: as before.
        fs::remove_all(db_maintenance::CopiesFolder(data.database()));
        fs::remove(data.database());
        fs::copy_file(aside[0], data.database());
        messages.texts.clear();
        EXPECT_TRUE(program_start::DatabaseIsSound());
        EXPECT_TRUE(messages.texts.empty());
        EXPECT_EQ(OpenProgramDatabase(), c.firstStart);
        if (c.firstStart) {
            EXPECT_EQ(ProgramDatabase().Select("SELECT COUNT(*) FROM CONTRIBUYENTESSELLOS")->Get(0).toInt(), 0);
        } else {
            ASSERT_EQ(messages.texts.size(), 1u);
            EXPECT_NE(messages.texts[0].find("El archivo existe pero no es una base de datos de Kodavi."),
                      std::string::npos)
                << messages.texts[0];
            EXPECT_TRUE(ReadBytes(data.database()) == bytes);
        }
    }
}

void AppendBigEndian(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// A rollback journal that names the super-journal `super` at its end, as
// the engine writes it (the pages before it do not matter here).
void WriteJournalNaming(const std::string& journal, const std::string& super) {
    std::string data(1024, '\x11');
    AppendBigEndian(data, 262145);  // the lock-byte page, where the name starts
    data += super;
    AppendBigEndian(data, static_cast<std::uint32_t>(super.size()));
    std::uint32_t sum = 0;
    for (char ch : super) sum += static_cast<std::uint32_t>(static_cast<int>(ch));
    AppendBigEndian(data, sum);
    data += std::string("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    testing::WriteFile(journal, data);
}

// A super-journal listing `journals`, each ended by a zero byte.
void WriteSuperJournal(const std::string& path, const std::vector<std::string>& journals) {
    std::string data;
    for (const auto& j : journals) data += j + '\0';
    testing::WriteFile(path, data);
}

// A journal whose header was never synced: zero, then old pages.
void WriteZeroHeaderJournal(const std::string& path) {
    testing::WriteFile(path, std::string(28, '\0') + std::string(4096, '\x42'));
}

TEST(ProgramStart, TheJournalsTheEngineNeverRemovesGoAtStart) {
    DataFolder data;
    testing::FillParametros(data.database(), 50);
    const std::string dead = data.database() + "-mj0A1B2C3D4";
    const std::string named = data.database() + "-mj5E6F70819";
    const std::string other = data.dir.file("otra.db-journal");
    WriteSuperJournal(dead, {data.database() + "-journal", data.dir.file(".kodavi-anterior-00.tmp-journal"),
                             data.dir.file(".kodavi-restaura-00.tmp-journal")});
    WriteSuperJournal(named, {data.database() + "-journal", other});
    WriteJournalNaming(other, named);
    WriteZeroHeaderJournal(data.database() + "-journal");

    // While another connection holds a lock on the database, its journal may
    // be in use: it stays.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(data.database().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    Messages messages;
    EXPECT_TRUE(testing::NextStart(data.dir.path()));
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(named));  // still named by an existing journal
    EXPECT_TRUE(fs::exists(data.database() + "-journal"));
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);

    EXPECT_TRUE(testing::NextStart(data.dir.path()));
    EXPECT_FALSE(fs::exists(data.database() + "-journal"));
    EXPECT_TRUE(fs::exists(named));
    // Once no journal names it, it goes too.
    fs::remove(other);
    EXPECT_TRUE(testing::NextStart(data.dir.path()));
    EXPECT_EQ(testing::JournalsIn(data.dir.path()), std::vector<std::string>{});
    EXPECT_EQ(testing::ParametrosIds(data.database()).size(), 50u);
    EXPECT_TRUE(messages.texts.empty());
}

// A restore killed as it made its journal can leave it empty: the journal
// rolls nothing back and goes at the next start, as one whose header is
// zero does, and likewise stays while another connection holds a lock.
TEST(ProgramStart, AnEmptyJournalGoesAtTheNextStart) {
    DataFolder data;
    testing::FillParametros(data.database(), 50);
    const std::string journal = data.database() + "-journal";
    testing::WriteFile(journal, "");
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(data.database().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    Messages messages;
    EXPECT_TRUE(testing::NextStart(data.dir.path()));
    EXPECT_TRUE(fs::exists(journal));
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);

    EXPECT_TRUE(testing::NextStart(data.dir.path()));
    EXPECT_EQ(testing::JournalsIn(data.dir.path()), std::vector<std::string>{});
    EXPECT_EQ(testing::ParametrosIds(data.database()).size(), 50u);
    EXPECT_TRUE(messages.texts.empty());
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 0777;
}

TEST(ProgramStart, TheDatabaseAndItsJournalAreReadableByTheOwnerOnly) {
    const mode_t previous = ::umask(022);
    {
        DataFolder data;
        Messages messages;
        ASSERT_TRUE(OpenProgramDatabase());
        EXPECT_EQ(ModeOf(data.database()), 0600u);
        // The journal of a write in progress.
        Transaction tx(ProgramDatabase());
        ProgramDatabase().Execute("INSERT INTO PARAMETROS (ParametrosId) VALUES (7)");
        ASSERT_TRUE(fs::exists(data.database() + "-journal"));
        EXPECT_EQ(ModeOf(data.database() + "-journal"), 0600u);
        tx.Rollback();
    }
    {
        // An existing database made under the usual mode is tightened.
        DataFolder data;
        testing::FillParametros(data.database(), 1);
        ::chmod(data.database().c_str(), 0644);
        Messages messages;
        ASSERT_TRUE(OpenProgramDatabase());
        EXPECT_EQ(ModeOf(data.database()), 0600u);
        // The copies and what a restore keeps aside are private too.
        const std::string copy =
            db_maintenance::CopyDatabaseTo(data.database(), db_maintenance::CopiesFolder(data.database()));
        EXPECT_EQ(ModeOf(copy), 0600u);
        CloseProgramDatabases();
        const std::string aside = db_maintenance::RestoreDatabase(copy, data.database());
        EXPECT_EQ(ModeOf(aside), 0600u);
        EXPECT_EQ(ModeOf(data.database()), 0600u);
    }
    ::umask(previous);
}

}  // namespace
}  // namespace kodavi
