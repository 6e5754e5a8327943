// The engine's journals beside the names the copies take and beside the
// files they read: a copy is never named beside a journal (the engine would
// play it into the copy at its first open), and a file that cannot be read
// without playing back the journal of an interrupted write is refused for
// that reason, said as it is.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "runtime/database/db_maintenance.h"
#include "runtime/shell/companion_outcome.h"
#include "runtime/values/clock.h"
#include "database_files.h"
#include "support/start_clean_up.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Names(const fs::path& folder) { return testing::NamesIn(folder); }

// A write into the database `path` interrupted before its commit (the
// process ends in the middle of it, with pages of the file already
// changed): its journal is left beside the file, hot.
void InterruptAWrite(const std::string& path) {
    const pid_t child = ::fork();
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, "PRAGMA cache_size = 2; BEGIN; UPDATE PARAMETROS SET ParametrosVersion = 'cambiada'",
                     nullptr, nullptr, nullptr);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
}

const Date kWhen = Date::fromYMDHMS(2024, 5, 7, 8, 9, 10);
const std::string kCopy = "VN_DATA_20240507_080910.MDB";
const std::string kSecond = "VN_DATA_20240507_080910_2.MDB";

struct Data {
    testing::TempDir dir;
    fs::path folder = dir.path() / "datos";
    std::string database = (folder / "VN_DATA.MDB").string();
    std::string copy = dir.file("copia.MDB");
    fs::path chosen = dir.path() / "elegida";
    // The database holds ids 1 to `rows`, the copy `copyRows` others.
    explicit Data(int rows = 3, int copyRows = 2) {
        fs::create_directory(folder);
        fs::create_directory(chosen);
        testing::FillParametros(database, rows);
        testing::FillParametros(copy, copyRows);
        auto db = Database::Open(copy, Database::OpenMode::ExistingOnly);
        db->Execute("UPDATE PARAMETROS SET ParametrosId = ParametrosId + 100000");
    }
};

// A journal (a hot one, of another database: played into the file it lies
// beside, it would make that file another database's pages) put under the
// journal's name of the name each copy would take: the security copy, the
// exit copy and the data a restore keeps aside (row by row, or whole over a
// damaged database) take the next name, and the journal is left as it was.
TEST(JournalBeside, ACopyIsNeverNamedBesideAJournal) {
    testing::TempDir other;
    const std::string foreign = other.file("ajena.MDB");
    testing::FillParametros(foreign, 300);
    InterruptAWrite(foreign);
    const std::string journal = testing::ReadBytes(foreign + "-journal");
    ASSERT_FALSE(journal.empty());

    enum class Road { SecurityCopy, ExitCopy, RestoreInPlace, RestoreOverDamaged };
    for (const std::string suffix : {"-journal", "-wal"}) {
        for (const Road road : {Road::SecurityCopy, Road::ExitCopy, Road::RestoreInPlace, Road::RestoreOverDamaged}) {
            SCOPED_TRACE(suffix + " beside the name, road " + std::to_string(static_cast<int>(road)));
            Data d;
            FixedClock clock(kWhen);
            const fs::path copies = db_maintenance::CopiesFolder(d.database);
            fs::create_directory(copies);
            const fs::path folder = road == Road::SecurityCopy ? d.chosen : road == Road::ExitCopy ? copies : d.folder;
            const std::string planted = (folder / (kCopy + suffix)).string();
            testing::WriteFile(planted, journal);
            if (road == Road::RestoreOverDamaged) testing::ScrambleFirstPages(d.database);
            const std::string before = testing::ReadBytes(d.database);

            companion::Outcome outcome{companion::OutcomeKind::CopyFailed, ""};
            switch (road) {
                case Road::SecurityCopy: outcome = companion::SecurityCopy(d.chosen.string(), d.database); break;
                case Road::ExitCopy: outcome = companion::BackupCopy(d.database); break;
                default: outcome = companion::Restore(d.copy, d.database);
            }
            ASSERT_TRUE(outcome.Succeeded()) << outcome.message;
            EXPECT_NE(outcome.message.find((folder / kSecond).string()), std::string::npos) << outcome.message;
            EXPECT_FALSE(fs::exists(folder / kCopy)) << "named beside the journal";
            EXPECT_TRUE(testing::ReadBytes(planted) == journal);
            // What was named holds what it was said to.
            if (road == Road::RestoreOverDamaged)
                EXPECT_TRUE(testing::ReadBytes((folder / kSecond).string()) == before);
            else
                EXPECT_EQ(testing::ParametrosIds((folder / kSecond).string()), (std::set<int>{1, 2, 3}));
        }
    }
}

