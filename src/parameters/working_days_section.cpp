/*
 * Rebuilds DIASLAB from the "DiasLab" section: each MARCA field writes one day, using the latest
 * FECHA and CODCONV and a running counter as its key.
 */
#include "parameters/working_days_section.h"

#include "parameters/param_fields.h"
#include "parameters/param_section.h"

namespace kodavi::working_days_section {

using namespace param_fields;

bool Read(Database& db, const std::shared_ptr<const ParamDocument>& doc) {
    if (!param_section::HasSection(*doc, "DiasLab")) return false;
    param_section::EmptyTables(db, {"DIASLAB"});
    param_section::RowAdder days(db, "DIASLAB");
    // The key is a currency column, so the counter has no 16-bit limit.
    int64_t counter = 0;
    Date date;
    int convention = 0;
    param_section::Walk(doc, "DiasLab", "Dias", [&](std::string_view name, std::string_view value) {
        // FECHA and CODCONV persist across records, so a record that lacks one reuses the previous
        // value.
        if (name == "FECHA") {
            date = ParseDate(value);
        } else if (name == "CODCONV") {
            convention = WholeNumber(value);
        } else if (name == "MARCA") {
            // The counter grows even when Add refuses the row, so a refused day leaves a gap in
            // the keys.
            ++counter;
            days.Begin();
            days.Set("DiasLabID", Money::fromInt(counter));
            days.Set("DiasLabFecha", date);
            days.Set("DiasLabCodConv", convention);
            days.Set("DiasLabMarca", std::string(value));
            days.Add();
        }
    });
    return true;
}

void Execute(Database& db, std::string& path) { param_section::RunOnFile(db, path, Read); }

}  // namespace kodavi::working_days_section
