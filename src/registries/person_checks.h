#pragma once
// The rules of the person entry that do not depend on the window: the
// composed address, the completeness test with its list of missing fields,
// the duplicate scans and the checks that a person is still in use.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "registries/person_record.h"
#include "runtime/database/dao.h"

namespace kodavi::person_checks {

// The width of ContribuyentesSellosDomicilio.
inline constexpr int kAddressLength = 70;

// The text in capitals, accented letters and ñ included.
std::string Upper(std::string_view text);

// The full address, in capitals: the street name trimmed, a blank, the door
// number right-aligned in 4; only when the floor is not 0 the floor
// right-aligned in 4 and a blank; the flat as held; "-", the locality name
// trimmed, "-", the province name trimmed. Empty when the door number is 0
// or the street name is blank. Cut at 70 characters, the width of the
// stored field (the parts keep their own fields).
std::string ComposeAddress(std::string_view street, int16_t door, int16_t floor,
                           std::string_view flat, std::string_view locality,
                           std::string_view province);

// What the completeness test looks at besides the person's fields: the
// switch "Posee CUIT/CUIL" (1 the person has a CUIT).
// The list of missing fields, empty when the person may be written:
// " CUIT ", " Nombre ", " Código Documento ", " Nº Documento ",
// " Código de Provincia", " Código de Localidad", " Domicilio ", in this
// order, each when its field is missing.
std::string MissingFields(const PersonRecord& person, int16_t hasCuit);

// The message of a refused write, followed by the list.
inline constexpr const char* kMissingFieldsMessage =
    "El registro no se ha podido ingresar porque hay campos obligatorios (*) sin ingresar: ";

// The duplicate scans of a new person: the key of the last person (in key
// order) with that CUIT, or with that document number of any type; 0 when
// none. `count` receives how many there are.
Money LastWithCuit(Database& db, const Money& cuit, int& count);
Money LastWithDocument(Database& db, const Money& docNumber, int& count);

// The CUIT and name of the person with exactly this key; nullopt when there
// is none.
struct PersonIdentity {
    Money cuit;
    std::string name;
};
std::optional<PersonIdentity> Identity(Database& db, const Money& person);

// The declaration of the last party row (in the parties' key order) whose
// person is `person`; nullopt when no declaration has the person as a party.
std::optional<Money> PartyDeclaration(Database& db, const Money& person);

// The label of a table whose rows still name the person as an agent: the
// agents ("Agentes Sellos"), then the responsible or foreign agent of a
// declaration ("Declaración Jurada Escribanos"); empty when none does.
std::string AgentUse(Database& db, const Money& person);

// The message that refuses deleting the person, empty when it may go: a
// declaration's party first ("No se puede eliminar esa persona porque
// existen datos en la DDJJ, " and the declaration's key), then an agent use
// ("Eliminación no válida, hay información en " and the quoted label).
std::string DeleteRefusal(Database& db, const Money& person);

}  // namespace kodavi::person_checks