// The journal of an interrupted write beside the chosen copy, and beside the
// database (left for the next start, which plays it back): neither is
// read-only, and no file is damaged or another program's. The restore says
// that the copy cannot be read as it is; the copies and the compaction, that
// the next start undoes the unfinished changes. Nothing is touched; after
// the next start the copy is made.
TEST(JournalBeside, TheJournalOfAnInterruptedWriteIsSaidAsSuch) {
    {
        SCOPED_TRACE("beside the chosen copy");
        Data d(3, 300);
        InterruptAWrite(d.copy);
        const std::string copy = testing::ReadBytes(d.copy), journal = testing::ReadBytes(d.copy + "-journal");
        ASSERT_FALSE(journal.empty());
        const std::string database = testing::ReadBytes(d.database);
        const companion::Outcome restore = companion::Restore(d.copy, d.database);
        EXPECT_EQ(restore.message, "No se restauró la copia: la base de datos quedó como estaba.\nLa copia " + d.copy +
                                       " tiene a su lado cambios sin terminar de una escritura interrumpida (" +
                                       d.copy + "-journal): no se puede leer tal como está. Elija otra copia.");
        EXPECT_TRUE(testing::ReadBytes(d.database) == database);
        EXPECT_TRUE(testing::ReadBytes(d.copy) == copy);
        EXPECT_TRUE(testing::ReadBytes(d.copy + "-journal") == journal);
    }
    {
        SCOPED_TRACE("beside the database");
        Data d(300);
        const std::set<int> ids = testing::ParametrosIds(d.database);
        InterruptAWrite(d.database);
        const std::string database = testing::ReadBytes(d.database),
                          journal = testing::ReadBytes(d.database + "-journal");
        ASSERT_FALSE(journal.empty());
        const std::string says = db_maintenance::UnfinishedWrite(d.database);
        EXPECT_EQ(says, "La base de datos " + d.database +
                            " tiene a su lado cambios sin terminar de una escritura interrumpida (" + d.database +
                            "-journal): el próximo inicio del programa los deshace. Inicie el programa y vuelva "
                            "a intentarlo.");
        for (const companion::Outcome& outcome :
             {companion::BackupCopy(d.database), companion::SecurityCopy(d.chosen.string(), d.database),
              companion::Compact(d.database)}) {
            EXPECT_FALSE(outcome.Succeeded());
            EXPECT_NE(outcome.message.find("\n" + says), std::string::npos) << outcome.message;
        }
        EXPECT_TRUE(testing::ReadBytes(d.database) == database);
        EXPECT_TRUE(testing::ReadBytes(d.database + "-journal") == journal);
        EXPECT_EQ(Names(d.chosen), std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(db_maintenance::CopiesFolder(d.database)));

        EXPECT_TRUE(testing::NextStart(d.folder));
        const companion::Outcome exit = companion::BackupCopy(d.database);
        ASSERT_TRUE(exit.Succeeded()) << exit.message;
        EXPECT_EQ(testing::ParametrosIds(exit.message.substr(exit.message.find('/'))), ids);
    }
}

}  // namespace
}  // namespace kodavi
