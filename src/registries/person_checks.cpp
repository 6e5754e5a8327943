/*
 * Implements the person rules as plain queries and text work. The duplicate scans, existence
 * probes and declaration lookup each bind the key or number as a parameter. Only the scanned
 * column name is joined into the SQL, from the two fixed callers below.
 */
#include "registries/person_checks.h"

#include <QString>

#include "runtime/values/utf8.h"
#include "runtime/values/field_text.h"
#include "runtime/values/trim.h"

namespace kodavi::person_checks {

namespace {

// Only spaces count as blank: an empty string is blank, and a string holding a tab is not.
bool Blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// Walks every match in key order, counting them and keeping the last key. Keys 4, 9 and 12 give
// count 3 and return 12; no match gives count 0 and key 0.
Money LastMatch(Database& db, const char* field, const Money& value, int& count) {
    count = 0;
    Money last;
    auto q = db.Select(std::string("SELECT ContribuyentesSellosid FROM CONTRIBUYENTESSELLOS WHERE ") +
                           field + " = ? ORDER BY ContribuyentesSellosid",
                       {Value(value)});
    for (; !q->Eof(); q->MoveNext()) {
        ++count;
        last = q->Get(0).toMoney();
    }
    return last;
}

bool Exists(Database& db, const std::string& sql, const Money& person) {
    auto q = db.Select(sql, {Value(person)});
    return !q->Eof();
}

}  // namespace

std::string Upper(std::string_view text) {
    // Goes through QString so that accented letters and ñ are uppercased by Unicode rules rather
    // than byte by byte.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUpper().toStdString();
}

std::string ComposeAddress(std::string_view street, int16_t door, int16_t floor,
                           std::string_view flat, std::string_view locality,
                           std::string_view province) {
    if (door == 0 || Blank(street)) return {};
    // Example: street " MITRE ", door 45 gives "MITRE   45"; a floor of 2 then appends "   2 ".
    std::string a = TrimBlanks(street) + " " + field_text::NumToStr(static_cast<double>(door), 4, 0);
    if (floor != 0) a += field_text::NumToStr(static_cast<double>(floor), 4, 0) + " ";
    // The flat goes in untrimmed, so its trailing blanks stay before the dash.
    a += std::string(flat) + "-" + TrimBlanks(locality) + "-" + TrimBlanks(province);
    return utf8::Cut(Upper(a), kAddressLength);
}

std::string MissingFields(const PersonRecord& p, int16_t hasCuit) {
    std::string list;
    // With hasCuit neither 0 nor 1, neither the CUIT nor the document fields are ever listed.
    if (hasCuit == 1 && p.cuit.isZero()) list += " CUIT ";
    if (Blank(p.name)) list += " Nombre ";
    if (hasCuit == 0 && p.docType == 0) list += " Código Documento ";
    if (hasCuit == 0 && p.docNumber.isZero()) list += " Nº Documento ";
    if (p.province == 0) list += " Código de Provincia";
    if (p.locality == 0) list += " Código de Localidad";
    if (Blank(p.address)) list += " Domicilio ";
    return list;
}

Money LastWithCuit(Database& db, const Money& cuit, int& count) {
    return LastMatch(db, "ContribuyentesSellosCUIT", cuit, count);
}

Money LastWithDocument(Database& db, const Money& docNumber, int& count) {
    return LastMatch(db, "ContribuyentesSellosNroDoc", docNumber, count);
}

std::optional<Money> PartyDeclaration(Database& db, const Money& person) {
    // Both keys descending with LIMIT 1 pick the highest declaration and, within it, the highest
    // party row.
    auto q = db.Select(
        "SELECT DecJurEscribanosSellosid FROM DECJURESCRIBANOSSELLOSCONTRATA WHERE ContratantesId = ? "
        "ORDER BY DecJurEscribanosSellosid DESC, DecJurEscribanosSellosContrId DESC LIMIT 1",
        {Value(person)});
    if (q->Eof()) return std::nullopt;
    return q->Get(0).toMoney();
}

std::string AgentUse(Database& db, const Money& person) {
    if (Exists(db, "SELECT 1 FROM AGENTESSELLOS WHERE AgentessellosId = ? LIMIT 1", person))
        return "Agentes Sellos";
    // ?1 binds the one parameter twice, so the person matches as either the responsible or the
    // foreign agent.
    if (Exists(db,
               "SELECT 1 FROM DECJURESCRIBANOSSELLOS WHERE StAgenteResponsableId = ?1 "
               "OR StAgenteForaneoId = ?1 LIMIT 1",
               person))
        return "Declaración Jurada Escribanos";
    return {};
}

std::string DeleteRefusal(Database& db, const Money& person) {
    // The key is formatted as a 10-digit integer and then trimmed, leaving only its digits.
    if (auto declaration = PartyDeclaration(db, person))
        return "No se puede eliminar esa persona porque existen datos en la DDJJ, " +
               TrimBlanks(field_text::NumToStr(*declaration, 10, 0));
    const std::string label = AgentUse(db, person);
    if (!label.empty()) return "Eliminación no válida, hay información en \"" + label + "\"";
    return {};
}

std::optional<PersonIdentity> Identity(Database& db, const Money& person) {
    // The key is an AutoNumber: it is compared as the whole number it holds.
    auto q = db.Select(
        "SELECT ContribuyentesSellosCUIT, ContribuyentesSellosNombreRs FROM "
        "CONTRIBUYENTESSELLOS WHERE ContribuyentesSellosid = ?",
        {Value(static_cast<long long>(person.raw() / Money::kScale))});
    if (q->Eof()) return std::nullopt;
    return PersonIdentity{q->Get(0).toMoney(), q->Get(1).toText()};
}

}  // namespace kodavi::person_checks
