#pragma once
// What the agent screens share: the credentials rules of an agent who logs
// in, the agent conditions and the agent's person.
#include <optional>
#include <string>

#include "runtime/database/dao.h"
#include "runtime/values/money.h"

namespace kodavi::agent_rules {

// AgentesSellosEstado.
inline constexpr int kTitular = 0;
inline constexpr int kForeign = 4;     // "Foraneo": never logs in
inline constexpr int kGovernment = 5;  // "Gobierno"
// What the condition lists show for AgentesSellosEstado 0 to 5.
inline constexpr const char* kConditionNames[] = {"Titular",  "Suplente", "Interino",
                                                  "Ascripto", "Foraneo",  "Gobierno"};

inline constexpr const char* kMsgEmptyPassword = "Debe ingresar una contraseña";
inline constexpr const char* kMsgUserTaken = "Ese usuario ya está asignado a otro agente";

// Whether an agent other than `self` has this user name, both compared
// without leading and trailing blanks, as the login compares them.
bool UserNameTaken(Database& db, const std::string& userName, const Money& self);

// AgentesSellosEstado of the agent with exactly this id; nullopt when no
// agent has it.
std::optional<Money> State(Database& db, const Money& agentId);

// ContribuyentesSellosNombreRs of the person with exactly this id; empty
// when there is none.
std::string PersonName(Database& db, const Money& id);

}  // namespace kodavi::agent_rules
