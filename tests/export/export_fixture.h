/*
 * Sets up a test fixture on the program database. SetUp points the program and data folders at the
 * fixture's temporary folder. The helpers write parameter, agent and declaration rows straight
 * into the tables with SQL, bypassing the screens. AddDeclaration inserts a header, reads its key
 * back as the highest id, and then hangs one row on that key in each of five detail tables.
 * DeclarationRows counts across those same six tables, so a test can check whether a whole
 * declaration was removed or kept. Tests drive the screens through the `host` member.
 */
#pragma once
// The program's database and folders in a private temporary folder, the
// grids' temporary database beside it, the scripted host, and stored
// declarations written straight into the declaration tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "parameters/admin_password.h"
#include "runtime/system/current_login.h"
#include "runtime/database/error_translation.h"
#include "runtime/database/program_state.h"
#include "runtime/database/tempdb.h"
#include "runtime/values/field_text.h"
#include "support/program_database.h"
#include "support/scripted_host.h"
#include "support/test_db.h"

namespace kodavi::testing {

class ExportTest : public ProgramDatabaseTest {
protected:
    void SetUp() override {
        ProgramDatabaseTest::SetUp();
        // The folder ends with a slash, and the data folder is the same folder.
        Program().ProgramFolder = dir.path().string() + "/";
        Program().DataFolder = Program().ProgramFolder;
    }

    int64_t Count(const std::string& table, const std::string& where = "",
                  const std::vector<Value>& params = {}) {
        // An empty `where` counts the whole table.
        return db().Select("SELECT COUNT(*) FROM " + table + (where.empty() ? "" : " WHERE " + where),
                           params)
            ->Get(0)
            .toInt();
    }

    // A parameters row with that key, administrator password and sequence number.
    void AddParametersRow(int16_t id, const std::string& password, int secPres = 5,
                          int64_t agent = 1) {
        db().Execute(
            "INSERT INTO PARAMETROS (ParametrosId, ParametrosPwdAdmin, ParametrosSecPres, "
            "ParametrosAgente) VALUES (?, ?, ?, ?)",
            {Value(static_cast<int64_t>(id)),
             Value(password.empty() ? std::string() : admin_password::HashOf(password)),
             Value(Money::fromInt(secPres)), Value(Money::fromInt(agent))});
    }

    // An agent with its person row (same key) and two regime lines.
    void AddAgent(int64_t id) {
        // The person shares the agent's key. Agent 2, for example, gets the name "ESCRIBANO 2" and
        // registration number 502.
        db().Execute("INSERT INTO CONTRIBUYENTESSELLOS (ContribuyentesSellosid, "
                     "ContribuyentesSellosNombreRs) VALUES (?, ?)",
                     {Value(id), Value("ESCRIBANO " + std::to_string(id))});
        db().Execute("INSERT INTO AGENTESSELLOS (AgentessellosId, AgentesSellosNroInscripcion) "
                     "VALUES (?, ?)",
                     {Value(Money::fromInt(id)), Value(Money::fromInt(500 + id))});
        for (int line = 1; line <= 2; ++line)
            db().Execute("INSERT INTO AGENTESSELLOSLINEA (AgentessellosId, RegimenesSellosId) "
                         "VALUES (?, ?)",
                         {Value(Money::fromInt(id)), Value(static_cast<int64_t>(line))});
    }

    // A stored declaration with one row in each detail table; returns its key.
    int64_t AddDeclaration(int64_t responsible, Date loaded, int sent = 0, int64_t foreign = 0,
                           int64_t number = 100, int64_t total = 1000) {
        // The year is always 2024, whatever the load date. The defaults give deed number 100 and a
        // total of 1000, which the status list shows as "1,000.00".
        db().Execute(
            "INSERT INTO DECJURESCRIBANOSSELLOS (DecJurEscribanosSellosFecha, "
            "DecJurEscribanosSellosAnio, DecJurEscribanosSellosEscritur, "
            "DecJurEscribanosSellosEnviado, StAgenteResponsableId, StAgenteForaneoId, "
            "DecJurEscribanosSellosTGF) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {Value(loaded), Value(static_cast<int64_t>(2024)), Value(Money::fromInt(number)),
             Value(static_cast<int64_t>(sent)), Value(Money::fromInt(responsible)),
             Value(Money::fromInt(foreign)), Value(Money::fromInt(total))});
        // The new header's key is taken as the highest id in the table.
        const int64_t key =
            db().Select("SELECT MAX(DecJurEscribanosSellosid) FROM DECJURESCRIBANOSSELLOS")->Get(0).toInt();
        const Value k(Money::fromInt(key));
        // Each detail row uses 1 for its own ids, so one declaration gets exactly one row per
        // detail table.
        db().Execute("INSERT INTO DECJURESCRIBANOSSELLOSINMUEBLE (DecJurEscribanosSellosid, InmueblesId) VALUES (?, 1)", {k});
        db().Execute("INSERT INTO DECJURESCRIBANOSSELLOSCONTRATA (DecJurEscribanosSellosid, DecJurEscribanosSellosContrId) VALUES (?, 1)", {k});
        db().Execute("INSERT INTO DECJURESCRIBANOSSELLOSLINEAACT (DecJurEscribanosSellosid, ActosId) VALUES (?, 1)", {k});
        db().Execute("INSERT INTO DECJURESCRIBANOSSELLOSLINEAAC1 (DecJurEscribanosSellosid, ActosId, ActoInmuebleID) VALUES (?, 1, 1)", {k});
        db().Execute("INSERT INTO DECJURESCRIBANOSSELLOSLINEAAC2 (DecJurEscribanosSellosid, ActosId, TasaInmuebleId) VALUES (?, 1, 1)", {k});
        return key;
    }

    // Rows of the declaration tables in all: header and five detail tables.
    int64_t DeclarationRows() {
        // Sums the header table and its five detail tables with Count.
        int64_t n = 0;
        for (const char* t : {"DECJURESCRIBANOSSELLOS", "DECJURESCRIBANOSSELLOSINMUEBLE",
                              "DECJURESCRIBANOSSELLOSCONTRATA", "DECJURESCRIBANOSSELLOSLINEAACT",
                              "DECJURESCRIBANOSSELLOSLINEAAC1", "DECJURESCRIBANOSSELLOSLINEAAC2"})
            n += Count(t);
        return n;
    }

    StatusRecordingHost host;
};

}  // namespace kodavi::testing
