#include <gtest/gtest.h>

#include "acts/yearly_minimums.h"
#include "acts/act_panel_calc.h"
#include "liquidation/late_interest.h"
#include "runtime/values/clock.h"
#include "support/calc_fixtures.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

using testing::Amount;
using testing::Ymd;

class ActLiquidationTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::LoadRateTables(db.db());
        testing::LoadInterestTable(db.db());
        calc.record().deedDate = Ymd(2024, 7, 10);
    }
    ActLiquidation& rec() { return calc.record(); }
    // Chooses the act and runs the liquidation, as the panel does.
    void Act(int code, const char* moa, const char* mode = "") {
        rec().act.code = code;
        rec().act.compareMode = mode;
        rec().act.operationAmount = Amount(moa);
        calc.LookUpActRateLine();
        calc.Liquidate();
    }

    FixedClock clock{Ymd(2024, 9, 15)};
    testing::FreshDatabase db;
    ActPanelCalc calc{db.db()};
};

TEST_F(ActLiquidationTest, StartsFromOneUnitAndTheLocalCurrency) {
    const ActLiquidation fresh;
    EXPECT_EQ(fresh.act.quantity, 1);
    EXPECT_EQ(fresh.fee.quantity, 1);
    EXPECT_EQ(fresh.exchangeRate, Money::fromInt(1));
}

TEST_F(ActLiquidationTest, RateLineInForceIsTheHighestLineOfTheDeedYear) {
    struct Case {
        int code;
        Date deed;
        int line;
        const char* rate;
        int interest;
        int carriesFee;
    } cases[] = {
        // Lines 3 (01/02) and 2 (01/11) in 2024: line 3, also in December
        // and in January, before either date.
        {100, Ymd(2024, 12, 20), 3, "12", 1, 1},
        {100, Ymd(2024, 1, 5), 3, "12", 1, 1},
        {100, Ymd(2023, 6, 1), 1, "10", 0, 1},
        // The year changes at midnight of 31/12.
        {100, Ymd(2023, 12, 31), 1, "10", 0, 1},
        {100, Ymd(2024, 1, 1), 3, "12", 1, 1},
        // No line in the year: zeros, and the act loses its fee.
        {100, Ymd(2022, 6, 1), 0, "0", 0, 0},
        {106, Ymd(2024, 6, 1), 0, "0", 0, 0},
        {101, Ymd(2024, 6, 1), 1, "5", 1, 0},
        {4321, Ymd(2024, 6, 1), 0, "0", 0, 0},  // no such act
    };
    for (const Case& c : cases) {
        rec() = ActLiquidation{};
        rec().act.code = c.code;
        rec().deedDate = c.deed;
        rec().actCarriesFee = 1;
        calc.LookUpActRateLine();
        EXPECT_EQ(rec().act.lineId, c.line) << c.code << " " << c.deed.toDMY();
        EXPECT_EQ(rec().act.rate, Amount(c.rate)) << c.code << " " << c.deed.toDMY();
        EXPECT_EQ(rec().act.interestFlag, c.interest) << c.code << " " << c.deed.toDMY();
        EXPECT_EQ(rec().actCarriesFee, c.carriesFee) << c.code << " " << c.deed.toDMY();
    }
    // An act without a line in the deed's year totals 0, never the minimum.
    rec() = ActLiquidation{};
    rec().deedDate = Ymd(2024, 6, 1);
    rec().actMinimum = Amount("250");
    Act(106, "100000");
    EXPECT_EQ(rec().act.total, Money());
}

