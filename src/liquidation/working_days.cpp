#include "liquidation/working_days.h"

#include <string>

#include "runtime/values/trim.h"

namespace kodavi::working_days {

bool IsWorkingDay(int convention, const std::string& mark) {
    const std::string m = TrimTrailingBlanks(mark);
    return m.empty() || (convention == 1 && m == "L");
}

void Execute(Database& db, Date start, Money n, Date& result) {
    if (n.isZero()) {
        // No days to count: the start date itself.
        result = start;
        return;
    }
    int64_t count = 0;
    if (n > Money()) {
        // Forward in the calendar's own order (identifier), not by date.
        auto rs = db.OpenTable("DIASLAB", "IDIASLAB");
        for (rs->MoveFirst(); rs->HasCurrent() && !rs->Eof(); rs->MoveNext()) {
            const Date day = rs->Get("DiasLabFecha").toDate();
            if (!(day > start)) continue;
            if (IsWorkingDay(static_cast<int>(rs->Get("DiasLabCodConv").toInt()),
                             rs->Get("DiasLabMarca").toText()))
                ++count;
            if (Money::fromInt(count) == n) {
                result = day;
                return;
            }
        }
        return;
    }

    // Backward: on the descending date index ">=" finds the latest day not
    // after the start date; the walk then goes to ever earlier days.
    const Money m = -n;
    auto rs = db.OpenTable("DIASLAB", "FECHAINV");
    rs->Seek(">=", {Value(start)});
    if (rs->NoMatch()) return;
    for (; rs->HasCurrent() && !rs->Eof(); rs->MoveNext()) {
        const Date day = rs->Get("DiasLabFecha").toDate();
        if (!(day < start)) continue;
        if (IsWorkingDay(static_cast<int>(rs->Get("DiasLabCodConv").toInt()),
                         rs->Get("DiasLabMarca").toText()))
            ++count;
        if (Money::fromInt(count) == m) {
            result = day;
            return;
        }
    }
}

Date DueDate(Database& db, Date start, Money n) {
    if (start.isEmpty()) return Date();
    auto first = db.Select("SELECT DiasLabFecha FROM DIASLAB ORDER BY DiasLabFecha LIMIT 1");
    if (first->Eof() || start.dateOnly() < first->Get(0).toDate().dateOnly()) return Date();
    Date due;
    Execute(db, start, n, due);
    return due;
}

}  // namespace kodavi::working_days
