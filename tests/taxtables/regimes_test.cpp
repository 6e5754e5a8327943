// The regimes: the entry, the work-with list that only displays, and the
// read-only list.
#include <gtest/gtest.h>

#include <optional>

#include "runtime/system/current_login.h"

#include "runtime/system/msgbox.h"
#include "taxtables/regime_entry.h"
#include "taxtables/regimes_list.h"
#include "taxtables/regimes_administrator.h"
#include "taxtables_fixture.h"

namespace kodavi {
namespace {

using testing::TaxTablesTest;
using R = RegimeEntry;

// Adds two helpers to the tax-tables fixture for the regime entry and the `REGIMENESSELLOS` rows.
class RegimesTest : public TaxTablesTest {
protected:
    // `key` goes to `VNObjDsp`, and the entry writes back what it used. For "INS" with 0, the
    // return value is the new row's id, which is 1 for the first regime added.
    int16_t OpenEntry(int16_t key, const std::string& mode) {
        ScreenMode m = ScreenMode::FromText(mode);
        ScreenInstance<RegimeEntry>().VNObjDsp(key, m);
        return key;
    }
    // Returns an empty `Value` when no regime has this id, as `Field` does.
    Value Regime(int64_t id, const std::string& field) {
        return Field("REGIMENESSELLOS", "RegimenesSellosId", id, field);
    }
};

// The first insert into an empty table gets id 1. Once an agent line refers to the regime, it can
// no longer be deleted. After that line is removed it can be deleted, even with a blank
// description.
TEST_F(RegimesTest, AddedThenRefusedWhileAnAgentUsesItThenDeletedWhenUnused) {
    host.OnScreen("TREGIMENESSELLOS", [](Screen& s) {
        // In insert mode the key is not typed: the entry assigns it.
        EXPECT_TRUE(s.Locked(R::kKey));
        // An empty description is refused, the focus stays on it.
        s.UserFocus(R::kCodeBox);
        EXPECT_EQ(s.FocusedControl(), R::kDetail);
        s.UserType(R::kDetail, "retencion mensual");
        // The description is turned into capitals as it is typed, while the code keeps its case.
        EXPECT_EQ(s.Text(R::kDetail), "RETENCION MENSUAL");
        s.UserFocus(R::kCodeBox);
        s.UserType(R::kCodeBox, "rm");
        s.UserFocus(R::kDays);
        EXPECT_EQ(s.Text(R::kCodeBox), "rm");  // the code keeps its case
        // "99999" is cut to four characters, so 9999 is stored.
        s.UserType(R::kDays, "99999");  // cut to four characters
        s.UserClick("Btn_enter");
    });
    const int16_t id = OpenEntry(0, "INS");
    EXPECT_EQ(host.CountOf(R::kMsgNoDetail), 1);
    EXPECT_EQ(host.Find(R::kMsgNoDetail)->icon, MsgIcon::Exclamation);
    ASSERT_EQ(id, 1);
    EXPECT_EQ(Regime(id, "RegimenesSellosDetalle").toText(), "RETENCION MENSUAL");
    EXPECT_EQ(Regime(id, "RegimenesSellosClave").toText(), "rm");
    EXPECT_EQ(Regime(id, "RegimenesSellosPeriodoDias").toInt(), 9999);
    EXPECT_TRUE(host.ShowedDone());

    // Agent 7 refers to the regime. The delete is refused with one message naming "Linea", and the
    // row stays.
    AddAgentRegime(7, id);
    const std::string inUse = "Eliminación no válida, hay información en \"Linea\"";
    OpenEntry(id, "DLT");
    EXPECT_EQ(host.CountOf(inUse), 1);
    EXPECT_EQ(Count("REGIMENESSELLOS"), 1);

    // Unused, and even with an empty description, it is deleted after Yes.
    db().Execute("DELETE FROM AGENTESSELLOSLINEA");
    db().Execute("UPDATE REGIMENESSELLOS SET RegimenesSellosDetalle = ''");
    host.messages.clear();
    host.answers.push_back(MsgAnswer::Yes);
    // The queued "Yes" answers the only message, the confirmation. The row is then deleted, and
    // the host closes no screen.
    OpenEntry(id, "DLT");
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{"Realmente desea eliminar estos datos?"});
    EXPECT_EQ(Count("REGIMENESSELLOS"), 0);
    EXPECT_TRUE(host.closedByHost.empty());
}

// A change of the days is saved, and a negative value (-12) is accepted. A change made after
// another connection has altered the row is not written.
TEST_F(RegimesTest, ChangingKeepsTheRowUnlessAnotherProgramChangedIt) {
    const int64_t id = AddRegime("MENSUAL", "M", 30);
    host.OnScreen("TREGIMENESSELLOS", [](Screen& s) {
        EXPECT_EQ(s.Text(R::kDays), "30");
        s.UserFocus(R::kDays);
        s.UserType(R::kDays, "-12");
        s.UserClick("Btn_enter");
    });
    OpenEntry(static_cast<int16_t>(id), "UPD");
    EXPECT_EQ(Regime(id, "RegimenesSellosPeriodoDias").toInt(), -12);

    auto other = Other();
    host.OnScreen("TREGIMENESSELLOS", [&](Screen& s) {
        s.UserType(R::kDetail, "QUINCENAL");
        // A second connection changes `Clave` while the entry is open. On saving, the entry
        // reports "REGIMENESSELLOS fue modificada." with an information icon and stays loaded. The
        // table keeps "X" and the old description "MENSUAL".
        other->Execute("UPDATE REGIMENESSELLOS SET RegimenesSellosClave = 'X'");
        s.UserClick("Btn_enter");
        EXPECT_TRUE(s.Loaded());
    });
    OpenEntry(static_cast<int16_t>(id), "UPD");
    const auto* m = host.Find("REGIMENESSELLOS fue modificada.");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->icon, MsgIcon::Information);
    EXPECT_EQ(Regime(id, "RegimenesSellosClave").toText(), "X");
    EXPECT_EQ(Regime(id, "RegimenesSellosDetalle").toText(), "MENSUAL");
}

