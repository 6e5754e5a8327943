// A program killed while it saves over a stored declaration leaves either the
// old declaration or the new one, never a mix.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "deeds/deed_fixtures.h"
#include "runtime/system/msgbox.h"
#include "support/calc_fixtures.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

using namespace deed_fixtures;
using deed_store_testing::SavePoint;

// The edit being saved, made in the working tables of `db`'s connection:
// the stored declaration loaded, one act fewer, one more property and act.
void EditStored(Database& db, Money stored) {
    ASSERT_EQ(deed_load::Execute(db, stored), deed_load::LoadResult::Loaded);
    const Money firstAct = db.Select("SELECT MIN(tmpImpuestosId) FROM TMPIMPUESTOS")->Get(0).toMoney();
    ASSERT_TRUE(working_act_delete::Execute(db, stored, firstAct, 0, 0));
    AddProperty(db, 3);
    AddAct(db, 105, {3, 1});
    ASSERT_EQ(Count(db, "TMPIMPUESTOS"), 3);
}

// In a child process of its own (the working tables belong to the program's
// connection), loads and edits `stored` and saves the edit over it, killed
// (SIGKILL) when the save reaches `killAt`, or running to its end when
// killAt is empty. Returns true when the child died of the kill.
bool SaveInChild(const std::string& path, Money stored, std::optional<SavePoint> killAt) {
    const pid_t child = ::fork();
    if (child == 0) {
        auto db = Database::Open(path, Database::OpenMode::ExistingOnly);
        SetMessageHandler([](const std::string&, MsgButtons, MsgIcon, const std::string&) {
            return MsgAnswer::Ok;
        });
        EditStored(*db, stored);
        if (::testing::Test::HasFailure()) ::_exit(2);
        deed_store_testing::SetSaveHook([killAt](SavePoint p) {
            if (killAt && p == *killAt) ::raise(SIGKILL);
        });
        Money key = stored;
        std::string answer;
        deed_save::Execute(*db, key, SampleHeader(), answer, stored);
        ::_exit(answer == "T" ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) return WTERMSIG(status) == SIGKILL;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return false;
}

TEST(DeedSaveKill, OldOrNewNeverAMix) {
    const SavePoint points[] = {SavePoint::OldDeleted, SavePoint::HeaderWritten,
                                SavePoint::LinesWritten, SavePoint::SharesWritten,
                                SavePoint::BeforeCommit};
    for (SavePoint point : points) {
        SCOPED_TRACE(static_cast<int>(point));
        testing::FreshDatabase fresh;
        Database& db = fresh.db();
        testing::LoadRateTables(db);
        AddPartyReferences(db);
        FillWorkingDeed(db, 2, 2, 3);
        Money stored;
        std::string answer;
        deed_save::Execute(db, stored, SampleHeader(), answer);
        ASSERT_EQ(answer, "T");
        const Snapshot old = Picture(db, stored);

        ASSERT_TRUE(SaveInChild(fresh.path(), stored, point));

        // A new connection finds the journal of the killed save and undoes it.
        auto after = Database::Open(fresh.path(), Database::OpenMode::ExistingOnly);
        EXPECT_EQ(Count(*after, "DECJURESCRIBANOSSELLOS"), 1);
        EXPECT_EQ(Picture(*after, stored), old);
        EXPECT_EQ(Count(*after, "DECJURESCRIBANOSSELLOSLINEAACT"), 3);
        EXPECT_EQ(Count(*after, "DECJURESCRIBANOSSELLOSLINEAAC1"),
                  static_cast<int64_t>(old.at("DECJURESCRIBANOSSELLOSLINEAAC1").size()));
        // The unsaved edit went with the killed program; the stored
        // declaration loads again whole.
        EXPECT_EQ(Count(*after, "TMPIMPUESTOS"), 0);
        ASSERT_EQ(deed_load::Execute(*after, stored), deed_load::LoadResult::Loaded);
        EXPECT_EQ(Count(*after, "TMPIMPUESTOS"), 3);

        if (point == SavePoint::BeforeCommit) {
            // Without the kill the same save stores the new declaration whole.
            EXPECT_FALSE(SaveInChild(fresh.path(), stored, std::nullopt));
            auto done = Database::Open(fresh.path(), Database::OpenMode::ExistingOnly);
            EXPECT_EQ(Count(*done, "DECJURESCRIBANOSSELLOS"), 1);
            EXPECT_EQ(Picture(*done, stored).at("DECJURESCRIBANOSSELLOS").size(), 0u);
            EXPECT_EQ(Count(*done, "DECJURESCRIBANOSSELLOSINMUEBLE"), 3);
            EXPECT_EQ(Count(*done, "DECJURESCRIBANOSSELLOSLINEAACT"), 3);
        }
    }
}

}  // namespace
}  // namespace kodavi
