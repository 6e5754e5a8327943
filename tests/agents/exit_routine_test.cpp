#include <gtest/gtest.h>

#include <filesystem>

#include "agents/pportero_mod.h"
#include "agents_fixture.h"
#include "runtime/clock.h"
#include "runtime/companions.h"

using namespace kodavi::testing;

namespace kodavi {
namespace {

// Records the programs the exit routine starts instead of starting them.
class RecordingStarter {
public:
    RecordingStarter() {
        previous_ = SetCompanionStarter(
            [this](const std::string& program, const std::vector<std::string>& args) {
                started.emplace_back(program, args);
                return true;
            });
    }
    ~RecordingStarter() { SetCompanionStarter(previous_); }
    std::vector<std::pair<std::string, std::vector<std::string>>> started;

private:
    CompanionStarter previous_;
};

std::vector<Date> ExitDates(Database& db) {
    std::vector<Date> out;
    auto rs = db.OpenTable("PARAMETROS");
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        out.push_back(rs->Get("ParametrosFechaHora").toDate());
    return out;
}

TEST(ExitRoutineTest, StampsTodayInEveryRowAndStartsTheBackup) {
    const Date now = Date::fromYMDHMS(2024, 3, 15, 18, 45, 10);
    const Date today = *Date::fromYMD(2024, 3, 15);
    FixedClock clock(now);
    for (int rows : {0, 1, 2}) {
        SCOPED_TRACE(rows);
        FreshDatabase fresh;
        for (int i = 0; i < rows; ++i) AddParametersRow(fresh.db(), static_cast<int16_t>(i + 1), 0);
        RecordingStarter starter;

        PPORTERO_MOD::Execute(fresh.db());
        PPORTERO_MOD::Execute(fresh.db());  // leaving twice a day writes the same date

        EXPECT_EQ(ExitDates(fresh.db()), std::vector<Date>(rows, today));  // no time of day
        ASSERT_EQ(starter.started.size(), 2u);  // with no row too
        const auto& [program, args] = starter.started.front();
        EXPECT_EQ(program, CompanionPath(kBackupCompanion));
        EXPECT_TRUE(program.front() == '/') << program;
        EXPECT_EQ(args, std::vector<std::string>{std::filesystem::absolute(fresh.path()).string()});
    }
}

TEST(ExitRoutineTest, AMissingBackupProgramIsNotReported) {
    FreshDatabase fresh;
    AddParametersRow(fresh.db(), 1, 0);
    auto previous = SetCompanionStarter(
        [](const std::string&, const std::vector<std::string>&) { return false; });
    EXPECT_NO_THROW(PPORTERO_MOD::Execute(fresh.db()));
    SetCompanionStarter(previous);
    EXPECT_FALSE(ExitDates(fresh.db()).front().isEmpty());
}

}  // namespace
}  // namespace kodavi
