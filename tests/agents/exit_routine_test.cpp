/*
 * Tests that exit_routine::Execute writes the fixed clock's date into every PARAMETROS row and
 * starts the backup companion each time it runs, even when there are no rows. It also tests that a
 * failed start does not throw, and that the loops over parameters rows give the window host a
 * turn. RecordingStarter swaps in a starter that only records calls and reports success, and its
 * destructor restores the previous one, so its lifetime marks the span of recording. CountingHost
 * counts ProcessEvents calls.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "agents/parameters_admin_password.h"
#include "agents/exit_routine.h"
#include "agents_fixture.h"
#include "runtime/values/clock.h"
#include "runtime/shell/companions.h"
#include "support/scripted_host.h"

using namespace kodavi::testing;

namespace kodavi {
namespace {

// Records the programs the exit routine starts instead of starting them.
class RecordingStarter {
public:
    RecordingStarter() {
        // SetCompanionStarter returns the starter it replaces. It is kept here so the destructor
        // can put it back.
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

// The stored date of each parameters row, in table order.
std::vector<Date> ExitDates(Database& db) {
    std::vector<Date> out;
    auto rs = db.OpenTable("PARAMETROS");
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        out.push_back(rs->Get("ParametrosFechaHora").toDate());
    return out;
}

TEST(ExitRoutineTest, StampsTodayInEveryRowAndStartsTheBackup) {
    // The clock stands at 18:45:10, but the expected value is the date 2024-03-15 alone, so the
    // time of day must be dropped.
    const Date now = Date::fromYMDHMS(2024, 3, 15, 18, 45, 10);
    const Date today = *Date::fromYMD(2024, 3, 15);
    FixedClock clock(now);
    for (int rows : {0, 1, 2}) {
        SCOPED_TRACE(rows);
        FreshDatabase fresh;
        for (int i = 0; i < rows; ++i) AddParametersRow(fresh.db(), static_cast<int16_t>(i + 1), 0);
        // Created after the rows exist and anew for each row count, so it records exactly the two
        // Execute calls below.
        RecordingStarter starter;

        exit_routine::Execute(fresh.db());
        exit_routine::Execute(fresh.db());  // leaving twice a day writes the same date

        EXPECT_EQ(ExitDates(fresh.db()), std::vector<Date>(rows, today));  // no time of day
        // One start per Execute: two calls give two starts, whatever the row count.
        ASSERT_EQ(starter.started.size(), 2u);  // with no row too
        const auto& [program, args] = starter.started.front();
        EXPECT_EQ(program, CompanionPath(kBackupCompanion));
        EXPECT_TRUE(program.front() == '/') << program;
        // The backup's only argument is the absolute path of the database.
        EXPECT_EQ(args, std::vector<std::string>{std::filesystem::absolute(fresh.path()).string()});
    }
}

TEST(ExitRoutineTest, AMissingBackupProgramIsNotReported) {
    FreshDatabase fresh;
    AddParametersRow(fresh.db(), 1, 0);
    // A starter that reports failure. Execute must neither throw nor skip writing the date.
    auto previous = SetCompanionStarter(
        [](const std::string&, const std::vector<std::string>&) { return false; });
    EXPECT_NO_THROW(exit_routine::Execute(fresh.db()));
    SetCompanionStarter(previous);
    EXPECT_FALSE(ExitDates(fresh.db()).front().isEmpty());
}

// Counts the times the windows were let run.
class CountingHost : public ScriptedHost {
public:
    void ProcessEvents() override { ++events; }
    int events = 0;
};

// The loops over the parameters rows let the windows run, always at the
// first row and then at most every 10 ms; with no row there is nothing to
// wait for.
TEST(ExitRoutineTest, LoopsOverTheParametersRowsYieldToTheWindows) {
    FixedClock clock(Date::fromYMDHMS(2024, 3, 15, 18, 45, 10));
    RecordingStarter starter;
    // Both routines are checked against the same limits: no yield with 0 rows, and between 1 and 3
    // yields with 3 rows.
    const std::vector<std::pair<const char*, std::function<void(Database&)>>> loops = {
        {"exit routine", [](Database& db) { exit_routine::Execute(db); }},
        {"administrator password", [](Database& db) { parameters_admin_password::Execute(db); }},
    };
    for (const auto& [name, run] : loops) {
        for (int rows : {0, 3}) {
            SCOPED_TRACE(std::string(name) + ", rows " + std::to_string(rows));
            FreshDatabase fresh;
            for (int i = 0; i < rows; ++i)
                AddParametersRow(fresh.db(), static_cast<int16_t>(i + 1), 0);
            // A new counter for each routine and row count.
            CountingHost host;
            run(fresh.db());
            if (rows == 0) {
                EXPECT_EQ(host.events, 0);
            } else {
                // At least once, at the first row. At most once per row, because later yields wait
                // at least 10 ms.
                EXPECT_GE(host.events, 1);
                EXPECT_LE(host.events, rows);
            }
        }
    }
}

}  // namespace
}  // namespace kodavi
