// PBUSCARPARAMETROS_MOD — the yearly minimums and percentages
#pragma once
// The yearly minimums and percentages published as reserved codes of the
// rate tables (acts 900, 950, 951, 952 and fee 900), copied into the
// parameters record for the year of a date.
#include "runtime/database/dao.h"
#include "runtime/values/date.h"

namespace kodavi::yearly_minimums {

// Writes every non-zero value found for the date's year into every row of
// PARAMETROS (a field without a value for that year keeps what it holds).
// result: 1 when all five values were found non-zero, else 0.
void Execute(Database& db, Date date, int& result);

}  // namespace kodavi::yearly_minimums
