// PBUSCAAGENTE_MOD — whether a person is an agent
#pragma once
// Whether a person is already registered as an agent.
#include <cstdint>

#include "runtime/database/dao.h"
#include "runtime/values/money.h"

namespace kodavi::agent_lookup {

// found is 1 when an AGENTESSELLOS row has exactly this id, else 0.
void Execute(Database& db, Money& personId, int16_t& found);

}  // namespace kodavi::agent_lookup
