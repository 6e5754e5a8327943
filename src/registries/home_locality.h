#pragma once
// The home locality among the stored places: of the localities whose postal
// code is the home postal code and whose sub-code is 0, the last one in key
// order. The parameter import hangs the streets from it, and a new person
// starts there; both find it the same way, so that an import that numbers
// the places afresh moves the two together.
#include <optional>
#include <string>

#include "runtime/database/dao.h"
#include "runtime/system/home_place.h"

namespace kodavi::home_locality {

struct Locality {
    int province = 0, locality = 0;           // ProCod, LocCod
    std::string provinceName, localityName;   // as stored; no province row: ""
};

// Nothing when no stored locality has that postal code with sub-code 0.
std::optional<Locality> Find(Database& db, int postalCode = home_place::HomePostalCode());

}  // namespace kodavi::home_locality
