/*
 * Writes reference rows for tax, interest and calendar tests. Each Add builder opens one table,
 * adds a single row, sets its fields and updates it. Each Load function writes a whole standard
 * set inside one Transaction and commits at the end. ReadParametersRow reads a PARAMETROS row back
 * through an index seek, and Ymd and Amount turn bad literals into exceptions so fixture mistakes
 * fail the test at once.
 */
#include "support/calc_fixtures.h"

#include <stdexcept>

namespace kodavi::testing {

Date Ymd(int year, int month, int day) {
    auto d = Date::fromYMD(year, month, day);
    // Throws instead of returning an empty date, so a mistyped fixture date cannot silently become
    // an empty value.
    if (!d) throw std::invalid_argument("impossible date");
    return *d;
}

Money Amount(const std::string& text) {
    auto m = Money::parse(text);
    if (!m) throw std::invalid_argument("bad amount: " + text);
    return *m;
}

void AddAct(Database& db, int code, const std::string& detail, int carriesFee,
            const std::string& compareMode) {
    // Each row is written through its own recordset: AddNew, one Set per column, then Update.
    auto rs = db.OpenTable("ALICUOTASSELLOS");
    rs->AddNew();
    rs->Set("AlicuotasSellosId", code);
    rs->Set("AlicuotasSellosDetalle", detail);
    rs->Set("AlicuotasSellosConTasa", carriesFee);
    rs->Set("AlicuotasSellosCompara", compareMode);
    rs->Update();
}

void AddActLine(Database& db, int code, int lineId, Date date, Money perMille, Money fixed,
                int interestFlag) {
    auto rs = db.OpenTable("ALICUOTASSELLOSLINEAACTOS");
    rs->AddNew();
    rs->Set("AlicuotasSellosId", code);
    rs->Set("AlicuotasSellosLineaId", lineId);
    rs->Set("AlicuotasSellosLineaFecha", date);
    rs->Set("AlicuotasSellosLineaPorcentaje", perMille);
    rs->Set("AlicuotasSellosLineaFijo", fixed);
    rs->Set("AlicuotasSellosLineaInteres", interestFlag);
    rs->Update();
}

void AddFee(Database& db, int code, const std::string& detail, const std::string& compareMode) {
    auto rs = db.OpenTable("TASASSELLOS");
    rs->AddNew();
    rs->Set("TasasSellosId", code);
    rs->Set("TasasSellosDetalle", detail);
    rs->Set("TasasSellosCompara", compareMode);
    rs->Update();
}

void AddFeeLine(Database& db, int code, int lineId, Date date, Money perMille, Money fixed,
                int interestFlag) {
    auto rs = db.OpenTable("TASASSELLOSLINEA");
    rs->AddNew();
    rs->Set("TasasSellosId", code);
    rs->Set("TasasSellosLineaId", lineId);
    rs->Set("TasasSellosLineaFecha", date);
    rs->Set("TasasSellosLineaPorc", perMille);
    rs->Set("TasasSellosLineaFijo", fixed);
    rs->Set("TasasSellosLineaInteres", interestFlag);
    rs->Update();
}

void AddParametersRow(Database& db, int id) {
    auto rs = db.OpenTable("PARAMETROS");
    rs->AddNew();
    rs->Set("ParametrosId", id);
    rs->Update();
}

ParametersValues ReadParametersRow(Database& db, int id) {
    // Opens the table on the IPARAMETROS index so Seek "=" can locate the key. A missing row
    // throws instead of giving zeros.
    auto rs = db.OpenTable("PARAMETROS", "IPARAMETROS");
    rs->Seek("=", {Value(id)});
    if (rs->NoMatch()) throw std::runtime_error("no PARAMETROS row");
    ParametersValues v;
    v.actoMinimo = rs->Get("ParametrosActoMinimo").toMoney();
    v.tasaMinimo = rs->Get("ParametrosTasaMinimo").toMoney();
    v.porcEscribanos = rs->Get("ParametrosPorcEscribanos").toMoney();
    v.porcEscribanosG = rs->Get("ParametrosPorcEscribanosG").toMoney();
    v.exentoMax = rs->Get("ParametrosExentoMax").toMoney();
    return v;
}

void AddInterestMonth(Database& db, int year, int month, int daysCharged, double dailyRate) {
    auto rs = db.OpenTable("TASASINTERES");
    rs->AddNew();
    rs->Set("TasasInteresAnio", year);
    rs->Set("TasasInteresMes", month);
    rs->Set("TasasInteresDiasMes", daysCharged);
    rs->Set("TasasInteresTasa", dailyRate);
    rs->Update();
}

void AddCalendarDay(Database& db, int64_t id, Date day, int convention, const std::string& mark) {
    auto rs = db.OpenTable("DIASLAB");
    rs->AddNew();
    // The identifier goes in as a Money built from the integer.
    rs->Set("DiasLabID", Money::fromInt(id));
    rs->Set("DiasLabFecha", day);
    rs->Set("DiasLabCodConv", convention);
    rs->Set("DiasLabMarca", mark);
    rs->Update();
}

void LoadRateTables(Database& db) {
    // All rows of the set are written in one transaction and kept by the Commit at the end.
    Transaction t(db);
    AddAct(db, 100, "COMPRAVENTA", 1, "C");
    AddActLine(db, 100, 1, Ymd(2023, 1, 1), Amount("10"), Money());
    AddActLine(db, 100, 2, Ymd(2024, 11, 1), Amount("11"), Money());
    AddActLine(db, 100, 3, Ymd(2024, 2, 1), Amount("12"), Money(), 1);
    AddAct(db, 101, "HIPOTECA", 0, "N");
    AddActLine(db, 101, 1, Ymd(2024, 1, 1), Amount("5"), Money(), 1);
    AddAct(db, 102, "PODER", 0, "N");
    AddActLine(db, 102, 1, Ymd(2024, 1, 1), Money(), Amount("1500"), 1);
    AddAct(db, 103, "CESION", 1, "I");
    AddActLine(db, 103, 1, Ymd(2024, 1, 1), Amount("8"), Amount("200"));
    AddAct(db, 104, "DONACION", 1, "V");
    AddActLine(db, 104, 1, Ymd(2024, 1, 1), Amount("7"), Money());
    AddAct(db, 105, "DIVISION", 0, "H");
    AddActLine(db, 105, 1, Ymd(2024, 1, 1), Amount("6"), Money());
    AddAct(db, 106, "ANTIGUO", 1, "N");
    AddActLine(db, 106, 1, Ymd(2022, 1, 1), Amount("9"), Money());

    // The reserved codes take the defaults: carriesFee 0 and an empty compare mode.
    AddAct(db, 900, "MINIMO IMPUESTO");
    AddActLine(db, 900, 1, Ymd(2024, 1, 15), Money(), Amount("200"));
    AddActLine(db, 900, 2, Ymd(2024, 6, 20), Money(), Amount("250"));
    AddActLine(db, 900, 3, Ymd(2023, 1, 1), Money(), Amount("150"));
    AddAct(db, 950, "PORCENTAJE ESCRIBANOS");
    AddActLine(db, 950, 1, Ymd(2024, 1, 1), Amount("20"), Money());
    AddAct(db, 951, "PORCENTAJE ESCRIBANOS G");
    AddActLine(db, 951, 1, Ymd(2024, 1, 1), Amount("2.5"), Money());
    AddAct(db, 952, "EXENTO MAXIMO");
    AddActLine(db, 952, 1, Ymd(2024, 1, 1), Money(), Amount("5000000"));

    AddFee(db, 10, "TASA GENERAL", "N");
    AddFeeLine(db, 10, 1, Ymd(2023, 1, 1), Amount("2"), Money());
    AddFeeLine(db, 10, 2, Ymd(2024, 1, 1), Amount("3"), Money(), 1);
    AddFee(db, 11, "TASA FIJA", "N");
    AddFeeLine(db, 11, 1, Ymd(2024, 1, 1), Money(), Amount("300"));
    AddFee(db, 900, "MINIMO TASA");
    AddFeeLine(db, 900, 1, Ymd(2023, 1, 1), Money(), Amount("100"));
    AddFeeLine(db, 900, 2, Ymd(2024, 1, 1), Money(), Amount("120"));

    // Only the key is set, so every amount ReadParametersRow returns is the column default.
    AddParametersRow(db, 1);
    t.Commit();
}

double StandardDailyRate(int year, int month) {
    if (year == 2023) return 0.08;
    // For example, June 2024 gives 0.10 + 0.01 × 5 = 0.15.
    if (year == 2024) return 0.10 + 0.01 * (month - 1);
    return 0.15;
}

void LoadInterestTable(Database& db) {
    Transaction t(db);
    for (int year = 2023; year <= 2025; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const Date first = Ymd(year, month, 1);
            // December's next month is January of the following year, so the day count never needs
            // month 13.
            const Date next = month == 12 ? Ymd(year + 1, 1, 1) : Ymd(year, month + 1, 1);
            // The day count is the gap between first days: February 2024 gives 29, and 2023 months
            // give 28 to 31.
            const int days = static_cast<int>(next.dayNumber() - first.dayNumber());
            AddInterestMonth(db, year, month, days, StandardDailyRate(year, month));
        }
    }
    t.Commit();
}

