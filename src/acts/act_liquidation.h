#pragma once
// The values of one act being entered: its stamp tax ("Impuesto") and its
// service fee ("Tasa"), each with its rate line, exemption, bases and total.
// A plain value: the act panel holds one, the computation fills it in.
#include <string>

#include "runtime/values/date.h"
#include "runtime/values/money.h"

namespace kodavi {

// One of the two charges of an act. Amounts are currency; the rate is per
// mille and the exemption percentage per cent.
struct ActCharge {
    int code = 0;                  // act code (AlicuotasSellosId) or fee code (TasasSellosId)
    std::string description;       // AlicuotasSellosDetalle / TasasSellosDetalle
    std::string compareMode;       // "N", "C", "V", "H", "I" or empty
    int lineId = 0;                // rate line in force, 0 when none
    Money rate;                    // per-mille rate of the line
    Money lineFixed;               // fixed amount of the line, for one unit
    Money fixed;                   // quantity × line amount (0 in compare mode "I")
    int interestFlag = 0;          // 1: interest for late filing applies
    int quantity = 1;              // 1 to 999
    int exemptionId = 0;           // ExensionesSellosId
    std::string exemptionDescription;
    Money exemptionPercent;        // per cent of the base or of the fixed amount
    Money exemptionAmount;         // fixed amount exempted
    Money operationAmount;         // MOA / MOT, in the deed's currency
    Money comparableAmount;        // MCA / MCT
    Money taxableAmount;           // MIA / MIT, after the exemption
    Money total;                   // the tax or the fee of the act
    Money interest;                // interest for late filing on the total

    friend bool operator==(const ActCharge&, const ActCharge&) = default;
};

struct ActLiquidation {
    ActCharge act;                 // the stamp tax
    ActCharge fee;                 // the service fee
    int actCarriesFee = 0;         // AlicuotasSellosConTasa: the act needs a fee

    Date deedDate;                 // date only
    int rectification = 0;         // rectification number of the declaration
    Money exchangeRate = Money::fromInt(1);  // of the deed's currency; 1 for the local one
    Money actMinimum;              // ParametrosActoMinimo
    Money feeMinimum;              // ParametrosTasaMinimo
    Money total;                   // act total + fee total (interest never included)
    Date today;                    // the day interest is charged up to

    friend bool operator==(const ActLiquidation&, const ActLiquidation&) = default;
};

}  // namespace kodavi
