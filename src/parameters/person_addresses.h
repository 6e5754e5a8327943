#pragma once
// Persons' address numbers across an import of the places.
//
// The import numbers provinces and localities afresh in file order, so the
// numbers a person holds (ProCod, LocCod, CalCod of CONTRIBUYENTESSELLOS)
// would name another locality once a newer file inserts one before it. The
// import therefore remembers, before it empties the places, what each
// person's numbers name, and afterwards gives every person the numbers of
// the same locality and street in the new tables. The address text the
// person keeps is not touched.
#include <string>
#include <vector>

#include "runtime/database/dao.h"

namespace kodavi::person_addresses {

// What a person's numbers named before the import.
struct HeldPlace {
    long long person = 0;  // ContribuyentesSellosid
    int province = 0, locality = 0, street = 0;
    std::string provinceName, localityName, streetName;
    int postal = 0;  // LocCPost
};

// The persons whose province and locality name a stored locality, with
// those names (and the street's, when their street code names one of it).
std::vector<HeldPlace> Remember(Database& db);

// Gives each remembered person the numbers of the locality of the new tables
// with the same province name, locality name and postal code (failing that,
// the one locality with the same province and locality name) and of the
// street with the same name in it (0 when it has none). A person whose
// locality is not found keeps its numbers. Returns how many did.
int Rematch(Database& db, const std::vector<HeldPlace>& held);

// What the user is told after the import when some persons kept their numbers.
std::string UnmatchedMessage(int persons);

}  // namespace kodavi::person_addresses
