/*
 * Rebuilds PROVINCIAS and PROVINCIASLOCALIDADES from the CodPost records of the section
 * codigoPostales. The numbers come from the order of the records, not from the file: a province
 * gets the next number each time the name changes. Localities are numbered from 1 again within
 * each province. NombreProv and CodProv may open a province, the two postal codes are held, and
 * Nombreloc writes the locality.
 */
#include "parameters/localities_section.h"

#include "parameters/param_fields.h"
#include "parameters/param_section.h"
#include "runtime/values/trim.h"

namespace kodavi::localities_section {

using namespace param_fields;

bool Read(Database& db, const std::shared_ptr<const ParamDocument>& doc) {
    if (!param_section::HasSection(*doc, "codigoPostales")) return false;
    // The streets are left to their own reader (the import's reset of this
    // step has emptied them already).
    param_section::EmptyTables(db, {"PROVINCIASLOCALIDADES", "PROVINCIAS"});
    param_section::RowAdder provinces(db, "PROVINCIAS");
    param_section::RowAdder localities(db, "PROVINCIASLOCALIDADES");

    // For example, names A, A, B, A give provinces 1, 2 and 3, with A stored twice. The localities
    // are numbered 1, 2 under province 1, then 1 under province 2, then 1 under province 3.
    int provinceCounter = 0, localityCounter = 0, currentProvince = 0;
    std::string lastName, previousName, code;
    int postal = 0, subPostal = 0;
    param_section::Walk(doc, "codigoPostales", "CodPost", [&](std::string_view name, std::string_view value) {
        if (name == "NombreProv") {
            // For the first record the previous name is empty, so that record opens province 1.
            // The exception is a blank name, which opens no province and leaves its localities
            // under province 0.
            previousName = std::move(lastName);
            lastName = std::string(value);
        } else if (name == "CodProv") {
            code = std::string(value);
            // A new province starts wherever the name changes from one
            // record to the next.
            if (TrimTrailingBlanks(lastName) != TrimTrailingBlanks(previousName)) {
                localityCounter = 0;
                ++provinceCounter;
                provinces.Begin();
                provinces.Set("ProCod", provinceCounter);
                provinces.SetCut("ProDenominacion", lastName);
                provinces.Set("CodProv", code);
                provinces.Add();
                currentProvince = provinceCounter;
            }
        } else if (name == "codloc") {
            postal = WholeNumber(value);
        } else if (name == "codSubloc") {
            subPostal = WholeNumber(value);
        } else if (name == "Nombreloc") {
            ++localityCounter;
            localities.Begin();
            localities.Set("ProCod", currentProvince);
            localities.Set("LocCod", localityCounter);
            localities.SetCut("LocDescripcion", value);
            localities.Set("LocCPost", postal);
            localities.Set("LocSPost", subPostal);
            localities.Add();
        }
    });
    return true;
}

void Execute(Database& db, std::string& path) { param_section::RunOnFile(db, path, Read); }

}  // namespace kodavi::localities_section
