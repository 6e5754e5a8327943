// The start with a damaged database, and the modes of the database's files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/database/database_mark.h"
#include "runtime/database/db_maintenance.h"
#include "runtime/database/program_state.h"
#include "runtime/shell/companions.h"
#include "runtime/shell/program_start.h"
#include "runtime/system/msgbox.h"
#include "database_files.h"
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

// A data folder of the program (settings, folders) for the scope.
struct DataFolder {
    testing::TempDir dir;
    DataFolder() { LoadProgramSettings(dir.file("none.INI"), dir.path().string()); }
    ~DataFolder() { CloseProgramDatabases(); }
    std::string database() const { return dir.file("VN_DATA.MDB"); }
};

void Fill(const std::string& path, int rows) {
    auto db = Database::Open(path, Database::OpenMode::CreateIfMissing);
    database_mark::MarkIfNeeded(db->handle());
    Transaction tx(*db);
    for (int i = 1; i <= rows; ++i)
        db->Execute("INSERT INTO PARAMETROS (ParametrosId, ParametrosVersion) VALUES (?, 'V1')",
                    {Value(i)});
    tx.Commit();
}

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

TEST(ProgramStart, ADamagedDatabaseIsRefusedUntouchedNamingTheWayBack) {
    DataFolder data;
    Fill(data.database(), 3000);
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
    program_start::RemoveLeftovers();
    EXPECT_FALSE(program_start::DatabaseIsSound());
    ASSERT_EQ(messages.texts.size(), 1u);
    const std::string& text = messages.texts[0];
    EXPECT_NE(text.find("dañada"), std::string::npos) << text;
    EXPECT_NE(text.find(data.database()), std::string::npos) << text;
    const std::string command = program_start::ShellQuoted(CompanionPath(kRestoreCompanion)) +
                                " " + program_start::ShellQuoted(good) + " " +
                                program_start::ShellQuoted(data.database());
    EXPECT_NE(text.find(command), std::string::npos) << text;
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
    Fill(data.database(), 10);
    EXPECT_TRUE(program_start::DatabaseIsSound());
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(program_start::ShellQuoted("/a b/it's"), "'/a b/it'\\''s'");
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
        Fill(data.database(), 1);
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
