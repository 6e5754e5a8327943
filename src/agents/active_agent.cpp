#include "agents/active_agent.h"

#include "parameters/parametros_record.h"
#include "runtime/database/error_translation.h"

namespace kodavi::active_agent {

void Execute(Database& db, Money& agentId) {
    const Money id = agentId;
    auto agents = db.OpenTable("AGENTESSELLOS", "IAGENTESSELLOS");
    try {
        // Every flag and every parameters row in one transaction, so that a
        // failed write never leaves two agents marked active or the flags
        // and the parameters record telling different agents.
        Transaction tx(db);
        for (agents->MoveFirst(); !agents->Eof(); agents->MoveNext()) {
            lock_wait::EditRecord(*agents);
            if (agents->editMode() != Recordset::EditMode::Edit) continue;
            const bool isActive = agents->Get("AgentessellosId").toMoney() == id;
            if (isActive) parametros_record::SetInEveryRow(db, {{"ParametrosAgente", id}});
            agents->Set("AgentesSellosActivo", isActive ? "S" : "N");
            agents->Update();
        }
        tx.Commit();
    } catch (const DaoError&) {
        if (agents->editMode() != Recordset::EditMode::None) agents->CancelUpdate();
    }
    db.Idle();
}

}  // namespace kodavi::active_agent
