#include "agents/pusuarioactual_mod.h"

namespace kodavi::PUSUARIOACTUAL_MOD {

void Execute(Database& db, Money& agentId) {
    auto params = db.OpenTable("PARAMETROS", "IPARAMETROS");
    // Every writer keeps the rows alike, so the last row speaks for all.
    params->MoveLast();
    if (params->HasCurrent()) agentId = params->Get("ParametrosAgente").toMoney();
    db.Idle();
}

}  // namespace kodavi::PUSUARIOACTUAL_MOD
