#pragma once
// A program database with the standard rate tables, a temporary folder for
// the grids' work tables and the scripted host: the setting of the act
// panel and the deed's dialogs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "acts/working_tables.h"
#include "runtime/values/clock.h"
#include "runtime/database/program_state.h"
#include "runtime/database/tempdb.h"
#include "support/calc_fixtures.h"
#include "support/scripted_host.h"
#include "support/test_db.h"

namespace kodavi::testing {

class ActsTest : public ::testing::Test {
protected:
    void SetUp() override {
        vn_stdfu_mod::TempDatabase(0);
        if (const char* old = std::getenv("TEMP")) oldTemp_ = old;
        ::setenv("TEMP", dir.path().string().c_str(), 1);
        Program().database = Database::Open(dir.file("VN_DATA.MDB"));
        LoadRateTables(db());
        LoadInterestTable(db());
    }
    void TearDown() override {
        Program().database.reset();
        vn_stdfu_mod::TempDatabase(0);
        if (oldTemp_) ::setenv("TEMP", oldTemp_->c_str(), 1);
        else ::unsetenv("TEMP");
    }
    Database& db() { return *Program().database; }
    int64_t Count(const std::string& table) {
        auto q = db().Select("SELECT COUNT(*) FROM " + table);
        return q->Get(0).toInt();
    }
    void AddProperty(int64_t partida, int64_t certificado, const std::string& valuation) {
        ASSERT_TRUE(PTMPAGREGAINMUEBLES_MOD::Execute(db(), Money::fromInt(partida),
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
    std::optional<std::string> oldTemp_;
};

}  // namespace kodavi::testing