TEST_F(ActLiquidationTest, FeeLineYearIsTodayUnlessRectifying) {
    rec().deedDate = Ymd(2023, 11, 30);
    rec().fee.code = 10;
    calc.LookUpFeeRateLine();  // today is in 2024
    EXPECT_EQ(rec().fee.lineId, 2);
    EXPECT_EQ(rec().fee.rate, Amount("3"));
    EXPECT_EQ(rec().fee.interestFlag, 1);
    EXPECT_EQ(rec().fee.description, "TASA GENERAL");
    rec().rectification = 1;
    calc.LookUpFeeRateLine();
    EXPECT_EQ(rec().fee.lineId, 1);
    EXPECT_EQ(rec().fee.rate, Amount("2"));
    EXPECT_EQ(rec().fee.interestFlag, 0);
    // No line for the year: zeros and no description.
    rec().fee.code = 11;
    calc.LookUpFeeRateLine();
    EXPECT_EQ(rec().fee.lineId, 0);
    EXPECT_EQ(rec().fee.fixed, Money());
    EXPECT_EQ(rec().fee.description, "");
}

TEST_F(ActLiquidationTest, TaxableBaseInLocalCurrencyOrTheComparableAmount) {
    struct Case {
        const char* moa;
        const char* rate;
        const char* mca;
        const char* base;
    } cases[] = {
        {"1000", "3.5", "5000", "5000"},
        {"1000", "3.5", "2000", "3500"},
        {"1000", "3.5", "3500", "3500"},
        {"1000", "1", "0", "1000"},
        // Currency product rounded to four decimals, ties to even:
        // 1000.01 × 1.235 = 1235.01235.
        {"1000.01", "1.235", "0", "1235.0124"},
        {"1000.03", "1.235", "0", "1235.0370"},
    };
    for (const Case& c : cases) {
        rec().exchangeRate = Amount(c.rate);
        rec().act.operationAmount = Amount(c.moa);
        rec().act.comparableAmount = Amount(c.mca);
        rec().fee.operationAmount = Amount(c.moa);
        rec().fee.comparableAmount = Amount(c.mca);
        calc.ActTaxableBase();
        calc.FeeTaxableBase();
        EXPECT_EQ(rec().act.taxableAmount, Amount(c.base)) << c.moa << " × " << c.rate;
        EXPECT_EQ(rec().fee.taxableAmount, Amount(c.base)) << c.moa << " × " << c.rate;
    }
}

TEST_F(ActLiquidationTest, ComparableAmountModes) {
    // What each mode leaves in the comparable amount is the panel's doing;
    // the computation takes whatever the record holds.
    struct Case {
        int code;
        const char* mode;
        const char* mca;
        const char* mia;
        const char* total;
    } cases[] = {
        {101, "N", "0", "80000", "400"},         // 5 o/oo of the operation
        {100, "C", "100000", "100000", "1200"},  // typed valuation above it
        {100, "C", "50000", "80000", "960"},     // below it
        {104, "V", "120000", "120000", "840"},   // sum of the property valuations
        {105, "H", "0", "80000", "480"},         // reset to 0 after the shares
    };
    for (const Case& c : cases) {
        rec() = ActLiquidation{};
        rec().deedDate = Ymd(2024, 7, 10);
        rec().act.comparableAmount = Amount(c.mca);
        Act(c.code, "80000", c.mode);
        EXPECT_EQ(rec().act.taxableAmount, Amount(c.mia)) << c.mode;
        EXPECT_EQ(rec().act.total, Amount(c.total)) << c.mode;
    }
}

TEST_F(ActLiquidationTest, CompareModeITaxesBothChargesOnTheirRates) {
    rec().fee.code = 11;  // fixed 300.00, no rate
    rec().fee.operationAmount = Amount("50000");
    calc.LookUpFeeRateLine();
    ASSERT_EQ(rec().fee.fixed, Amount("300"));
    rec().feeMinimum = Amount("120");
    Act(103, "50000", "I");  // 8 o/oo and fixed 200.00
    EXPECT_EQ(rec().act.fixed, Money());
    EXPECT_EQ(rec().fee.fixed, Money());
    EXPECT_EQ(rec().act.total, Amount("400"));
    EXPECT_EQ(rec().fee.total, Money());  // no rate: 0, never the minimum
    EXPECT_EQ(rec().total, Amount("400"));
    // The fee's mode "I" does the same to the act.
    rec().act.compareMode = "C";
    rec().fee.compareMode = "I";
    calc.LookUpActRateLine();
    calc.Liquidate();
    EXPECT_EQ(rec().act.fixed, Money());
    EXPECT_EQ(rec().act.total, Amount("400"));
}