// Regimes 1 to 4 are added. The work list offers only display. The display button and the display
// menu id each open the selected regime, and the list then goes back to row 0.
TEST_F(RegimesTest, TheWorkListOnlyDisplaysAndGoesBackToTheFirstRow) {
    for (int i = 1; i <= 4; ++i) AddRegime("REGIMEN " + std::to_string(i), "R" + std::to_string(i), i);
    std::vector<int64_t> displayed;
    host.OnScreen("WTCREGIMENES", [&](Screen& s) {
        auto& list = static_cast<RegimesAdministrator&>(s);
        for (const char* b : {"Insregimen", "Dltregimen", "Updregimen"}) EXPECT_FALSE(s.Enabled(b)) << b;
        EXPECT_TRUE(s.Enabled("Dspregimen"));
        EXPECT_EQ(list.Grid().Columns()[0].caption, "Id Régimen");
        EXPECT_EQ(list.Grid().Columns()[1].caption, "Cod. Sistema");
        EXPECT_EQ(list.Grid().Columns()[3].caption, "Periodo Dias");
        // Row 2, column 1 is regime 3.
        list.UserGridSelect("ctrS4gs", 2, 1);
        host.OnScreen("TREGIMENESSELLOS", [&](Screen& e) {
            EXPECT_EQ(e.Vn_mode, Mode::Display);
            displayed.push_back(std::stoll(e.Text(R::kKey)));
            EXPECT_EQ(e.Text(R::kDetail), "REGIMEN 3");
        });
        list.UserClick("Dspregimen");
        EXPECT_EQ(list.Grid().CurrentRow(), 0);
        // A click on a cell opens nothing.
        list.UserGridClick("ctrS4gs", 1, 0);
        // The menu ids of the disabled buttons are not offered in the menu;
        // the display id works.
        list.UserGridSelect("ctrS4gs", 3, 0);
        host.OnScreen("TREGIMENESSELLOS", [&](Screen& e) {
            displayed.push_back(std::stoll(e.Text(R::kKey)));
        });
        list.UserMenu("dspRegimen");
        EXPECT_EQ(list.Grid().CurrentRow(), 0);
    });
    ScreenInstance<RegimesAdministrator>().VNObjDsp();
    // Exactly two openings took place: 3 from the button and 4 from the menu.
    EXPECT_EQ(displayed, (std::vector<int64_t>{3, 4}));
}

