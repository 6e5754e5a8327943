// PCAMBIACLAVEAGENTE_MOD — an agent's new user name and password
#pragma once
// New user name and password of an existing agent.
#include <string>

#include "runtime/database/dao.h"
#include "runtime/values/money.h"

namespace kodavi::agent_credentials {

// Stores the user name and the password (as a hash under a fresh key) of the
// agent with that id. An id that no agent has writes nothing; a failed write
// keeps the old user name, password and key. Takes no old password and shows
// no message. The password comes before the user name. Returns whether the
// row was written.
bool Execute(Database& db, Money& agentId, std::string& password, std::string& userName);

}  // namespace kodavi::agent_credentials
