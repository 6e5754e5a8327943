// PSELECCIONA_MOD, PMARCAEXPORT_MOD, PSECUENCIAPRES_MOD — the export state of the declarations
#pragma once
// The export state of the declarations: the export tick
// (DecJurEscribanosSellosMarca), the sent mark with its date
// (DecJurEscribanosSellosEnviado, DecJurEscribanosSellosFEnvio), and the
// presentation sequence number (ParametrosSecPres).
#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/database/dao.h"
#include "runtime/values/money.h"

namespace kodavi::export_tick {

// Stores the tick of one declaration (1 ticked, anything else 0); a key that
// no declaration has changes nothing.
void Execute(Database& db, Money key, int16_t tick);

// The stored ticks become exactly the list's: every other declaration's
// tick is cleared and each listed one gets its own, in one transaction, so a
// tick left by an earlier export never reaches another file.
void StoreListTicks(Database& db, const std::vector<std::pair<Money, int16_t>>& rows);

// Clears every tick (an export that failed or was cancelled), in one
// transaction.
void ClearTicks(Database& db);

}  // namespace kodavi::export_tick

namespace kodavi::export_mark {

// Every ticked declaration becomes sent (one sent before keeps its first
// sending date; today's otherwise) and then every tick is cleared: both
// passes in one transaction.
void Execute(Database& db);

}  // namespace kodavi::export_mark

namespace kodavi::export_sequence {

// Raises ParametrosSecPres of every PARAMETROS row by one (one transaction)
// and answers the new number of the last row in key order; 0 and nothing
// written when there is no row.
void Execute(Database& db, Money& sequence);

}  // namespace kodavi::export_sequence
