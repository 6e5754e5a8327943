/*
 * Loads one rate section into a type table and its line table; a Layout names the section, the
 * record, the tables and the columns. Read walks the fields in file order and keeps the latest
 * value of each in locals shared by every record. A "Compara" field writes the type row when the
 * Id differs from the last one built. A "Porcentaje" field writes one line from the current
 * values. Line numbers restart for each new type, but resume above the highest stored line when an
 * Id comes back.
 */
#include "parameters/rate_section_reader.h"

#include <unordered_map>

#include "parameters/param_fields.h"
#include "parameters/param_section.h"
#include "runtime/values/trim.h"

namespace kodavi::rate_section_reader {

using namespace param_fields;

// Act types have a ConTasa column, so typeWithFee names it here.
const Layout kActs{"Actos",
                   "Acto",
                   "ALICUOTASSELLOS",
                   "ALICUOTASSELLOSLINEAACTOS",
                   "AlicuotasSellosId",
                   "AlicuotasSellosDetalle",
                   "AlicuotasSellosCompara",
                   "AlicuotasSellosConTasa",
                   "AlicuotasSellosReqCancel",
                   "AlicuotasSellosLineaId",
                   "AlicuotasSellosLineaPorcentaje",
                   "AlicuotasSellosLineaFijo",
                   "AlicuotasSellosLineaFecha",
                   "AlicuotasSellosLineaInteres"};

// Fees have no ConTasa column: with a null typeWithFee, Read ignores "ConTasa" fields and never
// sets that column.
const Layout kFees{"Tasas",
                   "Tasa",
                   "TASASSELLOS",
                   "TASASSELLOSLINEA",
                   "TasasSellosId",
                   "TasasSellosDetalle",
                   "TasasSellosCompara",
                   nullptr,
                   "TasasSellosReqCancel",
                   "TasasSellosLineaId",
                   "TasasSellosLineaPorc",
                   "TasasSellosLineaFijo",
                   "TasasSellosLineaFecha",
                   "TasasSellosLineaInteres"};

bool Read(Database& db, const std::shared_ptr<const ParamDocument>& doc, const Layout& L) {
    if (!param_section::HasSection(*doc, L.section)) return false;
    param_section::EmptyTables(db, {L.lineTable, L.typeTable});
    param_section::RowAdder types(db, L.typeTable);
    param_section::RowAdder lines(db, L.lineTable);

    // Current values live for the whole walk: a field a record lacks keeps
    // the value of an earlier record.
    int id = 0;
    std::string detail, compare, reqCancel;
    int withFee = 0;
    Date date;
    Money fixed, percent;
    int interest = 0;
    int lastBuiltId = -1;  // so that the first record always builds its type
    int lineCounter = 0;
    // The highest line stored so far under each Id: a type whose records
    // come back after another type's numbers its lines on from there, so no
    // line is lost to a line number already taken.
    std::unordered_map<int, int> highestLine;

    param_section::Walk(doc, L.section, L.record, [&](std::string_view name, std::string_view value) {
        if (name == "Id") {
            id = WholeNumber(value);
        } else if (name == "Detalle") {
            detail = std::string(value);
        } else if (name == "tipocertif") {
            const std::string t = TrimTrailingBlanks(value);
            // Only N, V or E survive, blanks trimmed; any other code stores an empty text.
            reqCancel = (t == "N" || t == "V" || t == "E") ? t : std::string();
        } else if (name == "ConTasa" && L.typeWithFee) {
            withFee = TrimTrailingBlanks(value) == "S" ? 1 : 0;
        } else if (name == "Compara") {
            compare = std::string(value);
            // The type row is built at the first "Compara" of each run of records with a new Id,
            // so only Id, Detalle, tipocertif and ConTasa seen before it reach the row. Example:
            // Ids 5, 5, 7, 5 build types 5 and 7, then try 5 again.
            if (id != lastBuiltId) {
                types.Begin();
                types.Set(L.typeId, id);
                types.SetCut(L.typeDetail, detail);
                types.Set(L.typeCompare, compare);
                if (L.typeWithFee) types.Set(L.typeWithFee, withFee);
                types.Set(L.typeReqCancel, reqCancel);
                types.Add();
                // Whether the row was added or refused.
                lastBuiltId = id;
                auto stored = highestLine.find(id);
                lineCounter = stored == highestLine.end() ? 0 : stored->second;
            }
        } else if (name == "Fecha") {
            date = ParseDate(value);
        } else if (name == "Valor") {
            fixed = AmountX1000(value);
        } else if (name == "interes") {
            const std::string t = TrimTrailingBlanks(value);
            if (t == "Si") interest = 1;
            else if (t == "No") interest = 0;
            // Any other text keeps the previous record's flag.
        } else if (name == "Porcentaje") {
            percent = AmountX1000(value);
            // Each Porcentaje closes a line with the Fecha, Valor and interes standing at that
            // moment, even when they were carried over from an earlier record.
            ++lineCounter;
            lines.Begin();
            lines.Set(L.typeId, id);
            lines.Set(L.lineId, lineCounter);
            lines.Set(L.linePercent, percent);
            lines.Set(L.lineFixed, fixed);
            lines.Set(L.lineDate, date);
            lines.Set(L.lineInterest, interest);
            // A refused line still used its number in lineCounter, but only stored lines raise the
            // mark used when the Id returns.
            if (lines.Add()) {
                int& highest = highestLine[id];
                if (lineCounter > highest) highest = lineCounter;
            }
        }
    });
    return true;
}

}  // namespace kodavi::rate_section_reader
