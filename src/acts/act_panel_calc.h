// WCARGAACTO_Calc — the act panel's tax computation
#pragma once
// The tax computation of the act panel ActPanel, as a unit over the
// liquidation record: rate lines, taxable bases, exemptions, fixed amounts,
// minimums, totals and interest. It reads the rate tables and writes nothing.
// The screen owns one; each routine keeps the panel's routine code in its
// comment.
#include "acts/act_liquidation.h"
#include "runtime/database/dao.h"

namespace kodavi {

class ActPanelCalc {
public:
    explicit ActPanelCalc(Database& db) : db_(db) {}

    ActLiquidation& record() { return rec_; }
    const ActLiquidation& record() const { return rec_; }

    // Reads the last row of PARAMETROS: act minimum, fee minimum and the code
    // of the single-dwelling act. The panel runs it once at start, after the
    // yearly minimums were refreshed for the deed date.
    void ReadParameters();  // U36V4K2
    Money singleDwellingCode() const { return singleDwellingCode_; }

    // Rate line of the act for the deed's year: line, rate, interest flag and
    // the carries-fee flag; fixed amount = quantity × the line's amount.
    void LookUpActRateLine();  // U38V4K2
    // Rate line of the fee for today's year (the deed's year in a
    // rectification): line, rate, interest flag and description; fixed
    // amount = fee quantity × the line's amount.
    void LookUpFeeRateLine();  // U45V4K2
    // Taxable amount before exemption: operation amount × exchange rate, or
    // the comparable amount when that is larger.
    void ActTaxableBase();  // U41V4K2
    void FeeTaxableBase();  // U47V4K2
    // The whole liquidation: bases, exemptions, totals, minimums, interest.
    void Liquidate();  // U42V4K2
    // Interest of the act total / of the fee total, from the deed date to
    // today, when the line carries the interest flag.
    void ActInterest();  // U53V4K2
    void FeeInterest();  // U54V4K2

    // Leaving the quantity field: the rate line is looked up again (which
    // applies the quantity) and, for a quantity of at least 1, the act is
    // liquidated. Returns false for a quantity below 1, which the panel
    // refuses ("La cantidad no puede ser cero"); the quantity then goes back
    // to 1 and the fixed amount is the line's own amount, without a new
    // liquidation.
    bool ActQuantityLeft();
    bool FeeQuantityLeft();

private:
    Database& db_;
    ActLiquidation rec_;
    Money singleDwellingCode_;
};

}  // namespace kodavi
