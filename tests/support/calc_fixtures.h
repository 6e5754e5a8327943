#pragma once
// Reference data for the tax, interest and working-day computations: rate
// tables of acts and fees with dated lines and the reserved yearly codes, a
// parameters row, monthly interest rates and a working-day calendar. Small
// builders for single rows, and one standard set for tests that just need
// believable tables.
#include <string>
#include <vector>

#include "runtime/database/dao.h"
#include "runtime/values/date.h"
#include "runtime/values/money.h"

namespace kodavi::testing {

// A valid calendar date (throws on an impossible one).
Date Ymd(int year, int month, int day);
// "1234.5678" as currency (throws on bad text).
Money Amount(const std::string& text);

// --- single rows -------------------------------------------------------
void AddAct(Database& db, int code, const std::string& detail, int carriesFee = 0,
            const std::string& compareMode = "");
void AddActLine(Database& db, int code, int lineId, Date date, Money perMille, Money fixed,
                int interestFlag = 0);
void AddFee(Database& db, int code, const std::string& detail, const std::string& compareMode = "");
void AddFeeLine(Database& db, int code, int lineId, Date date, Money perMille, Money fixed,
                int interestFlag = 0);
// A PARAMETROS row with the given key; every other field at its default.
void AddParametersRow(Database& db, int id);
struct ParametersValues {
    Money actoMinimo, tasaMinimo, porcEscribanos, porcEscribanosG, exentoMax;
};
ParametersValues ReadParametersRow(Database& db, int id);
void AddInterestMonth(Database& db, int year, int month, int daysCharged, double dailyRate);
void AddCalendarDay(Database& db, int64_t id, Date day, int convention, const std::string& mark);

// --- the standard set ----------------------------------------------------
//
// Acts (ALICUOTASSELLOS, lines dated in 2023 and 2024):
//   100 "COMPRAVENTA"  mode "C", with fee. 2023: line 1, 10 o/oo. 2024: line 3
//                      dated 01/02, 12 o/oo, interest; line 2 dated 01/11,
//                      11 o/oo (line 3 is in force all year).
//   101 "HIPOTECA"     mode "N", no fee. 2024: line 1, 5 o/oo, interest.
//   102 "PODER"        mode "N", no fee. 2024: line 1, fixed 1500.00, interest.
//   103 "CESION"       mode "I", with fee. 2024: line 1, 8 o/oo and fixed 200.00.
//   104 "DONACION"     mode "V", with fee. 2024: line 1, 7 o/oo.
//   105 "DIVISION"     mode "H", no fee. 2024: line 1, 6 o/oo.
//   106 "ANTIGUO"      mode "N", with fee. Only a 2022 line, 9 o/oo.
//   900 minimum tax:  2023 fixed 150.00; 2024 lines 1 (15/01, 200.00) and
//                     2 (20/06, 250.00).
//   950 college %:    2024 20.000.      951 second %: 2024 2.500.
//   952 exempt max:   2024 fixed 5000000.00.
// Fees (TASASSELLOS):
//   10 "TASA GENERAL"  mode "N". 2023: line 1, 2 o/oo. 2024: line 2, 3 o/oo, interest.
//   11 "TASA FIJA"     mode "N". 2024: line 1, fixed 300.00.
//   900 minimum fee:   2023 fixed 100.00; 2024 fixed 120.00.
// PARAMETROS: one row, key 1, all values 0.
void LoadRateTables(Database& db);

// TASASINTERES, one row per month from 01/2023 to 12/2025, charged for the
// month's calendar days: 2023 at 0.08 % a day; 2024 month m at
// 0.10 + 0.01 × (m - 1) % a day (January 0.10 ... December 0.21); 2025 at
// 0.15 % a day.
void LoadInterestTable(Database& db);
// The daily rate the standard interest table gives for a month.
double StandardDailyRate(int year, int month);

// DIASLAB for 2024, identifiers 1, 2, ... in date order. Saturdays "S",
// Sundays "D", the holidays below "F", other days blank (convention 0).
// Two days carry the mark "L": 28/03/2024 with convention 1 (a working day)
// and 24/12/2024 with convention 2 (not one).
void LoadCalendar(Database& db);
const std::vector<Date>& CalendarHolidays();  // 01/01, 12/02, 13/02, 29/03, 01/05, 20/06, 09/07, 25/12

}  // namespace kodavi::testing
