// PCALCINT_MOD — interest for late payment
#pragma once
// Interest for late payment: the daily rate (per cent) of each month of
// TASASINTERES charged on an amount for the days after a start date up to
// and including an end date.
#include "runtime/database/dao.h"
#include "runtime/values/date.h"
#include "runtime/values/money.h"

namespace kodavi::late_interest {

// Writes the interest on every call: 0 when the amount is 0, when the start
// is empty, when the start is not before the end (date-times), or when no month of the period is in
// the table. The result is rounded half up (toward positive infinity) to
// cents.
void Execute(Database& db, Date start, Date end, Money amount, Money& interest);

}  // namespace kodavi::late_interest
