/*
 * Gives each acts test a program database in a temporary folder, with the rate and interest tables
 * loaded first and the database dropped afterwards. The helpers work through db(), which follows
 * the program's current database, so they only work between SetUp and TearDown. The fixed clock,
 * the folder and the scripted host are public members the tests use to script screens and check
 * messages.
 */
#pragma once
// A program database with the standard rate tables, a temporary folder for
// the grids' work tables and the scripted host: the setting of the act
// panel and the deed's dialogs.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "acts/working_tables.h"
#include "runtime/values/clock.h"
#include "runtime/database/program_state.h"
#include "support/calc_fixtures.h"
#include "support/program_database.h"
#include "support/scripted_host.h"
#include "support/test_db.h"

namespace kodavi::testing {

class ActsTest : public ::testing::Test {
protected:
    void SetUp() override {
        program_.emplace(dir);
        LoadRateTables(db());
        LoadInterestTable(db());
    }
    // Resetting here closes the database before the temporary folder it lives in is removed.
    void TearDown() override {
        program_.reset();
    }
    Database& db() { return *Program().database; }
    int64_t Count(const std::string& table) {
        auto q = db().Select("SELECT COUNT(*) FROM " + table);
        return q->Get(0).toInt();
    }
    // The certificate-book number is partida + 1 and the control number is 7. ASSERT_TRUE only
    // returns from this helper, so a failed add fails the test without stopping it.
    void AddProperty(int64_t partida, int64_t certificado, const std::string& valuation) {
        ASSERT_TRUE(working_property_add::Execute(db(), Money::fromInt(partida),
                                                     Money::fromInt(certificado),
                                                     Money::fromInt(partida + 1),
                                                     Amount(valuation), Money::fromInt(7)));
    }
    void AddExemption(int id, const std::string& detail) {
        db().Execute(
            "INSERT INTO EXENSIONESSELLOS (ExensionesSellosId, ExensionesSellosDetalle) VALUES (?, ?)",
            {Value(id), Value(detail)});
    }
    void SetSingleDwellingCode(int code) {
        db().Execute("UPDATE PARAMETROS SET ParametrosAlicuota = ?", {Value(Money::fromInt(code))});
    }

    FixedClock clock{Ymd(2024, 9, 15)};
    TempDir dir;
    ScriptedHost host;

private:
    std::optional<ScopedProgramDatabase> program_;
};

}  // namespace kodavi::testing
