// PAGREGOPERSONA_MOD — adding a person
#pragma once
// Adds a person to CONTRIBUYENTESSELLOS.
#include "registries/person_record.h"
#include "runtime/database/dao.h"

namespace kodavi::person_insert {

// Adds one row with the person's twelve data fields, as given (nothing is
// checked or reformatted, duplicates included), in its own transaction.
// personKey receives the key the database assigned, or 0 when the row was
// not stored; the outcome says which (Written or Failed) and why. Shows
// nothing.
StoreOutcome Execute(Database& db, const PersonRecord& person, Money& personKey);

}  // namespace kodavi::person_insert
