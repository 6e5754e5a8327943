#include "deeds/deed_liquidation.h"

#include <gtest/gtest.h>

#include "agents/agent_rules.h"
#include "deeds/deed_fixtures.h"
#include "runtime/values/field_text.h"
#include "liquidation/late_interest.h"
#include "liquidation/payments_on_account.h"
#include "support/calc_fixtures.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

using namespace deed_fixtures;
using deed_liquidation::Inputs;
using deed_liquidation::Interest;
using deed_liquidation::Totals;
using testing::Ymd;

Interest NoInterest(const Inputs&, const Totals&) { return {}; }

// One row of the rule table: the figures that vary, the totals that follow.
// Every case has acts of tax 1 000 and fee 100 and a college percentage of 2.
struct Case {
    const char* name;
    int16_t type = 1;
    std::optional<int> agentState = 0;
    Date deedDate = Ymd(2019, 5, 8);
    Money taxPayment{}, feePayment{}, taxFolios{}, feeFolios{};
    Money college{}, total{}, deposit{};
};

Inputs InputsOf(const Case& c) {
    Inputs in;
    in.acts = {.tax = M(1000), .taxBearingInterest = M(600), .fee = M(100),
               .feeBearingInterest = M(40)};
    in.declarationType = c.type;
    if (c.agentState) in.agentState = Money::fromInt(*c.agentState);
    in.deedDate = c.deedDate;
    in.collegePercent = M(2);
    in.taxPayment = c.taxPayment;
    in.feePayment = c.feePayment;
    in.taxFolios = c.taxFolios;
    in.feeFolios = c.feeFolios;
    return in;
}

