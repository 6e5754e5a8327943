#include <gtest/gtest.h>

#include "liquidation/working_days.h"
#include "support/calc_fixtures.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

using testing::Amount;
using testing::Ymd;

const Date kUnchanged = Ymd(1999, 9, 9);

class WorkingDaysTest : public ::testing::Test {
protected:
    Date Count(Date start, const char* n) {
        Date result = kUnchanged;
        working_days::Execute(db.db(), start, Amount(n), result);
        return result;
    }
    testing::FreshDatabase db;
};

TEST(WorkingDayMark, BlankOrLUnderConventionOne) {
    struct Case {
        int convention;
        const char* mark;
        bool working;
    } cases[] = {
        {0, "", true},   {0, "   ", true}, {5, "", true},   {1, "L", true},  {1, "L  ", true},
        {0, "L", false}, {2, "L", false},  {1, "l", false}, {1, " L", false}, {0, "S", false},
        {1, "F", false}, {1, "LL", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(working_days::IsWorkingDay(c.convention, c.mark), c.working)
            << c.convention << " '" << c.mark << "'";
}

TEST_F(WorkingDaysTest, ForwardSkipsWeekendsHolidaysAndTheStartDay) {
    testing::LoadCalendar(db.db());
    struct Case {
        Date start;
        const char* n;
        Date expected;
    } cases[] = {
        {Ymd(2024, 1, 5), "1", Ymd(2024, 1, 8)},     // Friday -> Monday
        {Ymd(2024, 1, 1), "1", Ymd(2024, 1, 2)},     // from a holiday
        {Ymd(2024, 1, 6), "1", Ymd(2024, 1, 8)},     // from a Saturday
        {Ymd(2024, 2, 9), "1", Ymd(2024, 2, 14)},    // over weekend and two holidays
        {Ymd(2024, 2, 8), "3", Ymd(2024, 2, 15)},
        {Ymd(2024, 1, 2), "15", Ymd(2024, 1, 23)},   // three weeks
        // 28/03 is marked "L" under convention 1: a working day.
        {Ymd(2024, 3, 27), "1", Ymd(2024, 3, 28)},
        {Ymd(2024, 3, 27), "2", Ymd(2024, 4, 1)},
        // 24/12 is marked "L" under convention 2: not a working day.
        {Ymd(2024, 12, 23), "1", Ymd(2024, 12, 26)},
        // Over the leap day and the month end.
        {Ymd(2024, 2, 28), "1", Ymd(2024, 2, 29)},
        {Ymd(2024, 2, 28), "2", Ymd(2024, 3, 1)},
        {Ymd(2024, 1, 31), "1", Ymd(2024, 2, 1)},
        // Up to the last day of the calendar.
        {Ymd(2024, 12, 30), "1", Ymd(2024, 12, 31)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Count(c.start, c.n), c.expected) << c.start.toDMY() << " + " << c.n;
}

TEST_F(WorkingDaysTest, BackwardFindsWorkingDaysBeforeTheStart) {
    testing::LoadCalendar(db.db());
    struct Case {
        Date start;
        const char* n;
        Date expected;
    } cases[] = {
        {Ymd(2024, 1, 8), "-1", Ymd(2024, 1, 5)},    // Monday -> Friday
        {Ymd(2024, 1, 7), "-1", Ymd(2024, 1, 5)},    // from a Sunday
        {Ymd(2024, 2, 14), "-1", Ymd(2024, 2, 9)},   // over holidays and weekend
        {Ymd(2024, 4, 1), "-1", Ymd(2024, 3, 28)},   // "L" under convention 1 counts
        {Ymd(2024, 4, 1), "-2", Ymd(2024, 3, 27)},
        {Ymd(2024, 12, 26), "-1", Ymd(2024, 12, 23)},  // "L" under convention 2 does not
        {Ymd(2024, 1, 8), "-4", Ymd(2024, 1, 2)},
        {Ymd(2024, 3, 1), "-1", Ymd(2024, 2, 29)},   // the leap day
        // From the last calendar day, and from a date past the calendar's
        // end: the walk starts at the latest day not after the start.
        {Ymd(2024, 12, 31), "-1", Ymd(2024, 12, 30)},
        {Ymd(2025, 3, 1), "-1", Ymd(2024, 12, 31)},
        {Ymd(2025, 3, 1), "-2", Ymd(2024, 12, 30)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Count(c.start, c.n), c.expected) << c.start.toDMY() << " " << c.n;
}

TEST_F(WorkingDaysTest, ResultUnchangedWhenTheCalendarEndsFirst) {
    EXPECT_EQ(Count(Ymd(2024, 1, 5), "1"), kUnchanged);  // empty calendar
    EXPECT_EQ(Count(Ymd(2024, 1, 5), "-1"), kUnchanged);
    testing::LoadCalendar(db.db());
    EXPECT_EQ(Count(Ymd(2024, 12, 30), "5"), kUnchanged);   // past the last day
    EXPECT_EQ(Count(Ymd(2025, 3, 1), "1"), kUnchanged);
    EXPECT_EQ(Count(Ymd(2024, 1, 1), "-1"), kUnchanged);    // nothing before the first
    EXPECT_EQ(Count(Ymd(2023, 6, 1), "-1"), kUnchanged);
    EXPECT_EQ(Count(Ymd(2024, 1, 5), "1.5"), kUnchanged);   // never a whole count
    EXPECT_EQ(Count(Ymd(2024, 1, 8), "-1.5"), kUnchanged);
}

TEST_F(WorkingDaysTest, ZeroDaysIsTheStartDate) {
    testing::LoadCalendar(db.db());
    // Whether or not the day before is a working day.
    EXPECT_EQ(Count(Ymd(2024, 1, 8), "0"), Ymd(2024, 1, 8));
    EXPECT_EQ(Count(Ymd(2024, 1, 9), "0"), Ymd(2024, 1, 9));
}

TEST_F(WorkingDaysTest, DueDateOnlyFromAStartTheCalendarHolds) {
    testing::LoadCalendar(db.db());
    struct Case {
        Date start;
        const char* n;
        Date expected;
    } cases[] = {
        {Ymd(2024, 1, 1), "1", Ymd(2024, 1, 2)},    // the calendar's first day
        {Ymd(2024, 1, 5), "15", Ymd(2024, 1, 26)},
        {Ymd(2023, 12, 31), "1", Date()},           // before the calendar
        {Ymd(2024, 12, 20), "15", Date()},          // the calendar ends first
        {Date(), "1", Date()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(working_days::DueDate(db.db(), c.start, Amount(c.n)), c.expected)
            << c.start.toDMY() << " + " << c.n;
}

TEST_F(WorkingDaysTest, ForwardFollowsTheIdentifierOrder) {
    testing::AddCalendarDay(db.db(), 1, Ymd(2024, 1, 10), 0, "");
    testing::AddCalendarDay(db.db(), 2, Ymd(2024, 1, 9), 0, "");
    testing::AddCalendarDay(db.db(), 3, Ymd(2024, 1, 11), 0, "");
    EXPECT_EQ(Count(Ymd(2024, 1, 8), "1"), Ymd(2024, 1, 10));
    EXPECT_EQ(Count(Ymd(2024, 1, 8), "2"), Ymd(2024, 1, 9));
    // Backward goes by date.
    EXPECT_EQ(Count(Ymd(2024, 1, 12), "-1"), Ymd(2024, 1, 11));
}

}  // namespace
}  // namespace kodavi
