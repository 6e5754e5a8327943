/*
 * Writes an agent's user name, password hash and fresh key into its AGENTESSELLOS row, which it
 * finds by id and edits inside a transaction.
 */
#include "agents/agent_credentials.h"

#include "runtime/database/error_translation.h"
#include "runtime/values/password_hash.h"

namespace kodavi::agent_credentials {

bool Execute(Database& db, Money& agentId, std::string& password, std::string& userName) {
    auto agents = db.OpenTable("AGENTESSELLOS", "IAGENTESSELLOS");
    const std::string key = password_hash::NewKey();

    agents->Seek("=", {agentId});
    db.Idle();
    if (agents->NoMatch()) return false;

    const std::string hash = password_hash::Hash(password, key);
    bool written = false;
    try {
        Transaction tx(db);
        lock_wait::EditRecord(*agents);
        // If the lock wait leaves the row out of edit mode, the method returns false without
        // committing.
        if (agents->editMode() != Recordset::EditMode::Edit) return false;
        agents->Set("AgentesSellosUsr", userName);
        agents->Set("AgentesSellosClave", hash);
        agents->Set("AgentesSellosKey", key);
        agents->Update();
        tx.Commit();
        written = true;
    } catch (const DaoError&) {
        // A half-begun edit is cancelled so the recordset is not left in edit mode.
        if (agents->editMode() != Recordset::EditMode::None) agents->CancelUpdate();
    }
    db.Idle();
    return written;
}

}  // namespace kodavi::agent_credentials