TEST(DeedLiquidation, TheRuleTable) {
    const Case cases[] = {
        // The college contribution: agent states, declaration types, cut-over day.
        {.name = "state 0, on the cut-over day", .college = M(20), .total = M(1080),
         .deposit = M(1080)},
        {.name = "the day before the cut-over", .deedDate = Ymd(2019, 5, 7), .college = M(20),
         .total = M(1080), .deposit = M(1080)},
        {.name = "the day after the cut-over", .deedDate = Ymd(2019, 5, 9), .college = M(0),
         .total = M(1100), .deposit = M(1100)},
        {.name = "state 1", .agentState = 1, .college = M(20), .total = M(1080), .deposit = M(1080)},
        {.name = "state 2", .agentState = 2, .college = M(20), .total = M(1080), .deposit = M(1080)},
        {.name = "state 3", .agentState = 3, .college = M(20), .total = M(1080), .deposit = M(1080)},
        {.name = "state 4 (foreign)", .agentState = 4, .college = M(0), .total = M(1100),
         .deposit = M(1100)},
        {.name = "state 5 (government)", .agentState = 5, .college = M(0), .total = M(1100),
         .deposit = M(1100)},
        {.name = "agent not registered", .agentState = std::nullopt, .college = M(0),
         .total = M(1100), .deposit = M(1100)},
        {.name = "type 2", .type = 2, .college = M(0), .total = M(1100), .deposit = M(1100)},
        {.name = "type 3", .type = 3, .college = M(0), .total = M(1100), .deposit = M(1100)},
        {.name = "type 4", .type = 4, .college = M(0), .total = M(1100), .deposit = M(1100)},
        // Payments on account and folio stamps.
        {.name = "payments and folios", .taxPayment = M(300), .feePayment = M(30),
         .taxFolios = M(5), .feeFolios = M(2), .college = M(20), .total = M(757),
         .deposit = M(757)},
        {.name = "payments leaving exactly nothing", .taxPayment = M(980), .feePayment = M(100),
         .college = M(20), .total = M(0), .deposit = M(0)},
        // A payment larger than the tax together with the contribution: the
        // tax subtotal is -10, the fee's 5 does not cover it.
        {.name = "payment over the tax, with the contribution", .taxPayment = M(990),
         .feePayment = M(95), .college = M(20), .total = M(0), .deposit = M(0)},
        {.name = "payment over the tax and the fee", .taxPayment = M(1500), .feePayment = M(200),
         .college = M(20), .total = M(0), .deposit = M(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Inputs in = InputsOf(c);
        const Totals t = deed_liquidation::Compute(in, NoInterest);
        EXPECT_EQ(t.tax, M(1000));
        EXPECT_EQ(t.fee, M(100));
        EXPECT_EQ(t.taxBearingInterest, M(600));
        EXPECT_EQ(t.feeBearingInterest, M(40));
        EXPECT_EQ(t.college, c.college);
        EXPECT_EQ(t.taxSubtotal, M(1000) - c.taxPayment + c.taxFolios - c.college);
        EXPECT_EQ(t.feeSubtotal, M(100) - c.feePayment + c.feeFolios);
        EXPECT_EQ(t.total, c.total);
        EXPECT_EQ(t.deposit, c.deposit);
    }
}

TEST(DeedLiquidation, TheCutOverIsTheEighthOfMay2019AndTheContributionKeepsFourDecimals) {
    bool error = false;
    std::string picture = "dd/mm/yy";
    EXPECT_EQ(deed_liquidation::CollegeCutOver(),
              field_text::CharToDate("08/05/2019", picture, error));
    Inputs in;
    in.acts.tax = M(1234, 5678);
    in.declarationType = 1;
    in.agentState = Money();
    in.deedDate = Ymd(2018, 1, 1);
    in.collegePercent = M(2, 5000);  // 2.5 %: 30.8641950 kept as 30.8641
    EXPECT_EQ(deed_liquidation::CollegeContribution(in), M(30, 8641));
}

TEST(DeedLiquidation, InterestIsChargedOnTheSubtotalsAndEntersTheTotal) {
    Inputs in;
    in.acts = {.tax = M(1000), .taxBearingInterest = M(600), .fee = M(100),
               .feeBearingInterest = M(40)};
    in.declarationType = 2;
    in.taxPayment = M(1200);  // the tax subtotal is -200
    Totals seen;
    const Totals t = deed_liquidation::Compute(in, [&](const Inputs&, const Totals& before) {
        seen = before;
        return Interest{.tax = M(3), .fee = M(4)};
    });
    EXPECT_EQ(seen.taxSubtotal, M(-200));
    EXPECT_EQ(seen.feeSubtotal, M(100));
    EXPECT_EQ(t.taxInterest, M(3));
    EXPECT_EQ(t.feeInterest, M(4));
    EXPECT_EQ(t.total, M(0));  // -200 + 100 + 7 is clamped
    in.taxPayment = M(900);
    EXPECT_EQ(deed_liquidation::Compute(in, [](const Inputs&, const Totals&) {
                  return Interest{.tax = M(3), .fee = M(4)};
              }).deposit,
              M(207));
}

TEST(DeedLiquidation, TheDatabaseGivesTheActsSumsTheAgentStateAndThePercentage) {
    testing::FreshDatabase f;
    EXPECT_FALSE(deed_liquidation::CollegePercent(f.db()).has_value());
    testing::AddParametersRow(f.db(), 1);
    f.db().Execute("UPDATE PARAMETROS SET ParametrosPorcEscribanos = ?", {Value(M(2))});
    EXPECT_EQ(deed_liquidation::CollegePercent(f.db()), M(2));

    EXPECT_EQ(working_tables::ActCount(f.db()), 0);
    for (int n = 1; n <= 3; ++n) {
        WorkingAct act = SampleAct(n, static_cast<int16_t>(100 + n));
        if (n == 3) act.alicInteres = 0;  // the tax of act 3 bears none, its fee does
        ASSERT_TRUE(working_act_add::Execute(f.db(), act));
    }
    EXPECT_EQ(working_tables::ActCount(f.db()), 3);
    // SampleAct: tax 1000 + n and 0.1234, fee 100 + n and 0.5; the tax of
    // acts 1 and 2 bears interest, the fee of acts 1 and 3.
    const working_tables::ActSums sums = working_tables::SumActs(f.db());
    EXPECT_EQ(sums.tax, M(3006, 3702));
    EXPECT_EQ(sums.taxBearingInterest, M(2003, 2468));
    EXPECT_EQ(sums.fee, M(307, 5000));
    EXPECT_EQ(sums.feeBearingInterest, M(205));

    auto agents = f.db().OpenTable("AGENTESSELLOS");
    agents->AddNew();
    agents->Set("AgentessellosId", Money::fromInt(7));
    agents->Set("AgentesSellosEstado", Money::fromInt(5));
    agents->Update();
    EXPECT_EQ(agent_rules::State(f.db(), Money::fromInt(7)), Money::fromInt(5));
    EXPECT_FALSE(agent_rules::State(f.db(), Money::fromInt(8)).has_value());
}

// Which amount each interest is charged on, checked against the interest
// services themselves.
TEST(DeedLiquidation, InterestBasesWithAndWithoutPaymentsOnAccount) {
    testing::FreshDatabase f;
    for (int month = 1; month <= 12; ++month)
        testing::AddInterestMonth(f.db(), 2024, month, 30, 0.1);
    Inputs in;
    in.acts = {.tax = M(1000), .taxBearingInterest = M(600), .fee = M(100),
               .feeBearingInterest = M(0)};
    in.declarationType = 2;
    in.dueDate = Ymd(2024, 3, 1);
    in.loadDate = Ymd(2024, 6, 1);
    in.feePayment = M(10);
    in.feePaymentDate = Ymd(2024, 2, 1);
    const auto interestOn = [&](Money amount) {
        Money interest;
        late_interest::Execute(f.db(), in.dueDate, in.loadDate, amount, interest);
        return interest;
    };

    // Without a payment on account: the whole tax subtotal, the acts that
    // bear no interest included; no fee bears interest, so none is charged
    // even with a payment on account of the fee.
    in.taxFolios = M(5);
    Totals t = deed_liquidation::Liquidate(f.db(), in);
    EXPECT_EQ(t.taxInterest, interestOn(M(1005)));
    EXPECT_GT(t.taxInterest, M(0));
    EXPECT_EQ(t.feeInterest, M(0));

    // With a payment on account: only the interest-bearing tax.
    in.taxPayment = M(100);
    in.taxPaymentDate = Ymd(2024, 2, 1);
    t = deed_liquidation::Liquidate(f.db(), in);
    Money expected;
    payments_on_account::Execute(f.db(), in.dueDate, in.taxPaymentDate, in.loadDate, M(600),
                                 M(100), expected);
    EXPECT_EQ(t.taxInterest, expected);
    EXPECT_EQ(t.taxInterest, interestOn(M(500)));

    // The fee that bears interest is charged with its payment on account.
    in.acts.feeBearingInterest = M(40);
    t = deed_liquidation::Liquidate(f.db(), in);
    EXPECT_EQ(t.feeInterest, interestOn(M(30)));
    EXPECT_EQ(t.total, t.taxSubtotal + t.feeSubtotal + t.taxInterest + t.feeInterest);

    // Tax paid on time, fee paid late: each by its own payment's date. The
    // fee's 40 bears 3 % up to 01/04 (1.20), the balance 31.20 then 6 % up to
    // 01/06 (1.872); paid on time it would be 9 % of 30, 2.70.
    in.taxPaymentDate = Ymd(2024, 2, 1);
    in.feePaymentDate = Ymd(2024, 4, 1);
    t = deed_liquidation::Liquidate(f.db(), in);
    EXPECT_EQ(t.feeInterest, M(3, 700));
    EXPECT_EQ(t.taxInterest, interestOn(M(500)));

    // No due date, no interest.
    in.dueDate = Date();
    t = deed_liquidation::Liquidate(f.db(), in);
    EXPECT_EQ(t.taxInterest, M(0));
    EXPECT_EQ(t.feeInterest, M(0));
}

}  // namespace
}  // namespace kodavi
