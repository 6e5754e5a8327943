#pragma once
// The liquidation of a declaration: from the sums of its acts and the
// figures of its header to its totals — tax and fee, the notaries' college
// contribution deducted from the tax, interest for late filing, the total
// and the amount to deposit. It writes nothing; the deed panel shows the
// totals and the deed store saves them with the declaration.
#include <functional>
#include <optional>

#include "acts/working_tables.h"
#include "runtime/database/dao.h"
#include "runtime/values/date.h"
#include "runtime/values/money.h"

namespace kodavi::deed_liquidation {

// Deeds dated after this day (8 May 2019) get no college contribution.
Date CollegeCutOver();

// The college percentage of the parameters record (its last row);
// nullopt when the record has no row.
std::optional<Money> CollegePercent(Database& db);

struct Inputs {
    working_tables::ActSums acts;
    int16_t declarationType = 0;      // 1 deed, 2 foreign deed, 3 other procedures, 4 bis
    std::optional<Money> agentState;  // the responsible agent's; nullopt: no such agent
    Date deedDate;
    Money collegePercent;
    Money taxPayment, feePayment;  // payments on account
    Date taxPaymentDate, feePaymentDate;
    Money taxFolios, feeFolios;  // folio stamps
    Date dueDate;                // interest runs from it ...
    Date loadDate;               // ... to the declaration's load date
};

struct Totals {
    Money tax, taxBearingInterest, fee, feeBearingInterest;
    Money college;  // deducted from the tax
    Money taxSubtotal, feeSubtotal;
    Money taxInterest, feeInterest;
    Money total, deposit;
};

// The contribution: the tax times the college percentage / 100, for a deed
// (type 1) of an agent who is registered and neither foreign (state 4) nor
// government (5), dated on or before the cut-over day; otherwise 0.
Money CollegeContribution(const Inputs& in);

// The interest on the tax and on the fee for totals whose subtotals are set.
struct Interest {
    Money tax, fee;
};
using InterestRule = std::function<Interest(const Inputs&, const Totals&)>;

// The totals, with the interest that `interest` charges. A total below 0
// (payments on account larger than what is owed) leaves 0 to deposit.
Totals Compute(const Inputs& in, const InterestRule& interest);

// The interest charged from the rates tables: late interest on the tax
// subtotal, or, with a payment on account, on the interest-bearing tax; and
// on the interest-bearing fee. Nothing without a due date.
Interest LateInterest(Database& db, const Inputs& in, const Totals& t);

// Compute with LateInterest.
Totals Liquidate(Database& db, const Inputs& in);

}  // namespace kodavi::deed_liquidation
