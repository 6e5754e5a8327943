// PAGENTEACTIVO_MOD — the active agent with its data
#pragma once
// The active agent with its agent and person data.
#include <cstdint>
#include <string>

#include "runtime/database/dao.h"
#include "runtime/values/money.h"

namespace kodavi::active_agent_data {

// agentId becomes ParametrosAgente of the last PARAMETROS row (kept as passed
// when the table is empty). When an agent has that id, the other outputs take
// its data and its person's; otherwise they keep what the caller passed. A
// missing person gives empty name and address and 0 for CUIT, document type
// and number.
void Execute(Database& db, Money& agentId, std::string& name, Money& cuit, std::string& address,
             int16_t& docCode, std::string& docDescription, Money& docNumber, Money& agentNumber,
             std::string& phone, std::string& activeFlag, Money& condition,
             int32_t& notarialRegister);

}  // namespace kodavi::active_agent_data
