// PAGREGAMULTA_MOD — the fine of a stored declaration
#pragma once
// Stores a fine into a stored declaration. The fine is kept beside the
// declaration only: no total of the declaration includes it.
#include "runtime/database/dao.h"
#include "runtime/values/money.h"

namespace kodavi::declaration_fine {

// Sets DecJurEscribanosSellosMulta of the declaration with that key to
// `fine`, waiting out locks of other programs. Reports nothing; returns
// false, with nothing written, when no declaration has that key or the
// database refused the write.
bool Execute(Database& db, Money declarationId, Money fine);

}  // namespace kodavi::declaration_fine