const std::vector<Date>& CalendarHolidays() {
    // Built once on first call and shared by LoadCalendar and the tests that check against it.
    static const std::vector<Date> days = {Ymd(2024, 1, 1),  Ymd(2024, 2, 12), Ymd(2024, 2, 13),
                                           Ymd(2024, 3, 29), Ymd(2024, 5, 1),  Ymd(2024, 6, 20),
                                           Ymd(2024, 7, 9),  Ymd(2024, 12, 25)};
    return days;
}

void LoadCalendar(Database& db) {
    Transaction t(db);
    const auto& holidays = CalendarHolidays();
    int64_t id = 1;
    // Runs from 01/01/2024 until the year changes, writing 366 rows with ids 1 to 366 in date
    // order.
    for (Date d = Ymd(2024, 1, 1); d.year() == 2024; d = d.addDays(1), ++id) {
        std::string mark;
        int convention = 0;
        const int wd = d.weekday();  // 1 Sunday ... 7 Saturday
        if (wd == 7) mark = "S";
        if (wd == 1) mark = "D";
        // Later assignments win, so a holiday on a weekend is marked "F", and the two "L" days
        // below override any earlier mark.
        for (const Date& h : holidays)
            if (h == d) mark = "F";
        if (d == Ymd(2024, 3, 28)) {
            mark = "L";
            convention = 1;
        }
        if (d == Ymd(2024, 12, 24)) {
            mark = "L";
            convention = 2;
        }
        AddCalendarDay(db, id, d, convention, mark);
    }
    t.Commit();
}

}  // namespace kodavi::testing
