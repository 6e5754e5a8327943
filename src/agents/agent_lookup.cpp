/*
 * Seeks the agent table's index by a person id and reports a match as 1, no match as 0.
 */
#include "agents/agent_lookup.h"

namespace kodavi::agent_lookup {

void Execute(Database& db, Money& personId, int16_t& found) {
    auto agents = db.OpenTable("AGENTESSELLOS", "IAGENTESSELLOS");
    agents->Seek("=", {personId});
    found = agents->NoMatch() ? 0 : 1;
    db.Idle();
}

}  // namespace kodavi::agent_lookup
