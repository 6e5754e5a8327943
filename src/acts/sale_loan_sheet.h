// RCOMPRAVENTAMUTUO_MOD — the sale-with-loan work sheet
#pragma once
// The one-page work sheet "Liquidación Impuesto Compra-Venta con Mutuo" of
// the single-dwelling assistant, drawn through the report bridge after the
// destination is asked (screen, printer or file). Reads no table of its own
// and changes nothing.
#include "runtime/values/money.h"

namespace kodavi::sale_loan_sheet {

void Execute(const Money& operation, const Money& loan, const Money& exemptMax,
             const Money& buyerTax, const Money& sellerTax, const Money& loanTax,
             const Money& total);

}  // namespace kodavi::sale_loan_sheet
