#include "acts/act_panel_calc.h"

#include <optional>

#include "liquidation/money_ratio.h"
#include "liquidation/late_interest.h"
#include "runtime/values/clock.h"

namespace kodavi {

namespace {

struct RateLine {
    int lineId = 0;
    Money rate;
    Money fixed;
    int interestFlag = 0;
};

// The line in force for a year: among the code's lines dated in that year,
// the one with the highest line identifier, whatever its day and month.
std::optional<RateLine> LineInForce(Database& db, const std::string& sql, int code, int year) {
    std::optional<RateLine> found;
    auto q = db.Select(sql, {Value(code)});
    for (; !q->Eof(); q->MoveNext()) {
        const Date d = q->Get(1).toDate();
        if (d.isEmpty() || d.year() != year) continue;
        found = RateLine{static_cast<int>(q->Get(0).toInt()), q->Get(2).toMoney(),
                         q->Get(3).toMoney(), static_cast<int>(q->Get(4).toInt())};
    }
    return found;
}

Money FixedTimesQuantity(Money lineFixed, int quantity) {
    return lineFixed * static_cast<int64_t>(quantity < 1 ? 1 : quantity);
}

// Taxable base before exemption: the operation amount in local currency, or
// the comparable amount when that is larger.
void TaxableBase(ActCharge& c, Money exchangeRate) {
    const Money p = c.operationAmount * exchangeRate;
    c.taxableAmount = p < c.comparableAmount ? c.comparableAmount : p;
}

// The exemption taken off the base: the percentage of the base (currency
// product, then divided by 100) plus the exempted amount.
void ExemptBase(ActCharge& c) {
    const Money byPercent = money_ratio::Div(c.taxableAmount * c.exemptionPercent, 100);
    c.taxableAmount = c.taxableAmount - (byPercent + c.exemptionAmount);
}

void ChargeTotal(ActCharge& c) {
    if (!c.fixed.isZero()) {
        c.total = c.fixed - c.exemptionAmount - money_ratio::MulDiv(c.fixed, c.exemptionPercent, 100);
    } else {
        c.total = money_ratio::Div(c.taxableAmount * c.rate, 1000);
    }
}

// Raises a small per-mille total to the yearly minimum. An exempted charge,
// a fixed amount and a total of 0 are never raised.
void ApplyMinimum(ActCharge& c, Money minimum) {
    if (c.exemptionPercent.isZero() && c.exemptionAmount.isZero() && c.fixed.isZero() &&
        !c.total.isZero() && c.total < minimum)
        c.total = minimum;
}

}  // namespace

void ActPanelCalc::ReadParameters() {
    auto q = db_.Select(
        "SELECT ParametrosActoMinimo, ParametrosTasaMinimo, ParametrosAlicuota FROM PARAMETROS "
        "ORDER BY ParametrosId");
    for (; !q->Eof(); q->MoveNext()) {
        rec_.actMinimum = q->Get(0).toMoney();
        rec_.feeMinimum = q->Get(1).toMoney();
        singleDwellingCode_ = q->Get(2).toMoney();
    }
}

void ActPanelCalc::LookUpActRateLine() {
    ActCharge& a = rec_.act;
    const auto line = LineInForce(
        db_,
        "SELECT AlicuotasSellosLineaId, AlicuotasSellosLineaFecha, AlicuotasSellosLineaPorcentaje, "
        "AlicuotasSellosLineaFijo, AlicuotasSellosLineaInteres FROM ALICUOTASSELLOSLINEAACTOS "
        "WHERE AlicuotasSellosId = ? ORDER BY AlicuotasSellosLineaId",
        a.code, rec_.deedDate.year());
    if (!line) {
        a.lineId = 0;
        a.rate = Money();
        a.lineFixed = Money();
        a.fixed = Money();
        a.interestFlag = 0;
        rec_.actCarriesFee = 0;
        return;
    }
    a.lineId = line->lineId;
    a.rate = line->rate;
    a.lineFixed = line->fixed;
    a.fixed = FixedTimesQuantity(line->fixed, a.quantity);
    a.interestFlag = line->interestFlag;
    rec_.actCarriesFee = 0;
    auto q = db_.Select("SELECT AlicuotasSellosConTasa FROM ALICUOTASSELLOS WHERE AlicuotasSellosId = ?",
                        {Value(a.code)});
    if (!q->Eof()) rec_.actCarriesFee = static_cast<int>(q->Get(0).toInt());
}

void ActPanelCalc::LookUpFeeRateLine() {
    ActCharge& f = rec_.fee;
    // A first declaration takes this year's fee; a rectification keeps the
    // fee of the deed's year.
    const int year = rec_.rectification < 1 ? Clock::today().year() : rec_.deedDate.year();
    const auto line = LineInForce(
        db_,
        "SELECT TasasSellosLineaId, TasasSellosLineaFecha, TasasSellosLineaPorc, "
        "TasasSellosLineaFijo, TasasSellosLineaInteres FROM TASASSELLOSLINEA "
        "WHERE TasasSellosId = ? ORDER BY TasasSellosLineaId",
        f.code, year);
    if (!line) {
        f.lineId = 0;
        f.rate = Money();
        f.lineFixed = Money();
        f.fixed = Money();
        f.interestFlag = 0;
        f.description.clear();
        return;
    }
    f.lineId = line->lineId;
    f.rate = line->rate;
    f.lineFixed = line->fixed;
    f.fixed = FixedTimesQuantity(line->fixed, f.quantity);
    f.interestFlag = line->interestFlag;
    auto q = db_.Select("SELECT TasasSellosDetalle FROM TASASSELLOS WHERE TasasSellosId = ?",
                        {Value(f.code)});
    if (!q->Eof()) f.description = q->Get(0).toText();
}

void ActPanelCalc::ActTaxableBase() { TaxableBase(rec_.act, rec_.exchangeRate); }

void ActPanelCalc::FeeTaxableBase() { TaxableBase(rec_.fee, rec_.exchangeRate); }

void ActPanelCalc::Liquidate() {
    ActCharge& a = rec_.act;
    ActCharge& f = rec_.fee;
    // Compare mode "I": both charges are taxed on their per-mille rates.
    if (a.compareMode == "I" || f.compareMode == "I") {
        a.fixed = Money();
        f.fixed = Money();
    }
    ActTaxableBase();
    FeeTaxableBase();
    ExemptBase(a);
    ExemptBase(f);
    ChargeTotal(a);
    ChargeTotal(f);
    ApplyMinimum(a, rec_.actMinimum);
    ApplyMinimum(f, rec_.feeMinimum);
    rec_.total = a.total + f.total;
    // Interest runs up to the real date of today, whatever its century.
    ActInterest();
    FeeInterest();
    rec_.total = a.total + f.total;
}

void ActPanelCalc::ActInterest() {
    ActCharge& a = rec_.act;
    rec_.today = Clock::today();
    if (a.interestFlag == 1)
        late_interest::Execute(db_, rec_.deedDate, rec_.today, a.total, a.interest);
    else
        a.interest = Money();
}

void ActPanelCalc::FeeInterest() {
    ActCharge& f = rec_.fee;
    rec_.today = Clock::today();
    if (f.interestFlag == 1)
        late_interest::Execute(db_, rec_.deedDate, rec_.today, f.total, f.interest);
    else
        f.interest = Money();
}

bool ActPanelCalc::ActQuantityLeft() {
    LookUpActRateLine();
    if (rec_.act.quantity < 1) {
        // Refused: back to one unit, which is what the fixed amount holds.
        rec_.act.quantity = 1;
        return false;
    }
    Liquidate();
    return true;
}

bool ActPanelCalc::FeeQuantityLeft() {
    LookUpFeeRateLine();
    if (rec_.fee.quantity < 1) {
        rec_.fee.quantity = 1;
        return false;
    }
    Liquidate();
    return true;
}

}  // namespace kodavi