TEST_F(ActLiquidationTest, PerMilleTotalRoundsToFourDecimalsTiesToEven) {
    // 1234567.89 × 5 / 1000 = 6172.83945.
    Act(101, "1234567.89", "N");
    EXPECT_EQ(rec().act.total, Amount("6172.8394"));
    // 1234567.91 × 5 / 1000 = 6172.83955.
    Act(101, "1234567.91", "N");
    EXPECT_EQ(rec().act.total, Amount("6172.8396"));
}

TEST_F(ActLiquidationTest, ExemptionByPercentageOrAmount) {
    struct Case {
        const char* moa;
        const char* percent;
        const char* amount;
        const char* mia;
        const char* total;
    } cases[] = {
        {"100000", "12.5", "0", "87500", "437.5"},
        {"100000", "0", "30000", "70000", "350"},
        {"100000", "100", "0", "0", "0"},
        // 1234.57 × 33.333 = 41151.92181 -> 41151.9218; / 100 -> 411.5192.
        // 823.0508 × 5 / 1000 = 4.115254 -> 4.1153, not raised to the minimum.
        {"1234.57", "33.333", "0", "823.0508", "4.1153"},
        // More exempted than the base: negative, and no minimum.
        {"1000", "0", "5000", "-4000", "-20"},
        // A tiny exemption still keeps the minimum away.
        {"10000", "0.001", "0", "9999.9", "49.9995"},
    };
    for (const Case& c : cases) {
        rec() = ActLiquidation{};
        rec().deedDate = Ymd(2024, 7, 10);
        rec().actMinimum = Amount("250");
        rec().act.exemptionPercent = Amount(c.percent);
        rec().act.exemptionAmount = Amount(c.amount);
        Act(101, c.moa, "N");
        EXPECT_EQ(rec().act.taxableAmount, Amount(c.mia)) << c.moa << " " << c.percent;
        EXPECT_EQ(rec().act.total, Amount(c.total)) << c.moa << " " << c.percent;
    }
    // The same rules on the fee side.
    rec() = ActLiquidation{};
    rec().deedDate = Ymd(2024, 7, 10);
    rec().fee.code = 10;
    rec().fee.exemptionPercent = Amount("12.5");
    rec().fee.operationAmount = Amount("100000");
    calc.LookUpFeeRateLine();
    calc.Liquidate();
    EXPECT_EQ(rec().fee.taxableAmount, Amount("87500"));
    EXPECT_EQ(rec().fee.total, Amount("262.5"));
}

TEST_F(ActLiquidationTest, FixedAmountTimesQuantity) {
    struct Case {
        int quantity;
        const char* percent;
        const char* amount;
        const char* fixed;
        const char* total;
        const char* line = "1500";
    } cases[] = {
        {1, "0", "0", "1500", "1500"},
        {3, "0", "0", "4500", "4500"},
        {3, "0", "500", "4500", "4000"},
        {3, "10", "0", "4500", "4050"},
        // 4500 × 0.33333 = 1499.985 in one step.
        {3, "33.333", "0", "4500", "3000.015"},
        {999, "0", "0", "1498500", "1498500"},
        // 999.99 × 2.5001 / 100 = 25.000749975 rounded once: 25.0007. Rounded
        // after the product and again after the division it would be 25.0008.
        {1, "2.5001", "0", "999.99", "974.9893", "999.99"},
    };
    for (const Case& c : cases) {
        rec() = ActLiquidation{};
        rec().deedDate = Ymd(2024, 7, 10);
        rec().actMinimum = Amount("250000");
        db.db().Execute(
            "UPDATE ALICUOTASSELLOSLINEAACTOS SET AlicuotasSellosLineaFijo = ? "
            "WHERE AlicuotasSellosId = 102",
            {Value(Amount(c.line))});
        rec().act.code = 102;
        rec().act.quantity = c.quantity;
        rec().act.exemptionPercent = Amount(c.percent);
        rec().act.exemptionAmount = Amount(c.amount);
        ASSERT_TRUE(calc.ActQuantityLeft());
        EXPECT_EQ(rec().act.fixed, Amount(c.fixed)) << c.quantity;
        EXPECT_EQ(rec().act.lineFixed, Amount(c.line));
        // A fixed amount is never raised to the minimum.
        EXPECT_EQ(rec().act.total, Amount(c.total)) << c.quantity << " " << c.percent;
    }
}

