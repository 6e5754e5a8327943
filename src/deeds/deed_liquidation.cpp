/*
 * Turns a declaration's act sums and header figures into its totals. Compute subtracts payments on
 * account and the college contribution, adds folio stamps, then asks an injected interest rule for
 * interest and clamps a negative total to zero. Liquidate plugs in LateInterest, which charges
 * from the rates tables through the database. The rule runs only after the subtotals are set,
 * because LateInterest reads them.
 */
#include "deeds/deed_liquidation.h"

#include "agents/agent_rules.h"
#include "parameters/parametros_record.h"
#include "liquidation/late_interest.h"
#include "liquidation/payments_on_account.h"

namespace kodavi::deed_liquidation {

Date CollegeCutOver() { return Date::serialOf(2019, 5, 8); }

std::optional<Money> CollegePercent(Database& db) {
    const auto v = parametros_record::ReadLast(db, "ParametrosPorcEscribanos");
    if (!v) return std::nullopt;
    return v->toMoney();
}

Money CollegeContribution(const Inputs& in) {
    if (!in.agentState) return Money();
    const Money state = *in.agentState;
    if (state == Money::fromInt(agent_rules::kForeign) ||
        state == Money::fromInt(agent_rules::kGovernment) || in.declarationType != 1)
        return Money();
    // The comparison is strict, so a deed dated on the cut-over day itself still gets the
    // percentage.
    const Money rate = in.deedDate > CollegeCutOver() ? Money() : in.collegePercent;
    // Dividing by 100 turns the percentage into a share: tax 1000 at percent 2 gives 20.
    return Money::fromRaw((in.acts.tax * rate).raw() / 100);
}

Totals Compute(const Inputs& in, const InterestRule& interest) {
    Totals t;
    t.tax = in.acts.tax;
    t.taxBearingInterest = in.acts.taxBearingInterest;
    t.fee = in.acts.fee;
    t.feeBearingInterest = in.acts.feeBearingInterest;
    t.college = CollegeContribution(in);
    // Only the tax side bears the contribution. For example, tax 1000, payment 300, folios 50 and
    // college 20 give 730.
    t.taxSubtotal = t.tax - in.taxPayment + in.taxFolios - t.college;
    t.feeSubtotal = t.fee - in.feePayment + in.feeFolios;
    const Interest charged = interest(in, t);
    t.taxInterest = charged.tax;
    t.feeInterest = charged.fee;
    t.total = t.taxSubtotal + t.feeSubtotal + t.taxInterest + t.feeInterest;
    // Subtotals summing to -50 leave both the total and the deposit at 0, never a negative amount.
    if (t.total < Money()) {
        t.deposit = Money();
        t.total = Money();
    } else {
        t.deposit = t.total;
    }
    return t;
}

Interest LateInterest(Database& db, const Inputs& in, const Totals& t) {
    Interest charged;
    const Date end = in.loadDate;
    const Date due = in.dueDate;
    // Without a due date (no deed date yet, or a calendar that does not
    // reach it) nothing is late: interest from the empty date would charge
    // every month of the rates table.
    if (due.isEmpty()) return charged;
    // A tax payment on account charges on the interest-bearing tax from the payment's date.
    // Otherwise late interest runs on the whole tax subtotal.
    if (!in.taxPayment.isZero())
        payments_on_account::Execute(db, due, in.taxPaymentDate, end, t.taxBearingInterest,
                                     in.taxPayment, charged.tax);
    else
        late_interest::Execute(db, due, end, t.taxSubtotal, charged.tax);
    const Money base = t.feeBearingInterest;
    // The fee charges only on its interest-bearing part; a zero base leaves the fee interest at 0.
    if (!base.isZero()) {
        if (!in.feePayment.isZero())
            payments_on_account::Execute(db, due, in.feePaymentDate, end, base, in.feePayment,
                                         charged.fee);
        else
            late_interest::Execute(db, due, end, base, charged.fee);
    }
    return charged;
}

Totals Liquidate(Database& db, const Inputs& in) {
    // The lambda holds db by reference. The rule lives only for this call, so the reference is
    // valid while Compute uses it.
    return Compute(in, [&db](const Inputs& i, const Totals& t) { return LateInterest(db, i, t); });
}

}  // namespace kodavi::deed_liquidation