// An agent only looks at the regimes, by button or menu; the administrator
// adds, changes and deletes them, and the first one added is regime 1.
TEST_F(RegimesTest, TheWorkListKeepsTheRegimesOnlyForTheAdministrator) {
    // The same steps run first as agent 7 and then as the administrator. The table keeps its rows
    // from one pass to the next.
    for (const bool administrator : {false, true}) {
        SCOPED_TRACE(administrator ? "administrator" : "agent");
        // `std::optional` lets each branch call a different `ScopedLogin` constructor and ends the
        // login at the end of its pass.
        std::optional<ScopedLogin> login;
        if (administrator) login.emplace();
        else login.emplace(Money::fromInt(7));
        host.OnScreen("TREGIMENESSELLOS", [](Screen& e) {
            e.UserFocus(R::kDetail);
            e.UserType(R::kDetail, "REGIMEN GENERAL");
            e.UserFocus(R::kCodeBox);
            e.UserType(R::kCodeBox, "RG");
            e.UserClick("Btn_enter");
        });
        host.OnScreen("WTCREGIMENES", [&](Screen& s) {
            for (const char* b : {"Insregimen", "Dltregimen", "Updregimen"})
                EXPECT_EQ(s.Enabled(b), administrator) << b;
            EXPECT_TRUE(s.Enabled("Dspregimen"));
            // For the agent, the insert menu item does nothing, because its button is disabled.
            // For the administrator, the menu item and the button each add a regime, which gives
            // the count of 2.
            s.UserMenu("insRegimen");  // the menu does only what the button may
            if (administrator) s.UserClick("Insregimen");
        });
        ScreenInstance<RegimesAdministrator>().VNObjDsp();
        EXPECT_EQ(Count("REGIMENESSELLOS"), administrator ? 2 : 0);
    }
    // The agent added nothing, so the administrator's first insert is regime 1.
    EXPECT_EQ(Regime(1, "RegimenesSellosDetalle").toText(), "REGIMEN GENERAL");
    EXPECT_EQ(Regime(1, "RegimenesSellosClave").toText(), "RG");
}

// With no rows, display passes key 0, and the entry reports that no row was found.
TEST_F(RegimesTest, DisplayOnAnEmptyWorkListPassesKeyZero) {
    host.OnScreen("WTCREGIMENES", [](Screen& s) { s.UserClick("Dspregimen"); });
    ScreenInstance<RegimesAdministrator>().VNObjDsp();
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{"No se encontró el registro"});
}

// Three regimes get ids 1 to 3. The list shows the stored values: lower case "atrasado" and -5
// days. Header sorting and F5 work, but Enter, a double click and a cell click open nothing.
TEST_F(RegimesTest, TheReadOnlyListShowsEveryRegimeAndOpensNothing) {
    AddRegime("MENSUAL", "Mx", 30);
    AddRegime("atrasado", "A", -5);
    AddRegime("ANUAL", "N", 365);
    host.OnScreen("WREGIMENES", [](Screen& s) {
        auto& list = static_cast<RegimesList&>(s);
        const auto& cols = list.Grid().Columns();
        ASSERT_EQ(cols.size(), 4u);
        EXPECT_EQ(cols[0].caption, "Código");
        EXPECT_EQ(cols[1].caption, "Clave");
        EXPECT_EQ(cols[2].caption, "Detalle");
        EXPECT_EQ(cols[3].caption, "Periodo");
        ASSERT_EQ(list.Grid().RowCount(), 3);
        auto row = list.Grid().RowValues(1);
        EXPECT_EQ(list.Grid().CellText(0, row[0]), "2");
        EXPECT_EQ(list.Grid().CellText(1, row[1]), "A");
        EXPECT_EQ(list.Grid().CellText(2, row[2]), "atrasado");
        EXPECT_EQ(list.Grid().CellText(3, row[3]), "-5");
        EXPECT_EQ(list.Grid().CellText(1, list.Grid().RowValues(0)[1]), "Mx");
        // Sorted by a header, reversed by a second click; F5 puts back the id order.
        list.UserHeaderClick("ctrS4gs", 2);
        EXPECT_EQ(list.Grid().RowValues(0)[2].toText(), "ANUAL");
        list.UserHeaderClick("ctrS4gs", 2);
        EXPECT_EQ(list.Grid().RowValues(0)[2].toText(), "MENSUAL");
        list.UserKey(keys::F5);
        EXPECT_EQ(list.Grid().RowValues(0)[0].toInt(), 1);
        // Enter and a double click open nothing.
        list.UserGridSelect("ctrS4gs", 1, 0);
        list.UserKey(keys::Enter);
        list.UserDoubleClick("ctrS4gs");
        list.UserGridClick("ctrS4gs", 1, 0);
        // The current row stays at the one selected, since none of the three actions opened the
        // entry or reloaded the list.
        EXPECT_EQ(list.Grid().CurrentRow(), 1);
    });
    ScreenInstance<RegimesList>().VNObjDsp();
    // Only the list itself was opened, and no message was shown.
    EXPECT_EQ(host.opened, std::vector<std::string>{"WREGIMENES"});
    EXPECT_TRUE(host.messages.empty());
}

}  // namespace
}  // namespace kodavi
