// PDIASLABORABLES_MOD — working-day arithmetic
#pragma once
// Working-day arithmetic over the calendar DIASLAB.
#include "runtime/database/dao.h"
#include "runtime/values/date.h"
#include "runtime/values/money.h"

namespace kodavi::working_days {

// A working day: its mark, right-trimmed, is empty; or its convention code is
// 1 and its mark, right-trimmed, is exactly "L".
bool IsWorkingDay(int convention, const std::string& mark);

// The date n working days after start (n > 0, counted over the calendar in
// identifier order) or -n working days before it (n < 0). The start day never
// counts. n = 0 gives the start date itself. When the calendar ends first, or
// n is not a whole number, result keeps the value it had.
void Execute(Database& db, Date start, Money n, Date& result);

// A due date: n working days after start, counted only over a calendar that
// holds the start (a start before the calendar's first day would be counted
// from that first day instead). Empty when the start lies before the
// calendar or the calendar ends before the n-th working day.
Date DueDate(Database& db, Date start, Money n);

}  // namespace kodavi::working_days
