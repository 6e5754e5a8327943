/*
 * Fills the streets table from the "calles" section and files every street under the home locality
 * found by postal code. Execute hands the file to RunOnFile, whose loaded document goes to Read
 * together with the captured postal code.
 */
#include "parameters/streets_section.h"

#include "parameters/param_fields.h"
#include "parameters/param_section.h"
#include "registries/home_locality.h"

namespace kodavi::streets_section {

using namespace param_fields;

bool Read(Database& db, const std::shared_ptr<const ParamDocument>& doc, int homePostalCode) {
    if (!param_section::HasSection(*doc, "calles")) return false;
    // Every street belongs to the home locality (none found: 0 and 0).
    int homeProvince = 0, homeLocality = 0;
    if (auto home = home_locality::Find(db, homePostalCode)) {
        homeProvince = home->province;
        homeLocality = home->locality;
    }
    param_section::EmptyTables(db, {"PROVINCIASLOCALIDADESCALLES"});
    param_section::RowAdder streets(db, "PROVINCIASLOCALIDADESCALLES");
    // CODCALLE only sets the code for the NOMBRE that follows; a record without CODCALLE reuses
    // the previous code, and each NOMBRE writes exactly one row.
    int streetCode = 0;
    param_section::Walk(doc, "calles", "Calle", [&](std::string_view name, std::string_view value) {
        if (name == "CODCALLE") {
            streetCode = WholeNumber(value);
        } else if (name == "NOMBRE") {
            streets.Begin();
            streets.Set("ProCod", homeProvince);
            streets.Set("LocCod", homeLocality);
            streets.Set("CalCod", streetCode);
            streets.SetCut("CalDescripcion", value);
            streets.Add();
        }
    });
    return true;
}

// homePostalCode is captured so that RunOnFile can call a reader that takes only the database and
// the document.
void Execute(Database& db, std::string& path, int homePostalCode) {
    param_section::RunOnFile(db, path, [&](Database& d, const std::shared_ptr<const ParamDocument>& doc) {
        return Read(d, doc, homePostalCode);
    });
}

}  // namespace kodavi::streets_section
