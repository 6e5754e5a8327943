// What each companion program reports: the outcome kind of its work, whether
// the user is shown a window and the exit code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "runtime/shell/companion_outcome.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

namespace fs = std::filesystem;
using companion::Outcome;
using companion::OutcomeKind;

// Opens only an existing file and counts the PARAMETROS rows. It returns -1 if the query yields no
// row.
int CountParametros(const std::string& path) {
    auto db = Database::Open(path, Database::OpenMode::ExistingOnly);
    auto q = db->Select("SELECT COUNT(*) FROM PARAMETROS");
    return !q->Eof() ? static_cast<int>(q->Get(0).toInt()) : -1;
}

// All the cases act on the same fresh database in turn, and each one checks the row count after it
// runs. For that reason the restore of the sound copy, which has no parameters row and leaves 0
// rows, comes last; every earlier case must leave the single row in place.
TEST(CompanionOutcome, EachWorkEndsInItsKindWithItsWindowAndExitCode) {
    testing::FreshDatabase fresh;
    fresh.db().Execute("INSERT INTO PARAMETROS (ParametrosId) VALUES (1)", {});
    testing::TempDir other;
    const std::string notADatabase = other.file("texto.MDB");
    std::ofstream(notADatabase) << "nada";
    const std::string aFile = other.file("archivo");
    std::ofstream(aFile) << "x";
    testing::FreshDatabase copySource;  // a sound copy with no parameters row
    const std::string missing = other.file("no_existe.MDB");
    fs::create_directory(other.path() / "destino");  // the folder chosen for the security copy

    struct Case {
        const char* what;
        std::function<Outcome()> run;
        OutcomeKind kind;
        bool window;
        int parametrosAfter;  // rows in the program's database afterwards
    };
    // The order of these cases matters; see the note on the test above.
    const std::vector<Case> cases = {
        {"backup on exit", [&] { return companion::BackupCopy(fresh.path()); },
         OutcomeKind::BackupWritten, false, 1},
        {"backup of a missing database", [&] { return companion::BackupCopy(missing); },
         OutcomeKind::BackupFailed, true, 1},
        {"security copy", [&] { return companion::SecurityCopy(other.file("destino"), fresh.path()); },
         OutcomeKind::CopyWritten, true, 1},
        {"security copy into a file", [&] { return companion::SecurityCopy(aFile, fresh.path()); },
         OutcomeKind::CopyFailed, true, 1},
        {"restore of a file that is no copy",
         [&] { return companion::Restore(notADatabase, fresh.path()); },
         OutcomeKind::RestoreRefused, true, 1},
        {"restore of a missing copy", [&] { return companion::Restore(missing, fresh.path()); },
         OutcomeKind::RestoreRefused, true, 1},
        {"compaction", [&] { return companion::Compact(fresh.path()); },
         OutcomeKind::CompactDone, true, 1},
        {"compaction of a file that is no database",
         [&] { return companion::Compact(notADatabase); }, OutcomeKind::CompactFailed, true, 1},
        {"restore of a sound copy", [&] { return companion::Restore(copySource.path(), fresh.path()); },
         OutcomeKind::RestoreDone, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome outcome = c.run();
        EXPECT_EQ(outcome.kind, c.kind) << outcome.message;
        EXPECT_EQ(outcome.ShowsWindow(), c.window);
        // Success gives exit code 0 and anything else gives 1. Every outcome carries a message.
        EXPECT_EQ(outcome.ExitCode(), outcome.Succeeded() ? 0 : 1);
        EXPECT_FALSE(outcome.message.empty());
        EXPECT_EQ(CountParametros(fresh.path()), c.parametrosAfter);
    }
    // The copies were written where they were said to be.
    EXPECT_TRUE(fs::is_directory(fresh.dir().path() / "Copias"));
    EXPECT_FALSE(fs::is_empty(other.path() / "destino"));
}

// Only the four kinds that finish their work exit with 0. The four failure or refusal kinds exit
// with 1, whatever the message says.
TEST(CompanionOutcome, OnlyTheWorkDoneCountsAsSuccess) {
    for (OutcomeKind k : {OutcomeKind::BackupWritten, OutcomeKind::CopyWritten,
                          OutcomeKind::RestoreDone, OutcomeKind::CompactDone})
        EXPECT_EQ((Outcome{k, "x"}.ExitCode()), 0);
    for (OutcomeKind k : {OutcomeKind::BackupFailed, OutcomeKind::CopyFailed,
                          OutcomeKind::RestoreRefused, OutcomeKind::CompactFailed})
        EXPECT_EQ((Outcome{k, "x"}.ExitCode()), 1);
}

}  // namespace
}  // namespace kodavi
