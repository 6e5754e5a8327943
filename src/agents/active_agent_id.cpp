#include "agents/active_agent_id.h"

namespace kodavi::active_agent_id {

void Execute(Database& db, Money& agentId) {
    auto params = db.OpenTable("PARAMETROS", "IPARAMETROS");
    // Every writer keeps the rows alike, so the last row speaks for all.
    params->MoveLast();
    if (params->HasCurrent()) agentId = params->Get("ParametrosAgente").toMoney();
    db.Idle();
}

}  // namespace kodavi::active_agent_id
