// PGUARDACHECK_MOD — the seal of a stored declaration
#pragma once
// Seals a stored declaration with its control sum.
#include "runtime/database/dao.h"
#include "runtime/values/money.h"

namespace kodavi::declaration_seal {

// Computes the control sum of the declaration with that key and writes it
// into DecJurEscribanosSellosChk. Returns true when it was written; false
// when no declaration has the key, or when the row stayed locked by another
// program beyond the lock wait limit or could not be updated (the previous
// value then stays).
bool Execute(Database& db, const Money& key);

}  // namespace kodavi::declaration_seal