TEST_F(ActLiquidationTest, LookingTheLineUpAgainKeepsTheQuantity) {
    rec().act.code = 102;
    rec().act.quantity = 3;
    ASSERT_TRUE(calc.ActQuantityLeft());
    ASSERT_EQ(rec().act.total, Amount("4500"));
    // The code field left a second time: the line is read again.
    calc.LookUpActRateLine();
    calc.Liquidate();
    EXPECT_EQ(rec().act.fixed, Amount("4500"));
    EXPECT_EQ(rec().act.total, Amount("4500"));
    // The fee side too.
    rec().fee.code = 11;
    rec().fee.quantity = 2;
    ASSERT_TRUE(calc.FeeQuantityLeft());
    calc.LookUpFeeRateLine();
    calc.Liquidate();
    EXPECT_EQ(rec().fee.fixed, Amount("600"));
    EXPECT_EQ(rec().fee.total, Amount("600"));
    // A quantity below 1 is refused: back to one unit, the line's own
    // amount, and no new liquidation.
    for (int refused : {0, -2}) {
        rec().act.quantity = refused;
        EXPECT_FALSE(calc.ActQuantityLeft());
        EXPECT_EQ(rec().act.quantity, 1);
        EXPECT_EQ(rec().act.fixed, Amount("1500"));
        EXPECT_EQ(rec().act.total, Amount("4500"));
        rec().fee.quantity = refused;
        EXPECT_FALSE(calc.FeeQuantityLeft());
        EXPECT_EQ(rec().fee.quantity, 1);
        EXPECT_EQ(rec().fee.fixed, Amount("300"));
        EXPECT_EQ(rec().fee.total, Amount("600"));
    }
}

TEST_F(ActLiquidationTest, YearlyMinimumsOfActAndFee) {
    int found = -1;
    yearly_minimums::Execute(db.db(), rec().deedDate, found);
    ASSERT_EQ(found, 1);
    calc.ReadParameters();
    ASSERT_EQ(rec().actMinimum, Amount("250"));
    ASSERT_EQ(rec().feeMinimum, Amount("120"));

    rec().fee.code = 10;
    rec().fee.operationAmount = Amount("10000");
    calc.LookUpFeeRateLine();
    Act(101, "10000", "N");
    EXPECT_EQ(rec().act.total, Amount("250"));  // 50 raised
    EXPECT_EQ(rec().fee.total, Amount("120"));  // 30 raised
    EXPECT_EQ(rec().total, Amount("370"));
    // Above the minimum: as computed.
    rec().fee.operationAmount = Amount("100000");
    Act(101, "100000", "N");
    EXPECT_EQ(rec().act.total, Amount("500"));
    EXPECT_EQ(rec().fee.total, Amount("300"));
    // A total of 0 stays 0.
    rec().fee.operationAmount = Money();
    Act(101, "0", "N");
    EXPECT_EQ(rec().act.total, Money());
    EXPECT_EQ(rec().fee.total, Money());
    // An exempted fee is not raised, however small the exemption.
    rec().fee.operationAmount = Amount("10000");
    rec().fee.exemptionPercent = Amount("0.001");
    Act(101, "10000", "N");
    EXPECT_EQ(rec().fee.taxableAmount, Amount("9999.9"));
    EXPECT_EQ(rec().fee.total, Amount("29.9997"));
    rec().fee.exemptionPercent = Money();
    rec().fee.exemptionAmount = Amount("1");
    calc.Liquidate();
    EXPECT_EQ(rec().fee.total, Amount("29.997"));
    rec().fee.exemptionAmount = Money();
    // Just below the minimum is raised: 249.9999.
    Act(101, "49999.98", "N");
    EXPECT_EQ(rec().act.total, Amount("250"));
    // A small fixed amount is not raised.
    testing::AddAct(db.db(), 107, "CERTIFICACION");
    testing::AddActLine(db.db(), 107, 1, Ymd(2024, 1, 1), Money(), Amount("100"));
    Act(107, "0", "N");
    EXPECT_EQ(rec().act.total, Amount("100"));
}

