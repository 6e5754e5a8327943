#include "acts/yearly_minimums.h"

#include <string>

#include "runtime/database/error_translation.h"

namespace kodavi::yearly_minimums {

namespace {

// The value of the last line of a code dated in the year, in line order; 0
// when there is none.
Money LastLineValue(Database& db, const std::string& table, const std::string& index,
                    const std::string& codeField, const std::string& dateField,
                    const std::string& valueField, int code, int year) {
    Money candidate;
    auto rs = db.OpenTable(table, index);
    rs->Seek(">=", {Value(code)});
    if (rs->NoMatch()) return candidate;
    for (; rs->HasCurrent() && !rs->Eof(); rs->MoveNext()) {
        if (rs->Get(codeField).toInt() != code) break;
        const Date d = rs->Get(dateField).toDate();
        if (!d.isEmpty() && d.year() == year) candidate = rs->Get(valueField).toMoney();
    }
    return candidate;
}

}  // namespace

void Execute(Database& db, Date date, int& result) {
    result = 0;
    const int year = date.year();
    const char* kActLines = "ALICUOTASSELLOSLINEAACTOS";
    const char* kActIndex = "IALICUOTASSELLOSLINEAACTOS";
    const Money actMinimum = LastLineValue(db, kActLines, kActIndex, "AlicuotasSellosId",
                                           "AlicuotasSellosLineaFecha", "AlicuotasSellosLineaFijo",
                                           900, year);
    const Money collegePercent = LastLineValue(db, kActLines, kActIndex, "AlicuotasSellosId",
                                               "AlicuotasSellosLineaFecha",
                                               "AlicuotasSellosLineaPorcentaje", 950, year);
    const Money collegePercentG = LastLineValue(db, kActLines, kActIndex, "AlicuotasSellosId",
                                                "AlicuotasSellosLineaFecha",
                                                "AlicuotasSellosLineaPorcentaje", 951, year);
    const Money exemptMax = LastLineValue(db, kActLines, kActIndex, "AlicuotasSellosId",
                                          "AlicuotasSellosLineaFecha", "AlicuotasSellosLineaFijo",
                                          952, year);
    const Money feeMinimum = LastLineValue(db, "TASASSELLOSLINEA", "ITASASSELLOSLINEA",
                                           "TasasSellosId", "TasasSellosLineaFecha",
                                           "TasasSellosLineaFijo", 900, year);

    struct Target {
        const char* field;
        Money value;
    };
    const Target targets[] = {{"ParametrosActoMinimo", actMinimum},
                              {"ParametrosPorcEscribanos", collegePercent},
                              {"ParametrosPorcEscribanosG", collegePercentG},
                              {"ParametrosTasaMinimo", feeMinimum},
                              {"ParametrosExentoMax", exemptMax}};

    // Each row is written in its own transaction: a row that cannot be
    // written is left as it was and the others still are.
    auto rs = db.OpenTable("PARAMETROS", "IPARAMETROS");
    for (rs->MoveFirst(); rs->HasCurrent() && !rs->Eof(); rs->MoveNext()) {
        try {
            // A lock that does not clear within the wait limit skips the row.
            lock_wait::EditRecord(*rs);
        } catch (const DaoError&) {
            continue;
        }
        if (rs->editMode() != Recordset::EditMode::Edit) continue;
        try {
            Transaction row(db);
            for (const Target& t : targets)
                if (!t.value.isZero()) rs->Set(t.field, t.value);
            rs->Update();
            row.Commit();
        } catch (const DaoError&) {
            // The row keeps its stored values; the loop goes on.
            rs->CancelUpdate();
        }
    }

    if (!actMinimum.isZero() && !collegePercent.isZero() && !collegePercentG.isZero() &&
        !exemptMax.isZero() && !feeMinimum.isZero())
        result = 1;
}

}  // namespace kodavi::yearly_minimums
