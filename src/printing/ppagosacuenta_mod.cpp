#include "printing/ppagosacuenta_mod.h"

#include "printing/pcalcint_mod.h"

namespace kodavi::PPAGOSACUENTA_MOD {

void Execute(Database& db, Date dueDate, Date paymentDate, Date calcDate, Money tax,
             Money paid, Money& interest) {
    interest = Money();
    if (paid <= Money()) return;

    if (!(paymentDate > dueDate)) {
        // Paid on time: interest only on what is still owed.
        const Money balance = tax - paid;
        if (balance > Money()) PCALCINT_MOD::Execute(db, dueDate, calcDate, balance, interest);
        return;
    }

    // Paid late: the payment settles first the interest accrued up to its
    // date, then the tax.
    Money first;
    PCALCINT_MOD::Execute(db, dueDate, paymentDate, tax, first);
    const Money balance = tax + first - paid;
    if (balance > Money()) {
        Money second;
        PCALCINT_MOD::Execute(db, paymentDate, calcDate, balance, second);
        interest = first + second;
    } else {
        interest = first;
    }
}

}  // namespace kodavi::PPAGOSACUENTA_MOD
