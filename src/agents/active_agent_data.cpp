/*
 * Gathers the active agent's data in steps: the id from the parameters record, then the agent row,
 * the agent's person row and that person's document type. Every output is assigned only at the
 * end.
 */
#include "agents/active_agent_data.h"

#include "agents/active_agent_id.h"

namespace kodavi::active_agent_data {

void Execute(Database& db, Money& agentId, std::string& name, Money& cuit, std::string& address,
             int16_t& docCode, std::string& docDescription, Money& docNumber, Money& agentNumber,
             std::string& phone, std::string& activeFlag, Money& condition,
             int32_t& notarialRegister) {
    auto documents = db.OpenTable("DOCUMENTO", "IDOCUMENTO");
    auto persons = db.OpenTable("CONTRIBUYENTESSELLOS", "ICONTRIBUYENTESSELLOS");
    auto agents = db.OpenTable("AGENTESSELLOS", "IAGENTESSELLOS");

    // Replaces the caller's agentId before the seek, so the lookups use the id stored in
    // PARAMETROS.
    active_agent_id::Execute(db, agentId);

    agents->Seek("=", {agentId});
    db.Idle();
    // With no such agent every other output keeps the value the caller passed.
    if (agents->NoMatch()) return;

    const Money number = agents->Get("AgentesSellosNroInscripcion").toMoney();
    const std::string agentPhone = agents->Get("AgentesSellosTelefono").toText();
    const std::string flag = agents->Get("AgentesSellosActivo").toText();
    const Money state = agents->Get("AgentesSellosEstado").toMoney();
    const auto reg = static_cast<int32_t>(agents->Get("AgentesSellosRegNotarial").toInt());

    std::string personName, personAddress, description;
    Money personCuit, personDoc;
    int16_t personDocCode = 0;
    persons->Seek("=", {agentId});
    db.Idle();
    if (!persons->NoMatch()) {
        personName = persons->Get("ContribuyentesSellosNombreRs").toText();
        personCuit = persons->Get("ContribuyentesSellosCUIT").toMoney();
        personAddress = persons->Get("ContribuyentesSellosDomicilio").toText();
        personDocCode = static_cast<int16_t>(persons->Get("DocCod").toInt());
        personDoc = persons->Get("ContribuyentesSellosNroDoc").toMoney();
    }
    // This seek runs even when no person was found; the document code is then 0.
    documents->Seek("=", {static_cast<int>(personDocCode)});
    db.Idle();
    if (!documents->NoMatch()) description = documents->Get("Docdescripcion").toText();

    // The outputs are assigned only here, after every lookup. A missing person therefore gives
    // empty text and zeros instead of the caller's values.
    name = personName;
    cuit = personCuit;
    address = personAddress;
    docCode = personDocCode;
    docDescription = description;
    docNumber = personDoc;
    agentNumber = number;
    phone = agentPhone;
    activeFlag = flag;
    condition = state;
    notarialRegister = reg;
}

}  // namespace kodavi::active_agent_data
