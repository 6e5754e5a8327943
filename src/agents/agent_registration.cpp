#include "agents/agent_registration.h"

#include "runtime/values/password_hash.h"
#include "runtime/values/trim.h"

namespace kodavi::agent_registration {

namespace {

// Adds the regime-1 line unless the agent has it already.
void AddRegimeLine(Recordset& lines, const Money& agentId) {
    lines.Seek("=", {agentId, 1});
    if (!lines.NoMatch()) return;
    lines.AddNew();
    lines.Set("AgentessellosId", agentId);
    lines.Set("RegimenesSellosId", 1);
    lines.Update();
}

}  // namespace

void Execute(Database& db, Money& agentId, Money& agentNumber, std::string& activeFlag,
             Money& condition, int32_t& notarialRegister, std::string& userName,
             std::string& password, int16_t& result) {
    result = 0;
    auto lines = db.OpenTable("AGENTESSELLOSLINEA", "IAGENTESSELLOSLINEA");
    auto agents = db.OpenTable("AGENTESSELLOS", "IAGENTESSELLOS");

    // A blank password is no password: the agent (a foreign one) is stored
    // without hash and key and can never log in.
    const bool none = TrimBlanks(password).empty();
    const std::string key = none ? std::string() : password_hash::NewKey();
    const std::string hash = none ? std::string() : password_hash::Hash(password, key);

    try {
        // The agent and its regime line are stored together or not at all.
        Transaction tx(db);
        agents->Seek("=", {agentId});
        const bool exists = !agents->NoMatch();
        if (!exists) {
            agents->AddNew();
            agents->Set("AgentessellosId", agentId);
            agents->Set("AgentesSellosNroInscripcion", agentNumber);
            agents->Set("AgentesSellosActivo", activeFlag);
            agents->Set("AgentesSellosEstado", condition);
            agents->Set("AgentesSellosRegNotarial", notarialRegister);
            agents->Set("AgentesSellosUsr", userName);
            agents->Set("AgentesSellosClave", hash);
            agents->Set("AgentesSellosKey", key);
            agents->Update();
            agents->SetBookmark(*agents->LastModified());
        }
        AddRegimeLine(*lines, agentId);
        tx.Commit();
        result = exists ? 0 : 1;
    } catch (const DaoError&) {
        if (agents->editMode() != Recordset::EditMode::None) agents->CancelUpdate();
        if (lines->editMode() != Recordset::EditMode::None) lines->CancelUpdate();
        result = 0;
    }
    db.Idle();
}

}  // namespace kodavi::agent_registration
