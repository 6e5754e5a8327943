#include <gtest/gtest.h>

#include "liquidation/late_interest.h"
#include "liquidation/payments_on_account.h"
#include "support/calc_fixtures.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

using testing::Amount;
using testing::Ymd;

class InterestTest : public ::testing::Test {
protected:
    Money Interest(Date start, Date end, const std::string& amount) {
        Money out = Amount("99");  // written on every call
        late_interest::Execute(db.db(), start, end, Amount(amount), out);
        return out;
    }
    testing::FreshDatabase db;
};

// Months with one daily rate each, charged for the given days.
TEST_F(InterestTest, ChargesTheDaysAfterTheStartUpToTheEnd) {
    testing::AddInterestMonth(db.db(), 2006, 3, 31, 0.1);
    testing::AddInterestMonth(db.db(), 2006, 4, 30, 0.1);
    testing::AddInterestMonth(db.db(), 2006, 5, 31, 0.1);
    // 56 days at 0.1 % a day.
    EXPECT_EQ(Interest(Ymd(2006, 3, 10), Ymd(2006, 5, 5), "1000"), Amount("56"));
    // Same month: only the days between the two dates.
    EXPECT_EQ(Interest(Ymd(2006, 4, 10), Ymd(2006, 4, 25), "1000"), Amount("15"));
    // The end day is charged, the start day is not.
    EXPECT_EQ(Interest(Ymd(2006, 4, 10), Ymd(2006, 4, 11), "1000"), Amount("1"));
    // An end day at the month's charged days: the whole month counts.
    EXPECT_EQ(Interest(Ymd(2006, 3, 31), Ymd(2006, 4, 30), "1000"), Amount("30"));
}

