/*
 * Replaces the rows of CARACTERINVESTIDO with one row for each caracterInvestido record of the
 * section caracteresInvestidos. Walk hands over the fields one at a time. The code, the detail and
 * the counterpart are held until the field Opcional arrives, and that field writes the row, so
 * Opcional has to close each record.
 */
#include "parameters/capacities_section.h"

#include "parameters/param_fields.h"
#include "parameters/param_section.h"
#include "runtime/values/trim.h"

namespace kodavi::capacities_section {

using namespace param_fields;

bool Read(Database& db, const std::shared_ptr<const ParamDocument>& doc) {
    if (!param_section::HasSection(*doc, "caracteresInvestidos")) return false;
    // The table is emptied only once the section is known to exist, so a file without the section
    // leaves the old rows in place.
    param_section::EmptyTables(db, {"CARACTERINVESTIDO"});
    param_section::RowAdder capacities(db, "CARACTERINVESTIDO");
    // These values carry over between records: a record without CaractCod is written with the
    // previous record's code.
    int code = 0, counterpart = 0;
    std::string detail;
    param_section::Walk(doc, "caracteresInvestidos", "caracterInvestido",
                        [&](std::string_view name, std::string_view value) {
        if (name == "CaractCod") {
            code = WholeNumber(value);
        } else if (name == "Caracter") {
            detail = std::string(value);
        } else if (name == "CodCont") {
            counterpart = WholeNumber(value);
        } else if (name == "Opcional") {
            capacities.Begin();
            capacities.Set("CaracterInvestidoId", code);
            capacities.SetCut("CaracterInvestidoDet", detail);
            capacities.Set("CaracterInvestidoContraparte", counterpart);
            // Only the lower-case word counts.
            capacities.Set("CaracterInvestidoOpcional", TrimTrailingBlanks(value) == "yes" ? 1 : 0);
            capacities.Add();
        }
    });
    return true;
}

void Execute(Database& db, std::string& path) { param_section::RunOnFile(db, path, Read); }

}  // namespace kodavi::capacities_section
