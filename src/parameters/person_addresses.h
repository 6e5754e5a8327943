#pragma once
// Persons' address numbers across an import of the places.
//
// The import numbers provinces and localities afresh in file order, so the
// numbers a person holds (ProCod, LocCod, CalCod of CONTRIBUYENTESSELLOS)
// would name another locality once a newer file inserts one before it. The
// import therefore remembers, before it empties the places, what the numbers
// persons hold name, and afterwards gives every person the numbers of the
// same locality and street in the new tables. The address text the person
// keeps is not touched.
//
// Many persons share one place: what is remembered is each distinct triple
// of numbers the persons hold (with the names it stood for), each triple is
// looked up once in the new tables, and the persons of the triples whose
// numbers changed are written by one statement.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/database/dao.h"

namespace kodavi::person_addresses {

// A stored locality, as it was before the import.
struct HeldLocality {
    int province = 0, locality = 0;
    std::string provinceName, localityName;
    int postal = 0;  // LocCPost
    uint32_t persons = 0;  // how many persons are on it
};

// A distinct triple of numbers held by persons on a stored locality.
struct HeldPlace {
    uint32_t at = 0;  // its locality in HeldPlaces::localities
    int street = 0;   // CalCod
    // The name of the street its street code named (none: empty), in
    // HeldPlaces::streetNames.
    uint32_t nameAt = 0, nameSize = 0;
};

// What Remember gathers for Rematch.
struct HeldPlaces {
    std::vector<HeldLocality> localities;  // every stored locality
    std::vector<HeldPlace> places;
    std::string streetNames;
    std::string_view StreetName(const HeldPlace& p) const {
        return std::string_view(streetNames).substr(p.nameAt, p.nameSize);
    }
};

// The distinct numbers held by the persons whose province and locality name
// a stored locality, with what they name.
HeldPlaces Remember(Database& db);

// Gives the persons of each remembered triple the numbers of the locality of
// the new tables with the same province name, locality name and postal code
// (failing that, the one locality with the same province and locality name)
// and of the street with the same name in it (0 when it has none). A person
// whose locality is not found keeps its numbers. Returns how many did.
int Rematch(Database& db, const HeldPlaces& held);

// What the user is told after the import when some persons kept their numbers.
std::string UnmatchedMessage(int persons);

}  // namespace kodavi::person_addresses