TEST_F(InterestTest, EachMonthAtItsOwnRate) {
    testing::LoadInterestTable(db.db());
    struct Case {
        Date start, end;
        const char* amount;
        const char* interest;
    } cases[] = {
        // Jan 11 d × 0.10 + Feb 29 × 0.11 + Mar 31 × 0.12 + Apr 10 × 0.13 = 9.31 %
        {Ymd(2024, 1, 20), Ymd(2024, 4, 10), "10000", "931"},
        // Across the year end: Dec 16 d × 0.08 + Jan 31 × 0.10 + Feb 5 × 0.11
        // = 4.93 % of 1234.56 = 60.864
        {Ymd(2023, 12, 15), Ymd(2024, 2, 5), "1234.56", "60.86"},
        // From 31/12/2023 to 31/12/2024: every month of 2024 in full,
        // 3.10 + 3.19 + 3.72 + 3.90 + 4.34 + 4.50 + 4.96 + 5.27 + 5.40 + 5.89
        // + 6.00 + 6.51 = 56.78 %.
        {Ymd(2023, 12, 31), Ymd(2024, 12, 31), "100", "56.78"},
        // Same month, 15 days at 0.12.
        {Ymd(2024, 3, 5), Ymd(2024, 3, 20), "1000", "18"},
        // Over three years: Nov 2023 15 d × 0.08 + Dec 31 × 0.08 + all of 2024
        // (56.78) + Jan 2025 31 × 0.15 + Feb 10 × 0.15 = 66.61 %.
        {Ymd(2023, 11, 15), Ymd(2025, 2, 10), "1000", "666.1"},
        // Up to the leap day: Feb 2024 is charged for its 29 days.
        {Ymd(2024, 1, 31), Ymd(2024, 2, 29), "1000", "31.9"},
        // Over it: 29/02 at 0.11 and 01/03 at 0.12.
        {Ymd(2024, 2, 28), Ymd(2024, 3, 1), "1000", "2.3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Interest(c.start, c.end, c.amount), Amount(c.interest))
            << c.start.toDMY() << " - " << c.end.toDMY();
}

TEST_F(InterestTest, NothingToCharge) {
    testing::LoadInterestTable(db.db());
    EXPECT_EQ(Interest(Ymd(2024, 1, 1), Ymd(2024, 3, 1), "0"), Money());
    EXPECT_EQ(Interest(Ymd(2024, 3, 1), Ymd(2024, 3, 1), "1000"), Money());
    EXPECT_EQ(Interest(Ymd(2024, 3, 2), Ymd(2024, 3, 1), "1000"), Money());
    // A period outside the table.
    EXPECT_EQ(Interest(Ymd(2030, 1, 1), Ymd(2030, 6, 1), "1000"), Money());
    // No start at all: not every month of the table since the empty date.
    EXPECT_EQ(Interest(Date(), Ymd(2024, 3, 1), "1000"), Money());
    EXPECT_EQ(Interest(Date(), Ymd(2025, 12, 12), "5000"), Money());
}

TEST_F(InterestTest, FinalRoundingIsHalfUpTowardPlusInfinity) {
    testing::AddInterestMonth(db.db(), 2006, 3, 31, 0.1);
    // One day at 0.1 %: 12.345 and -12.345 before rounding.
    EXPECT_EQ(Interest(Ymd(2006, 3, 1), Ymd(2006, 3, 2), "12345"), Amount("12.35"));
    EXPECT_EQ(Interest(Ymd(2006, 3, 1), Ymd(2006, 3, 2), "-12345"), Amount("-12.34"));
}

TEST_F(InterestTest, RatesAndMonthSumsAreRoundedToFourDecimalsBeforeTheyAreUsed) {
    // 0.12345 % a day. The month sum 31 × 0.12345 = 3.82695 becomes 3.8270
    // (tie to the even digit); the start-day correction uses the rate itself
    // as currency, 0.1234 (tie to even), ten times: 1.234. On 10000:
    // 382.70 - 123.40 = 259.30, where 21 days at the unrounded rate would
    // give 259.25.
    testing::AddInterestMonth(db.db(), 2006, 3, 31, 0.12345);
    EXPECT_EQ(Interest(Ymd(2006, 3, 10), Ymd(2006, 3, 31), "10000"), Amount("259.3"));
    // The end-month correction too: 11 days after the 20th at 0.1234.
    // 382.70 - 123.40 - 135.74 = 123.56.
    EXPECT_EQ(Interest(Ymd(2006, 3, 10), Ymd(2006, 3, 20), "10000"), Amount("123.56"));
}

TEST_F(InterestTest, MonthCorrectionsFollowTheTableNotTheCalendar) {
    // May charged for 30 days only.
    testing::AddInterestMonth(db.db(), 2006, 5, 30, 0.1);
    testing::AddInterestMonth(db.db(), 2006, 6, 30, 0.1);
    // Start on the 31st: the correction takes back 31 days of a 30-day month,
    // so 10 calendar days are charged as 9.
    EXPECT_EQ(Interest(Ymd(2006, 5, 31), Ymd(2006, 6, 10), "1000"), Amount("9"));
    // End on the 31st of a 30-day month: nothing taken back at the end.
    EXPECT_EQ(Interest(Ymd(2006, 5, 20), Ymd(2006, 5, 31), "1000"), Amount("10"));
    // A leap February charged for 28 days: ending on the 29th takes nothing
    // back, starting on it takes back 29 days.
    testing::AddInterestMonth(db.db(), 2008, 2, 28, 0.1);
    testing::AddInterestMonth(db.db(), 2008, 3, 31, 0.1);
    EXPECT_EQ(Interest(Ymd(2008, 2, 20), Ymd(2008, 2, 29), "1000"), Amount("8"));
    EXPECT_EQ(Interest(Ymd(2008, 2, 29), Ymd(2008, 3, 5), "1000"), Amount("4"));
}

TEST_F(InterestTest, MissingAndDuplicateMonths) {
    testing::AddInterestMonth(db.db(), 2006, 3, 31, 0.1);
    testing::AddInterestMonth(db.db(), 2006, 5, 31, 0.1);
    // April missing: neither charged nor corrected; March 21 d + May 5 d.
    EXPECT_EQ(Interest(Ymd(2006, 3, 10), Ymd(2006, 5, 5), "1000"), Amount("26"));
    // A second March row: charged twice, corrected twice.
    testing::AddInterestMonth(db.db(), 2006, 3, 31, 0.1);
    EXPECT_EQ(Interest(Ymd(2006, 3, 10), Ymd(2006, 3, 20), "1000"), Amount("20"));
}

class PaymentsOnAccountTest : public InterestTest {
protected:
    void SetUp() override { testing::LoadInterestTable(db.db()); }
    Money WithPayment(Date paid, const char* paidAmount, Date calc = Ymd(2024, 4, 10)) {
        Money out = Amount("99");
        payments_on_account::Execute(db.db(), Ymd(2024, 1, 20), paid, calc, Amount("10000"),
                                   Amount(paidAmount), out);
        return out;
    }
};

TEST_F(PaymentsOnAccountTest, PaidOnTimeChargesOnlyTheBalance) {
    // 9.31 % from the due date to the calculation date on 6000.
    EXPECT_EQ(WithPayment(Ymd(2024, 1, 15), "4000"), Amount("558.6"));
    // On the due date itself is on time.
    EXPECT_EQ(WithPayment(Ymd(2024, 1, 20), "4000"), Amount("558.6"));
    // The whole tax paid on time: nothing.
    EXPECT_EQ(WithPayment(Ymd(2024, 1, 15), "10000"), Money());
    EXPECT_EQ(WithPayment(Ymd(2024, 1, 15), "12000"), Money());
}

TEST_F(PaymentsOnAccountTest, LatePaymentSettlesInterestFirst) {
    // Up to 10/02: 2.2 % of 10000 = 220. Balance 10000 + 220 - 4000 = 6220,
    // then 7.11 % of 6220 = 442.242 up to 10/04.
    EXPECT_EQ(WithPayment(Ymd(2024, 2, 10), "4000"), Amount("662.24"));
    // Paying tax and interest accrued: only the interest up to the payment.
    EXPECT_EQ(WithPayment(Ymd(2024, 2, 10), "10220"), Amount("220"));
    // A calculation date not after the payment date: the first part only.
    EXPECT_EQ(WithPayment(Ymd(2024, 2, 10), "4000", Ymd(2024, 2, 10)), Amount("220"));
    EXPECT_EQ(WithPayment(Ymd(2024, 2, 10), "4000", Ymd(2024, 2, 1)), Amount("220"));
}

TEST_F(PaymentsOnAccountTest, NoPaymentGivesZero) {
    EXPECT_EQ(WithPayment(Ymd(2024, 2, 10), "0"), Money());
    EXPECT_EQ(WithPayment(Ymd(2024, 2, 10), "-5"), Money());
}

TEST_F(PaymentsOnAccountTest, NoDueDateGivesZeroWhateverThePayment) {
    for (const Date paid : {Date(), Ymd(2024, 1, 15), Ymd(2024, 2, 10)}) {
        for (const char* amount : {"0", "4000", "10000", "12000"}) {
            Money out = Amount("99");
            payments_on_account::Execute(db.db(), Date(), paid, Ymd(2024, 4, 10),
                                         Amount("10000"), Amount(amount), out);
            EXPECT_EQ(out, Money()) << paid.toDMY() << " " << amount;
        }
    }
}

}  // namespace
}  // namespace kodavi
