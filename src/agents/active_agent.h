// PACTIVAAGENTE_MOD — the active agent
#pragma once
// The active agent: the notary of the last agent login, whose declarations
// the lists, the export and a new declaration use.
#include "runtime/database/dao.h"
#include "runtime/values/money.h"

namespace kodavi::active_agent {

// Makes the agent the active one: "S" in AgentesSellosActivo of that agent,
// "N" in every other, and its id in ParametrosAgente of every PARAMETROS row.
// An id that no agent has (0 included) clears every flag and leaves the
// parameters rows as they were; an empty PARAMETROS gets no row. All the rows
// change together or, when a write fails, none does. Shows no message.
void Execute(Database& db, Money& agentId);

}  // namespace kodavi::active_agent
