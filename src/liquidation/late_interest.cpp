#include "liquidation/late_interest.h"

#include "liquidation/money_ratio.h"
#include "runtime/values/field_text.h"

namespace kodavi::late_interest {

namespace {

// Whether a month lies inside the period from (y1, m1) to (y2, m2).
bool InPeriod(int64_t year, int64_t month, int y1, int m1, int y2, int m2) {
    return ((year == y1 && month >= m1) || year > y1) && ((year == y2 && month <= m2) || year < y2);
}

// Sum of the rate (as currency) of every row of one month, each counted
// `days` times. Two rows of the same month both count.
Money MonthCorrection(Database& db, int year, int month, int64_t firstDay, bool fromDay) {
    Money total;
    auto q = db.Select(
        "SELECT TasasInteresTasa, TasasInteresDiasMes FROM TASASINTERES "
        "WHERE TasasInteresAnio = ? AND TasasInteresMes = ? ORDER BY TasasInteresId",
        {Value(year), Value(month)});
    for (; !q->Eof(); q->MoveNext()) {
        const Money rate = Money::fromDouble(q->Get(0).toDouble());
        int64_t days;
        if (fromDay) {
            // Days from 1 up to the start day: the start day is not charged.
            days = firstDay;
        } else {
            // Days after the end day up to the month's charged days.
            days = q->Get(1).toInt() - firstDay;
        }
        if (days > 0) total += rate * days;
    }
    return total;
}

}  // namespace

void Execute(Database& db, Date start, Date end, Money amount, Money& interest) {
    interest = Money();
    // An empty start is "no due date", not 1 January 100: charging every
    // month of the table from it would be nonsense.
    if (amount.isZero() || start.isEmpty() || !(start < end)) return;

    const int y1 = start.year(), m1 = start.month();
    const int y2 = end.year(), m2 = end.month();

    // Every month of the period, charged for its number of days.
    Money s;
    bool any = false;
    {
        auto q = db.Select(
            "SELECT TasasInteresAnio, TasasInteresMes, TasasInteresDiasMes, TasasInteresTasa "
            "FROM TASASINTERES WHERE ((TasasInteresAnio = ? AND TasasInteresMes >= ?) "
            "OR TasasInteresAnio > ?) AND ((TasasInteresAnio = ? AND TasasInteresMes <= ?) "
            "OR TasasInteresAnio < ?) ORDER BY TasasInteresAnio, TasasInteresMes",
            {Value(y1), Value(m1), Value(y1), Value(y2), Value(m2), Value(y2)});
        for (; !q->Eof(); q->MoveNext()) {
            const int64_t year = q->Get(0).toInt();
            const int64_t month = q->Get(1).toInt();
            if (!InPeriod(year, month, y1, m1, y2, m2)) continue;
            s += Money::fromDouble(static_cast<double>(q->Get(2).toInt()) * q->Get(3).toDouble());
            any = true;
        }
    }
    if (!any) return;

    // The start month is charged from its first day: take back the days up
    // to and including the start day. The end month is charged in full: take
    // back the days after the end day.
    const Money a = MonthCorrection(db, y1, m1, start.day(), true);
    const Money b = MonthCorrection(db, y2, m2, end.day(), false);

    const Money sp = money_ratio::Div(s * amount, 100);
    const Money ap = money_ratio::Div(a * amount, 100);
    const Money bp = money_ratio::Div(b * amount, 100);
    interest = field_text::Round(sp - ap - bp, 2);
}

}  // namespace kodavi::late_interest
