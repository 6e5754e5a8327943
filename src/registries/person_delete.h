// PBORRAPERSONA_MOD — deleting a person
#pragma once
// Deletes a person of CONTRIBUYENTESSELLOS.
#include "registries/person_record.h"
#include "runtime/database/dao.h"

namespace kodavi::person_delete {

// Deletes the person with exactly that key (waiting out a lock held by
// another program); a key that no person has, 0 included, deletes nothing
// and answers NotFound, the next higher person is never touched. Looks at
// no other table: the checks that the person is not in use are the
// caller's. Shows nothing.
StoreOutcome Execute(Database& db, const Money& personKey);

}  // namespace kodavi::person_delete
