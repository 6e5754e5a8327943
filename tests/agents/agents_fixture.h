/*
 * Helpers that write rows straight into PARAMETROS, DOCUMENTO, CONTRIBUYENTESSELLOS and
 * AGENTESSELLOS, and read agent flags and parameters agents back, so tests can set up exact stored
 * states. Each helper opens its own recordset, fills a new row with AddNew, Set and Update, and
 * validates nothing. The readers walk a table from MoveFirst to Eof in table order. AgentsFixture
 * gives each test its own FreshDatabase.
 */
#pragma once
// Rows for the agents tests: parameters rows, persons, document types and
// agents written straight into a fresh database.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/database/dao.h"
#include "support/test_db.h"

namespace kodavi::testing {

// Ids and agent numbers are stored as Money. For example, agent 12 is written as
// Money::fromInt(12), and ParametersAgents reads it back as 12 by dividing raw by kScale.
inline void AddParametersRow(Database& db, int16_t id, int64_t agent) {
    auto rs = db.OpenTable("PARAMETROS");
    rs->AddNew();
    rs->Set("ParametrosId", static_cast<int>(id));
    rs->Set("ParametrosAgente", Money::fromInt(agent));
    rs->Update();
}

inline void AddDocument(Database& db, int code, const std::string& description) {
    auto rs = db.OpenTable("DOCUMENTO");
    rs->AddNew();
    rs->Set("DocCod", code);
    rs->Set("Docdescripcion", description);
    rs->Update();
}

// Returns the id the database gave the person.
inline int64_t AddPerson(Database& db, const std::string& name, int docCode = 0,
                         int64_t docNumber = 0, int64_t cuit = 0, const std::string& address = "") {
    auto rs = db.OpenTable("CONTRIBUYENTESSELLOS");
    rs->AddNew();
    rs->Set("ContribuyentesSellosNombreRs", name);
    rs->Set("DocCod", docCode);
    rs->Set("ContribuyentesSellosNroDoc", Money::fromInt(docNumber));
    rs->Set("ContribuyentesSellosCUIT", Money::fromInt(cuit));
    rs->Set("ContribuyentesSellosDomicilio", address);
    rs->Update();
    // Moves the cursor onto the row just written, so the Get below reads that row's generated id.
    rs->SetBookmark(*rs->LastModified());
    return rs->Get("ContribuyentesSellosid").toInt();
}

// With the defaults, the flag, the hash (clave) and the key are all empty, so an agent added with
// only an id and a user has no usable password.
inline void AddAgent(Database& db, int64_t id, const std::string& user,
                     const std::string& active = "", int64_t number = 0, int64_t state = 0,
                     int32_t notarialRegister = 0, const std::string& clave = "",
                     const std::string& key = "") {
    auto rs = db.OpenTable("AGENTESSELLOS");
    rs->AddNew();
    rs->Set("AgentessellosId", Money::fromInt(id));
    rs->Set("AgentesSellosUsr", user);
    rs->Set("AgentesSellosActivo", active);
    rs->Set("AgentesSellosNroInscripcion", Money::fromInt(number));
    rs->Set("AgentesSellosEstado", Money::fromInt(state));
    rs->Set("AgentesSellosRegNotarial", notarialRegister);
    rs->Set("AgentesSellosClave", clave);
    rs->Set("AgentesSellosKey", key);
    rs->Update();
}

// "id:flag" of every agent in key order.
inline std::string Flags(Database& db) {
    std::string out;
    auto rs = db.OpenTable("AGENTESSELLOS");
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        if (!out.empty()) out += " ";
        // Takes the integer part of the Money id. Agents 7 with "S" and 8 with "N" give "7:S 8:N",
        // and an empty table gives "".
        out += std::to_string(rs->Get("AgentessellosId").toMoney().raw() / Money::kScale) + ":" +
               rs->Get("AgentesSellosActivo").toText();
    }
    return out;
}

inline std::vector<int64_t> ParametersAgents(Database& db) {
    std::vector<int64_t> out;
    auto rs = db.OpenTable("PARAMETROS");
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        out.push_back(rs->Get("ParametrosAgente").toMoney().raw() / Money::kScale);
    return out;
}

class AgentsFixture : public ::testing::Test {
protected:
    Database& db() { return fresh_.db(); }
    // Created with the fixture and destroyed after each test, so no rows carry over between tests.
    FreshDatabase fresh_;
};

}  // namespace kodavi::testing
