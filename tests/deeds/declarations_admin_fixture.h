#pragma once
// The declarations administrator's world: the program's database in a
// private folder with the grids' temporary database beside it, stored
// declarations written straight into the header table, and stand-ins for
// the windows the administrator opens by name that record their calls.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "deeds/deed_fixtures.h"
#include "deeds/deeds_screens.h"
#include "runtime/database/error_translation.h"
#include "runtime/database/program_state.h"
#include "runtime/values/regional.h"
#include "runtime/screens/screen_registry.h"
#include "support/calc_fixtures.h"
#include "support/program_database.h"
#include "support/scripted_host.h"
#include "support/test_db.h"

namespace kodavi::testing {

// One call of a window opened by name: its arguments as text.
struct Call {
    std::string screen;
    std::vector<std::string> args;
    bool operator==(const Call&) const = default;
};

// A stored declaration, as the list reads it.
struct StoredDeclaration {
    int agent = 1;
    int type = 1;
    int sent = 0;
    int rectific = 0;
    int64_t number = 100;
    Money total = Money::fromInt(0);
    std::string notes{};
    int foreign = 0;
    Date sentOn{};
    int ticked = 0;
};

class DeclarationsAdminTest : public ::testing::Test {
protected:
    void SetUp() override {
        program_.emplace(dir);
        db_errors::LastErrorNumber() = 0;
        oldRegional_ = Regional();
        SetRegional(RegionalSettings{});  // "," decimals, "." thousands
        RegisterDeedsScreens();
    }
    void TearDown() override {
        // The real windows back under their names.
        RegisterDeedsScreens();
        SetRegional(oldRegional_);
        program_.reset();
    }

    Database& db() { return *Program().database; }

    int64_t Add(const StoredDeclaration& d) {
        db().Execute(
            "INSERT INTO DECJURESCRIBANOSSELLOS (StAgenteResponsableId, StAgenteForaneoId, "
            "DecJurEscribanosSellosTipoTr, DecJurEscribanosSellosEnviado, "
            "DecJurEscribanosSellosRectific, DecJurEscribanosSellosEscritur, "
            "DecJurEscribanosSellosTGF, DecJurEscribanosSellosObservac, "
            "DecJurEscribanosSellosFEnvio, DecJurEscribanosSellosMarca, "
            "DecJurEscribanosSellosFecha, DecJurEscribanosSellosFechaEsc, "
            "DecJurEscribanosSellosAnio, DecJurEscribanosSellosADep, DecJurEscribanosSellosCEF) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 2026, ?, ?)",
            {Value(Money::fromInt(d.agent)), Value(Money::fromInt(d.foreign)), Value(d.type),
             Value(d.sent), Value(d.rectific), Value(Money::fromInt(d.number)), Value(d.total),
             Value(d.notes), Value(d.sentOn), Value(d.ticked), Value(Date::serialOf(2026, 3, 2)),
             Value(Date::serialOf(2026, 2, 27)), Value(d.total), Value(Money::fromInt(5))});
        return db().Select("SELECT MAX(DecJurEscribanosSellosid) FROM DECJURESCRIBANOSSELLOS")
            ->Get(0)
            .toInt();
    }
    void SetActiveAgent(int agent) {
        if (db().Execute("UPDATE PARAMETROS SET ParametrosAgente = ?",
                         {Value(Money::fromInt(agent))}) == 0)
            db().Execute("INSERT INTO PARAMETROS (ParametrosId, ParametrosAgente) VALUES (1, ?)",
                         {Value(Money::fromInt(agent))});
    }

    // A whole declaration of agent 1, saved by the deed store with its
    // lines (two parties, a property, two acts); `stored` gets its key.
    void StoreWholeDeclaration(Money& stored) {
        LoadRateTables(db());
        deed_fixtures::AddPartyReferences(db());
        SetActiveAgent(1);
        deed_fixtures::FillWorkingDeed(db(), 2, 1, 2);
        std::string answer;
        deed_save::Execute(db(), stored, deed_fixtures::SampleHeader(), answer);
        ASSERT_EQ(answer, "T");
    }

    // Stand-ins for the deed panel and the export window: each call is
    // recorded; `onPanel` lets a test act as the panel would.
    void StandIns() {
        RegisterScreen("WESCRITURAS", [this](std::vector<Value>& args) {
            calls.push_back({"WESCRITURAS", {Value(args.at(0).toInt()).toText(), args.at(1).toText()}});
            if (onPanel) onPanel(args.at(0).toMoney(), args.at(1).toText());
        });
        RegisterScreen("WEXPORTAR", [this](std::vector<Value>& args) {
            calls.push_back({"WEXPORTAR", {Value(args.at(0).toInt()).toText(),
                                           Value(args.at(1).toInt()).toText()}});
        });
    }

    TempDir dir;
    std::vector<Call> calls;
    std::function<void(Money, const std::string&)> onPanel;

private:
    std::optional<ScopedProgramDatabase> program_;
    RegionalSettings oldRegional_;
};

}  // namespace kodavi::testing
