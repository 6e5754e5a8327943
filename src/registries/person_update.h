// PMODIFPERSONA_MOD — rewriting a person
#pragma once
// Rewrites a person of CONTRIBUYENTESSELLOS.
#include "registries/person_record.h"
#include "runtime/database/dao.h"

namespace kodavi::person_update {

// Rewrites the twelve data fields of the person with that key, in its own
// transaction, waiting out a lock held by another program. A key that no
// person has changes nothing and answers NotFound; ContribuyentesSellosBaja
// keeps its value. Shows nothing.
StoreOutcome Execute(Database& db, const Money& personKey, const PersonRecord& person);

}  // namespace kodavi::person_update
