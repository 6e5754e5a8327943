// PPAGOSACUENTA_MOD — interest with payments on account
#pragma once
// Interest on a tax of which a part was paid on account: a payment settles
// first the interest accrued up to its date, then the tax.
#include "runtime/database/dao.h"
#include "runtime/values/date.h"
#include "runtime/values/money.h"

namespace kodavi::payments_on_account {

// dueDate: interest runs from it; paymentDate: date of the payment on
// account; calcDate: interest is charged up to it. The interest is written on
// every call (0 when nothing was paid or the due date is empty).
void Execute(Database& db, Date dueDate, Date paymentDate, Date calcDate, Money tax,
             Money paid, Money& interest);

}  // namespace kodavi::payments_on_account
