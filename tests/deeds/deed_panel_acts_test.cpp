// The deed panel with the act subsystem's own screens: the act typed on the
// act panel is appended to the deed's acts and liquidated, and the party
// and property dialogs take the panel's call by name.
#include <gtest/gtest.h>

#include "acts/acts_screens.h"
#include "acts/act_panel.h"
#include "deed_fixtures.h"
#include "deeds/deed_panel.h"
#include "runtime/values/clock.h"
#include "runtime/database/program_state.h"
#include "runtime/database/tempdb.h"
#include "support/calc_fixtures.h"
#include "support/scripted_host.h"
#include "support/program_database.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

// Drives the deed panel with the screens that RegisterActsScreens registers, so the act typed on
// WCARGAACTO runs through the act panel's own code. The party and property dialogs are opened by
// the panel's calls by name and cancelled.
TEST(DeedPanelWithActPanel, TheActTypedOnTheActPanelIsAddedAndLiquidated) {
    testing::TempDir dir;
    testing::ScopedProgramDatabase program(dir);
    FixedClock clock(testing::Ymd(2024, 4, 15));
    Database& db = *Program().database;
    testing::LoadRateTables(db);  // with its PARAMETROS row 1
    testing::LoadInterestTable(db);
    testing::LoadCalendar(db);
    deed_fixtures::AddPartyReferences(db);
    // Agent 1 gives the panel an active agent on opening. The parameters' date of 02/01/2024 puts
    // the deed of 01/03/2024 in the parameters' year. Periods 15 and 10 set how many working days
    // are counted for the deed's due dates.
    db.Execute("UPDATE PARAMETROS SET ParametrosAgente = ?, ParametrosParmFecha = ?, "
               "ParametrosPeriodo = 15, ParametrosPeriodoDoc = 10",
               {Value(Money::fromInt(1)), Value(testing::Ymd(2024, 1, 2))});

    RegisterActsScreens();
    testing::ScriptedHost host;
    // Both dialogs are cancelled, so TMPCONTRATANTES and TMPINMUEBLES stay empty, as the two
    // counts after closing check.
    host.OnScreen("WCARGACONTRATANTES", [](Screen& s) { s.UserClick("Btn_cancel"); });
    host.OnScreen("WCARGAINMUEBLES", [](Screen& s) { s.UserClick("Btn_cancel"); });
    host.OnScreen("WCARGAACTO", [&](Screen& s) {
        auto& w = static_cast<ActPanel&>(s);
        for (const auto& [control, text] :
             {std::pair{ActPanel::kMOA, "100000"}, std::pair{ActPanel::kActCode, "101"}}) {
            // Each value is typed between focus moves so that the field's leave rule runs before
            // the next field is filled.
            w.UserFocus(control);
            w.UserType(control, text);
            w.UserFocus(ActPanel::kActObs);
        }
        w.UserClick("Btn_aceptar");
    });
    DeedPanelHeader after;
    int rows = 0;
    host.OnScreen("WESCRITURAS", [&](Screen& s) {
        auto& p = static_cast<DeedPanel&>(s);
        for (const auto& [control, text] : {std::pair{DeedPanel::kNumber, "123"},
                                            std::pair{DeedPanel::kDeedDate, "01/03/2024"}}) {
            s.UserFocus(control);
            s.UserType(control, text);
            s.UserFocus(DeedPanel::kObservation);
        }
        s.UserClick("Btn_contratantemas");
        s.UserClick("Btn_inmueblemas");
        s.UserClick("Btn_impuestomas");
        // The header and the acts grid are read inside the script, while the panel is still open.
        after = p.Header();
        rows = p.GridFor(DeedPanel::kActsGrid)->RowCount();
    });
    Money key;
    std::string mode = "A";
    ScreenInstance<DeedPanel>().VNObjDsp(key, mode);

    // VNObjDsp opens WESCRITURAS itself; the three dialogs follow in the order the add buttons
    // were clicked.
    EXPECT_EQ(host.opened, (std::vector<std::string>{"WESCRITURAS", "WCARGACONTRATANTES",
                                                     "WCARGAINMUEBLES", "WCARGAACTO"}));
    EXPECT_EQ(deed_fixtures::Count(db, "TMPCONTRATANTES"), 0);
    EXPECT_EQ(deed_fixtures::Count(db, "TMPINMUEBLES"), 0);
    ASSERT_EQ(rows, 1);
    auto q = db.Select("SELECT tmpImpuestosActoId, tmpImpuestosTotalImpuesto, "
                       "tmpImpuestosActoNro FROM TMPIMPUESTOS");
    ASSERT_FALSE(q->Eof());
    EXPECT_EQ(q->Get(0).toInt(), 101);
    // Act number 1: the first and only act entered on this deed.
    EXPECT_EQ(q->Get(2).toInt(), 1);
    const Money tax = q->Get(1).toMoney();
    EXPECT_GT(tax, Money());
    // With a single act, the deed's taf is that act's whole tax, and tafi, the interest-bearing
    // part, is the same amount.
    EXPECT_EQ(after.taf, tax);
    EXPECT_EQ(after.tafi, tax);  // HIPOTECA bears interest
}

}  // namespace
}  // namespace kodavi
