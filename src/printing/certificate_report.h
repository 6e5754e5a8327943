// RBOLETARET_MOD — the withholding certificate
#pragma once
// The withholding certificate of a declaration, "Boleta Ret": one A4 page
// with two receipts, the notary's copy above the cut line and the party's
// copy below it. Only the withholding certificate panel prints it.
#include <cstdint>
#include <string>

#include "runtime/database/dao.h"
#include "runtime/values/date.h"
#include "runtime/values/money.h"

namespace kodavi::certificate_report {

struct Receipt {
    std::string agentName;
    Money agentNumber;  // AgentesSellosNroInscripcion
    Money agentCuit;
    Money instrument;   // deed number
    int16_t rectification = 0;
    int16_t year = 0;
    Date instrumentDate;
    Money totalTax, totalFees, taxInterest, feeInterest, taxOnAccount, feeOnAccount;
    Date paymentDate;
    Money party;        // ContribuyentesSellosid of the chosen party
    Money foreignCuit;  // 0 when the declaration has no foreign agent
    std::string foreignName;
    Money college;      // college contribution
};

// The amount the receipts show: tax less college contribution and payment
// on account plus interest, plus fees less payment on account plus
// interest. Folio fees are not part of it.
Money AmountToDeposit(const Receipt& r);

// Prints the page. A party that is not in the persons table gives "Ha
// ocurrido un error, Contratante no encontrado" and an empty job.
void Execute(Database& db, const Receipt& r);

}  // namespace kodavi::certificate_report
