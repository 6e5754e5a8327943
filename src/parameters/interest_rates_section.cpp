/*
 * Replaces the rows of TASASINTERES with one row for each Int record of the section tasaInt. The
 * year, the month and the days in the month are held until the field Tasa writes the row, so Tasa
 * has to end each record. A field that a record lacks keeps the previous record's value.
 */
#include "parameters/interest_rates_section.h"

#include "parameters/param_fields.h"
#include "parameters/param_section.h"

namespace kodavi::interest_rates_section {

using namespace param_fields;

bool Read(Database& db, const std::shared_ptr<const ParamDocument>& doc) {
    if (!param_section::HasSection(*doc, "tasaInt")) return false;
    // The table is emptied here as well as by the import's reset, so Read called on its own also
    // replaces the table rather than adding to it.
    param_section::EmptyTables(db, {"TASASINTERES"});
    param_section::RowAdder months(db, "TASASINTERES");
    int year = 0, month = 0, daysInMonth = 0;
    param_section::Walk(doc, "tasaInt", "Int", [&](std::string_view name, std::string_view value) {
        if (name == "Anio") {
            year = WholeNumber(value);
        } else if (name == "Mes") {
            month = WholeNumber(value);
        } else if (name == "DiasMes") {
            daysInMonth = WholeNumber(value);
        } else if (name == "Tasa") {
            // The daily rate in per cent, written times 1000.
            double rate = LeadingNumber(value) / 1000.0;
            months.Begin();
            months.Set("TasasInteresAnio", year);
            months.Set("TasasInteresMes", month);
            months.Set("TasasInteresDiasMes", daysInMonth);
            months.Set("TasasInteresTasa", rate);
            months.Add();
        }
    });
    return true;
}

void Execute(Database& db, std::string& path) { param_section::RunOnFile(db, path, Read); }

}  // namespace kodavi::interest_rates_section
