#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "acts/yearly_minimums.h"
#include "runtime/database/error_translation.h"
#include "support/calc_fixtures.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

using testing::Amount;
using testing::Ymd;

class YearlyMinimumsTest : public ::testing::Test {
protected:
    void SetUp() override { testing::LoadRateTables(db.db()); }
    int Run(Date date) {
        int result = -1;
        yearly_minimums::Execute(db.db(), date, result);
        return result;
    }
    void Store(int id, const char* field, Money value) {
        db->Execute("UPDATE PARAMETROS SET " + std::string(field) + " = ? WHERE ParametrosId = ?",
                    {Value(value), Value(id)});
    }
    testing::FreshDatabase db;
};

TEST_F(YearlyMinimumsTest, AllFiveFoundForTheYear) {
    EXPECT_EQ(Run(Ymd(2024, 3, 1)), 1);
    const auto p = testing::ReadParametersRow(db.db(), 1);
    // Act 900 has lines 1 (15/01, 200) and 2 (20/06, 250): line 2 wins even
    // for a date before 20/06.
    EXPECT_EQ(p.actoMinimo, Amount("250"));
    EXPECT_EQ(p.tasaMinimo, Amount("120"));
    EXPECT_EQ(p.porcEscribanos, Amount("20"));
    EXPECT_EQ(p.porcEscribanosG, Amount("2.5"));
    EXPECT_EQ(p.exentoMax, Amount("5000000"));
}

TEST_F(YearlyMinimumsTest, CodesWithoutValueKeepTheStoredOnes) {
    Store(1, "ParametrosPorcEscribanos", Amount("18"));
    Store(1, "ParametrosPorcEscribanosG", Amount("1.5"));
    Store(1, "ParametrosExentoMax", Amount("4000000"));
    // 2023 has only act 900 and fee 900.
    EXPECT_EQ(Run(Ymd(2023, 8, 1)), 0);
    auto p = testing::ReadParametersRow(db.db(), 1);
    EXPECT_EQ(p.actoMinimo, Amount("150"));
    EXPECT_EQ(p.tasaMinimo, Amount("100"));
    EXPECT_EQ(p.porcEscribanos, Amount("18"));
    EXPECT_EQ(p.porcEscribanosG, Amount("1.5"));
    EXPECT_EQ(p.exentoMax, Amount("4000000"));
    // A line whose value is 0 counts as none.
    testing::AddActLine(db.db(), 950, 2, Ymd(2023, 1, 1), Money(), Money());
    EXPECT_EQ(Run(Ymd(2023, 8, 1)), 0);
    EXPECT_EQ(testing::ReadParametersRow(db.db(), 1).porcEscribanos, Amount("18"));
    // A year with nothing leaves every field as it was.
    EXPECT_EQ(Run(Ymd(2019, 8, 1)), 0);
    p = testing::ReadParametersRow(db.db(), 1);
    EXPECT_EQ(p.actoMinimo, Amount("150"));
    EXPECT_EQ(p.tasaMinimo, Amount("100"));
}

TEST_F(YearlyMinimumsTest, TheLastLineOfTheYearWinsEvenWithoutAValue) {
    Store(1, "ParametrosPorcEscribanos", Amount("18"));
    // 2024 has line 1 of code 950 at 20.000; a later line of the same year
    // at 0 takes its place, so the year has no value for the code. A line
    // dated on the first day of the next year is not of 2024.
    testing::AddActLine(db.db(), 950, 2, Ymd(2024, 12, 31), Money(), Money());
    testing::AddActLine(db.db(), 950, 3, Ymd(2025, 1, 1), Amount("30"), Money());
    EXPECT_EQ(Run(Ymd(2024, 12, 31)), 0);
    auto p = testing::ReadParametersRow(db.db(), 1);
    EXPECT_EQ(p.porcEscribanos, Amount("18"));
    EXPECT_EQ(p.actoMinimo, Amount("250"));
    EXPECT_EQ(p.exentoMax, Amount("5000000"));
    EXPECT_EQ(Run(Ymd(2025, 1, 1)), 0);
    p = testing::ReadParametersRow(db.db(), 1);
    EXPECT_EQ(p.porcEscribanos, Amount("30"));
    EXPECT_EQ(p.actoMinimo, Amount("250"));  // no 900 line in 2025
}

TEST_F(YearlyMinimumsTest, EveryParametersRowGetsTheValues) {
    testing::AddParametersRow(db.db(), 2);
    Store(1, "ParametrosPorcEscribanos", Amount("18"));
    Store(2, "ParametrosPorcEscribanos", Amount("19"));
    EXPECT_EQ(Run(Ymd(2023, 8, 1)), 0);
    for (int id : {1, 2}) {
        const auto p = testing::ReadParametersRow(db.db(), id);
        EXPECT_EQ(p.actoMinimo, Amount("150")) << id;
        EXPECT_EQ(p.tasaMinimo, Amount("100")) << id;
    }
    EXPECT_EQ(testing::ReadParametersRow(db.db(), 1).porcEscribanos, Amount("18"));
    EXPECT_EQ(testing::ReadParametersRow(db.db(), 2).porcEscribanos, Amount("19"));
}

TEST_F(YearlyMinimumsTest, EmptyParametersTableStaysEmpty) {
    db->Execute("DELETE FROM PARAMETROS");
    EXPECT_EQ(Run(Ymd(2024, 3, 1)), 1);
    EXPECT_EQ(db->OpenTable("PARAMETROS")->RecordCount(), 0);
}

TEST_F(YearlyMinimumsTest, ALockThatDoesNotClearIsNotWaitedForEver) {
    auto& policy = lock_wait::LockPolicy();
    const auto saved = policy;
    policy.retryInterval = std::chrono::milliseconds(1);
    policy.giveUpAfter = std::chrono::milliseconds(100);
    {
        // Another program holds the write lock for the whole call.
        auto other = Database::Open(db.path(), Database::OpenMode::ExistingOnly);
        other->BeginTrans();
        other->Execute("UPDATE PARAMETROS SET ParametrosPeriodo = 5");
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Run(Ymd(2024, 3, 1)), 1);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        other->Rollback();
    }
    policy = saved;
    // The row was left as it was.
    EXPECT_EQ(testing::ReadParametersRow(db.db(), 1).actoMinimo, Money());
    // Once free, the next call writes it.
    EXPECT_EQ(Run(Ymd(2024, 3, 1)), 1);
    EXPECT_EQ(testing::ReadParametersRow(db.db(), 1).actoMinimo, Amount("250"));
}

}  // namespace
}  // namespace kodavi
