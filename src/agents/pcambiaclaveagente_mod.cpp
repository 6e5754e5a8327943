/*
 * Sets an agent's user name and password hash, finding the row by agent id, and answers whether
 * the row was written.
 */
#include "agents/pcambiaclaveagente_mod.h"

#include "runtime/database/error_translation.h"
#include "runtime/values/vncrypts.h"

namespace kodavi::PCAMBIACLAVEAGENTE_MOD {

bool Execute(Database& db, Money& agentId, std::string& password, std::string& userName) {
    auto agents = db.OpenTable("AGENTESSELLOS", "IAGENTESSELLOS");
    // A new key is drawn on every call and stored with the hash in AgentesSellosKey, so the hash
    // is always checked against its own key.
    const std::string key = VNCryptS::NewKey();

    agents->Seek("=", {agentId});
    db.Idle();
    if (agents->NoMatch()) return false;

    const std::string hash = VNCryptS::Hash(password, key);
    bool written = false;
    try {
        Transaction tx(db);
        vn_stdfu_mod::EditRecord(*agents);
        // Returning here leaves tx uncommitted, so nothing is written when the row could not be
        // put in edit mode.
        if (agents->editMode() != Recordset::EditMode::Edit) return false;
        agents->Set("AgentesSellosUsr", userName);
        agents->Set("AgentesSellosClave", hash);
        agents->Set("AgentesSellosKey", key);
        agents->Update();
        tx.Commit();
        written = true;
    } catch (const DaoError&) {
        // An edit begun before the error is cancelled so the recordset is not left mid-edit;
        // written stays false.
        if (agents->editMode() != Recordset::EditMode::None) agents->CancelUpdate();
    }
    db.Idle();
    return written;
}

}  // namespace kodavi::PCAMBIACLAVEAGENTE_MOD
