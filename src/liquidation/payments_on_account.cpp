#include "liquidation/payments_on_account.h"

#include "liquidation/late_interest.h"

namespace kodavi::payments_on_account {

void Execute(Database& db, Date dueDate, Date paymentDate, Date calcDate, Money tax,
             Money paid, Money& interest) {
    interest = Money();
    // Without a due date nothing is late, whatever was paid.
    if (paid <= Money() || dueDate.isEmpty()) return;

    if (!(paymentDate > dueDate)) {
        // Paid on time: interest only on what is still owed.
        const Money balance = tax - paid;
        if (balance > Money()) late_interest::Execute(db, dueDate, calcDate, balance, interest);
        return;
    }

    // Paid late: the payment settles first the interest accrued up to its
    // date, then the tax.
    Money first;
    late_interest::Execute(db, dueDate, paymentDate, tax, first);
    const Money balance = tax + first - paid;
    if (balance > Money()) {
        Money second;
        late_interest::Execute(db, paymentDate, calcDate, balance, second);
        interest = first + second;
    } else {
        interest = first;
    }
}

}  // namespace kodavi::payments_on_account