TEST_F(ActLiquidationTest, ForeignCurrencyAtTheDeedsExchangeRate) {
    rec().exchangeRate = Amount("950.5");
    Act(100, "1000", "C");  // 12 o/oo of 950500
    EXPECT_EQ(rec().act.taxableAmount, Amount("950500"));
    EXPECT_EQ(rec().act.total, Amount("11406"));
    rec().act.comparableAmount = Amount("1000000");
    calc.Liquidate();
    EXPECT_EQ(rec().act.total, Amount("12000"));
}

TEST_F(ActLiquidationTest, InterestFromTheDeedDateToTodayOnTheTotalsAfterTheMinimum) {
    rec().actMinimum = Amount("250");
    rec().fee.code = 10;
    rec().fee.operationAmount = Amount("100000");
    calc.LookUpFeeRateLine();
    Act(101, "10000", "N");  // 50 raised to 250
    Money expectedAct, expectedFee;
    late_interest::Execute(db.db(), Ymd(2024, 7, 10), Ymd(2024, 9, 15), Amount("250"), expectedAct);
    late_interest::Execute(db.db(), Ymd(2024, 7, 10), Ymd(2024, 9, 15), Amount("300"), expectedFee);
    // 21 d × 0.16 + 31 × 0.17 + 15 × 0.18 = 11.33 %: 28.325, half up.
    EXPECT_EQ(expectedAct, Amount("28.33"));
    EXPECT_EQ(expectedFee, Amount("33.99"));
    EXPECT_EQ(rec().act.interest, expectedAct);
    EXPECT_EQ(rec().fee.interest, expectedFee);
    EXPECT_EQ(rec().today, Ymd(2024, 9, 15));
    // Interest is never part of the total.
    EXPECT_EQ(rec().total, Amount("550"));
    // Without the interest flag: none.
    Act(105, "100000", "H");
    EXPECT_EQ(rec().act.interest, Money());
}

TEST_F(ActLiquidationTest, InterestRunsToTheRealDateAfter2039) {
    testing::AddActLine(db.db(), 101, 2, Ymd(2044, 1, 1), Amount("5"), Money(), 1);
    testing::AddInterestMonth(db.db(), 2044, 12, 31, 0.1);
    testing::AddInterestMonth(db.db(), 2045, 1, 31, 0.1);
    testing::AddInterestMonth(db.db(), 2045, 2, 28, 0.1);
    testing::AddInterestMonth(db.db(), 2045, 3, 31, 0.1);
    FixedClock later(Ymd(2045, 3, 1));
    rec().deedDate = Ymd(2044, 12, 1);
    Act(101, "200000", "N");  // total 1000
    EXPECT_EQ(rec().today, Ymd(2045, 3, 1));
    // 30 + 31 + 28 + 1 = 90 days at 0.1 %.
    EXPECT_EQ(rec().act.interest, Amount("90"));
}

}  // namespace
}  // namespace kodavi
