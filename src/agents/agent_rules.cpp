/*
 * Answers the agent screens' lookups: a full scan of agents for a clashing user name, a one-column
 * query for an agent's condition and an index seek for a person's name.
 */
#include "agents/agent_rules.h"

#include "runtime/values/trim.h"

namespace kodavi::agent_rules {

bool UserNameTaken(Database& db, const std::string& userName, const Money& self) {
    const std::string wanted = TrimBlanks(userName);
    // A blank name never counts as taken, so agents stored without credentials never clash.
    if (wanted.empty()) return false;
    auto agents = db.OpenTable("AGENTESSELLOS", "IAGENTESSELLOS");
    bool taken = false;
    for (; !agents->Eof() && !taken; agents->MoveNext()) {
        // The agent being edited may keep its own name.
        if (agents->Get("AgentessellosId").toMoney() == self) continue;
        taken = TrimBlanks(agents->Get("AgentesSellosUsr").toText()) == wanted;
    }
    db.Idle();
    return taken;
}

std::optional<Money> State(Database& db, const Money& agentId) {
    auto q = db.Select("SELECT AgentesSellosEstado FROM AGENTESSELLOS WHERE AgentessellosId = ?",
                       {Value(agentId)});
    if (q->Eof()) return std::nullopt;
    return q->Get(0).toMoney();
}

std::string PersonName(Database& db, const Money& id) {
    auto persons = db.OpenTable("CONTRIBUYENTESSELLOS", "ICONTRIBUYENTESSELLOS");
    persons->Seek("=", {Value(id)});
    db.Idle();
    return persons->NoMatch() ? std::string() : persons->Get("ContribuyentesSellosNombreRs").toText();
}

}  // namespace kodavi::agent_rules
