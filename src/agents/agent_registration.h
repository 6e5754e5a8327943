// PAGREGAAGENTES_MOD — the registration of a new agent
#pragma once
// Registration of a new withholding agent with its credentials.
#include <cstdint>
#include <string>

#include "runtime/database/dao.h"
#include "runtime/values/money.h"

namespace kodavi::agent_registration {

// Adds the agent row (id = the person's id; the password stored as a hash
// under a fresh key, AgentesSellosTelefono empty) and its regime line
// (regime 1), together. result is 1 when the agent row was stored, 0 when it
// was not: an agent with that id already exists (it keeps its user name,
// password and key, and gets the regime-1 line when it lacked one) or the
// database refused the rows (then nothing is stored). A blank password
// stores no hash and no key: that agent cannot log in. Shows no message.
void Execute(Database& db, Money& agentId, Money& agentNumber, std::string& activeFlag,
             Money& condition, int32_t& notarialRegister, std::string& userName,
             std::string& password, int16_t& result);

}  // namespace kodavi::agent_registration
