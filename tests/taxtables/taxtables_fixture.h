#pragma once
// The program's database in a private folder, the grids' temporary database
// beside it, the scripted host keeping every status text, and rows written
// straight into the tables the tax-table screens read and check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/database/error_translation.h"
#include "runtime/database/program_state.h"
#include "runtime/database/tempdb.h"
#include "support/program_database.h"
#include "support/scripted_host.h"
#include "support/test_db.h"

namespace kodavi::testing {

class TaxTablesTest : public ProgramDatabaseTest {
protected:
    // "Another program" on the same file.
    std::unique_ptr<Database> Other() { return Database::Open(dir.file("VN_DATA.MDB")); }

    int64_t Count(const std::string& table) {
        return db().Select("SELECT COUNT(*) FROM " + table)->Get(0).toInt();
    }
    // One value of a row picked by its key (the table and fields are the
    // tests' own constants).
    Value Field(const std::string& table, const std::string& keyField, int64_t key,
                const std::string& field) {
        auto q = db().Select("SELECT " + field + " FROM " + table + " WHERE " + keyField + " = ?",
                             {Value(key)});
        return q->Eof() ? Value() : q->Get(0);
    }

    int64_t AddExemption(const std::string& detail) {
        db().Execute("INSERT INTO EXENSIONESSELLOS (ExensionesSellosDetalle) VALUES (?)", {Value(detail)});
        return db().Select("SELECT MAX(ExensionesSellosId) FROM EXENSIONESSELLOS")->Get(0).toInt();
    }
    int64_t AddRegime(const std::string& detail, const std::string& code, int days) {
        db().Execute("INSERT INTO REGIMENESSELLOS (RegimenesSellosDetalle, RegimenesSellosClave, "
                     "RegimenesSellosPeriodoDias) VALUES (?, ?, ?)",
                     {Value(detail), Value(code), Value(days)});
        return db().Select("SELECT MAX(RegimenesSellosId) FROM REGIMENESSELLOS")->Get(0).toInt();
    }
    void AddCapacity(int code, const std::string& detail, int counterpart, int optional) {
        db().Execute("INSERT INTO CARACTERINVESTIDO (CaracterInvestidoId, CaracterInvestidoDet, "
                     "CaracterInvestidoContraparte, CaracterInvestidoOpcional) VALUES (?, ?, ?, ?)",
                     {Value(code), Value(detail), Value(counterpart), Value(optional)});
    }
    int64_t AddProcedureType(const std::string& desc) {
        db().Execute("INSERT INTO TIPOTRAMITE (TipoTramiteDesc) VALUES (?)", {Value(desc)});
        return db().Select("SELECT MAX(TipoTramiteId) FROM TIPOTRAMITE")->Get(0).toInt();
    }
    // An act of a stored declaration with its tax and fee exemptions.
    void AddActLine(int declaration, int act, int taxExemption, int feeExemption) {
        db().Execute("INSERT INTO DECJURESCRIBANOSSELLOSLINEAACT (DecJurEscribanosSellosid, ActosId, "
                     "ExAlicuotaId, ExTasaId) VALUES (?, ?, ?, ?)",
                     {Value(declaration), Value(act), Value(taxExemption), Value(feeExemption)});
    }
    void AddParty(int declaration, int line, int capacity) {
        db().Execute("INSERT INTO DECJURESCRIBANOSSELLOSCONTRATA (DecJurEscribanosSellosid, "
                     "DecJurEscribanosSellosContrId, CaracterInvestidoId) VALUES (?, ?, ?)",
                     {Value(declaration), Value(line), Value(capacity)});
    }
    void AddAgentRegime(int agent, int regime) {
        db().Execute("INSERT INTO AGENTESSELLOSLINEA (AgentessellosId, RegimenesSellosId) VALUES (?, ?)",
                     {Value(Money::fromInt(agent)), Value(regime)});
    }

    StatusRecordingHost host;
};

}  // namespace kodavi::testing
