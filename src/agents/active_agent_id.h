// PUSUARIOACTUAL_MOD — the id of the active agent
#pragma once
// The id of the active agent alone.
#include "runtime/database/dao.h"
#include "runtime/values/money.h"

namespace kodavi::active_agent_id {

// agentId becomes ParametrosAgente of the PARAMETROS row with the highest
// ParametrosId; an empty table leaves it as passed.
void Execute(Database& db, Money& agentId);

}  // namespace kodavi::active_agent_id
