// The declarations administrator through the scripted host: its four lists
// and the type boxes, the agent it lists, opening declarations in the deed
// panel in each mode, deleting and annulling (and their failures), the
// export call and the clearing of sent marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "deeds/deed_fixtures.h"
#include "deeds/sent_marks_reset.h"
#include "deeds/declarations_administrator.h"
#include "declarations_admin_fixture.h"
#include "support/calc_fixtures.h"

namespace kodavi {
namespace {

using testing::Call;
using testing::DeclarationsAdminTest;
using testing::StoredDeclaration;
using W = DeclarationsAdministrator;

W& Admin(Screen& s) { return static_cast<W&>(s); }

std::vector<int64_t> Ids(Screen& s) {
    std::vector<int64_t> ids;
    auto& g = Admin(s).Grid();
    for (int r = 0; r < g.RowCount(); ++r) ids.push_back(g.RowValues(r)[W::kIdColumn].toInt());
    return ids;
}

std::string Cell(Screen& s, int row, int column) {
    auto& g = Admin(s).Grid();
    return g.CellText(column, g.RowValues(row)[static_cast<size_t>(column)]);
}

// Which of the window's buttons are enabled, in one text.
std::string Buttons(Screen& s) {
    std::string out;
    for (const char* b : {"Btn_mas", "Btn_menos", "Btn_anular", "Btn_rectificativa",
                          "Btn_pendientes", "Btn_enviados", "Btn_ver", "Btn_edit",
                          "Btn_exportar"})
        out += s.Enabled(b) ? "1" : "0";
    return out;
}

// Answers the next three yes/no questions: the first cancelled, the other
// two accepted; each question asked is kept. A yes deletes or annuls: each
// opens on "Cancelar", so a stray Enter answers no.
void CancelThenAcceptTwice(testing::ScriptedHost& host, std::vector<std::string>& questions) {
    for (const char* button : {"Btn_cancel", "Btn_enter", "Btn_enter"})
        host.OnScreen("WDIALOGO", [&questions, button](Screen& d) {
            questions.push_back(d.Text("Txtmsg"));
            EXPECT_EQ(d.FocusedControl(), "Btn_cancel");
            d.UserClick(button);
        });
}

class DeclarationsAdmin : public DeclarationsAdminTest {};

TEST_F(DeclarationsAdmin, FourListsOfTheStoredActiveAgentWithTheTypeBoxesAsOnePair) {
    SetActiveAgent(1);
    const Date sentOn = Date::serialOf(2026, 3, 9);
    const int64_t deed = Add({.type = 1, .number = 11, .total = deed_fixtures::M(1234, 5600),
                              .notes = "PRIMERA   "});
    const int64_t foreign = Add({.type = 2, .number = 12});
    const int64_t other = Add({.type = 3, .number = 13});
    const int64_t untyped = Add({.type = 0, .number = 14});
    const int64_t sentDeed = Add({.type = 4, .sent = 1, .number = 15, .sentOn = sentOn});
    const int64_t sentOther = Add({.type = 3, .sent = 1, .number = 16, .sentOn = sentOn});
    Add({.agent = 2, .type = 1, .number = 17});                 // another agent
    Add({.agent = 2, .type = 1, .number = 18, .foreign = 1});  // agent 1 only as foreign agent

    testing::ScriptedHost host;
    host.OnScreen("WTCDECLARACIONES", [&](Screen& s) {
        EXPECT_EQ(Admin(s).Agent(), Money::fromInt(1));
        // The count is of every declaration in the database.
        EXPECT_EQ(s.Text(W::kCount), "Hay 8 declaracion/es en el sistema local");
        EXPECT_FALSE(s.Visible("Btn_borraexport"));
        EXPECT_FALSE(s.Visible("Btn_nuevo"));
        EXPECT_FALSE(s.Visible("Btn_ir"));

        // Pending deeds: every type but 3, also one without a type.
        EXPECT_TRUE(s.Checked(W::kDeeds));
        EXPECT_FALSE(s.Checked(W::kOthers));
        EXPECT_EQ(Ids(s), (std::vector<int64_t>{deed, foreign, untyped}));
        EXPECT_EQ(Buttons(s), "111001111");
        EXPECT_EQ(Cell(s, 0, W::kEntryColumn), "02/03/2026");
        EXPECT_EQ(Cell(s, 0, W::kDeedDateColumn), "27/02/2026");
        EXPECT_EQ(Cell(s, 0, W::kNumberColumn), "11");
        EXPECT_EQ(Cell(s, 0, W::kRecColumn), "0");
        EXPECT_EQ(Cell(s, 0, W::kTotalColumn), "1.234,56");  // the regional separators
        EXPECT_EQ(Cell(s, 0, W::kExportColumn), "");           // never sent
        EXPECT_EQ(Cell(s, 0, W::kNotesColumn), "PRIMERA");
        EXPECT_EQ(Cell(s, 1, W::kTypeColumn), "Escritura Foranea");

        // Pending other procedures; clicking the ticked box keeps it ticked.
        s.UserClick(W::kOthers);
        EXPECT_TRUE(s.Checked(W::kOthers));
        EXPECT_FALSE(s.Checked(W::kDeeds));
        EXPECT_EQ(Ids(s), (std::vector<int64_t>{other}));
        s.UserClick(W::kOthers);
        EXPECT_TRUE(s.Checked(W::kOthers));
        EXPECT_EQ(Ids(s), (std::vector<int64_t>{other}));

        // Sent other procedures, then sent deeds.
        s.UserClick("Btn_enviados");
        EXPECT_TRUE(Admin(s).SentView());
        EXPECT_EQ(Buttons(s), "100110101");
        EXPECT_EQ(Ids(s), (std::vector<int64_t>{sentOther}));
        EXPECT_EQ(Cell(s, 0, W::kExportColumn), "09/03/26");
        s.UserClick(W::kDeeds);
        EXPECT_TRUE(s.Checked(W::kDeeds));
        EXPECT_FALSE(s.Checked(W::kOthers));
        EXPECT_EQ(Ids(s), (std::vector<int64_t>{sentDeed}));
        EXPECT_EQ(Cell(s, 0, W::kTypeColumn), "Bis");

        // A header click sorts; F5 puts the key order back.
        s.UserClick("Btn_pendientes");
        EXPECT_EQ(Buttons(s), "111001111");
        Admin(s).UserGridClick(W::kGrid, 0, W::kEntryColumn);
        Admin(s).UserHeaderClick(W::kGrid, W::kNumberColumn);
        Admin(s).UserHeaderClick(W::kGrid, W::kNumberColumn);  // descending
        EXPECT_EQ(Ids(s), (std::vector<int64_t>{untyped, foreign, deed}));
        s.UserKey(keys::F5);
        EXPECT_EQ(Ids(s), (std::vector<int64_t>{deed, foreign, untyped}));
        s.UserClick("Btn_cancel");
    });
    Money agent;  // the main menu panel passes 0 after the administrator's login
    ScreenInstance<W>().VNObjDsp(agent);
    EXPECT_EQ(agent, Money::fromInt(1));
    EXPECT_TRUE(host.closedByHost.empty());
}

TEST_F(DeclarationsAdmin, WithoutParametersTheAgentPassedIsListedAndHandedBackByName) {
    StandIns();
    Add({.agent = 7, .number = 1});
    Add({.agent = 8, .number = 2});
    testing::ScriptedHost host;
    host.OnScreen("WTCDECLARACIONES", [&](Screen& s) {
        EXPECT_EQ(Admin(s).Agent(), Money::fromInt(7));
        EXPECT_EQ(Ids(s).size(), 1u);
        EXPECT_EQ(s.Text(W::kCount), "Hay 2 declaracion/es en el sistema local");
    });
    // Opened by name as the menu does: the typed registration.
    std::vector<Value> args{Value(Money::fromInt(7))};
    OpenScreen("WTCDECLARACIONES", args);
    EXPECT_EQ(args[0].toMoney(), Money::fromInt(7));
    EXPECT_EQ(host.opened, (std::vector<std::string>{"WTCDECLARACIONES"}));
}

TEST_F(DeclarationsAdmin, AnEmptyTableOffersNothingToOpenDeleteOrAnnul) {
    StandIns();
    SetActiveAgent(1);
    testing::ScriptedHost host;
    host.OnScreen("WTCDECLARACIONES", [&](Screen& s) {
        EXPECT_EQ(s.Text(W::kCount), "Hay 0 declaracion/es en el sistema local");
        EXPECT_TRUE(Ids(s).empty());
        s.UserClick("Btn_menos");
        s.UserClick("Btn_ver");
        s.UserClick("Btn_edit");
        s.UserClick("Btn_anular");
        s.UserClick("Btn_enviados");
        s.UserClick("Btn_rectificativa");
    });
    Money agent;
    ScreenInstance<W>().VNObjDsp(agent);
    EXPECT_EQ(host.MessageTexts(), (std::vector<std::string>{"No hay una DDJJ seleccionada"}));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(host.opened, (std::vector<std::string>{"WTCDECLARACIONES"}));  // no question
}

TEST_F(DeclarationsAdmin, EachModeOfTheDeedPanelAndWhereTheListStandsAfterIt) {
    StandIns();
    SetActiveAgent(1);
    const int64_t a = Add({.number = 1});
    const int64_t b = Add({.number = 2});
    const int64_t c = Add({.number = 3});
    const int64_t d = Add({.number = 4});
    const int64_t sent = Add({.sent = 1, .number = 5, .sentOn = Date::serialOf(2026, 3, 1)});
    // The panel saves a modified declaration anew under a new key, pending
    // and unticked, with its rectification raised when it had been sent.
    int64_t saved = 0;
    onPanel = [&](Money id, const std::string& mode) {
        if (mode == "A") {
            saved = Add({.number = 9});
            return;
        }
        if (mode != "M") return;
        const int64_t key = Value(id).toInt();
        auto q = db().Select(
            "SELECT DecJurEscribanosSellosEscritur, DecJurEscribanosSellosRectific, "
            "DecJurEscribanosSellosEnviado FROM DECJURESCRIBANOSSELLOS WHERE "
            "DecJurEscribanosSellosid = ?",
            {Value(key)});
        const int64_t number = q->Get(0).toMoney().raw() / Money::kScale;
        const int rec = static_cast<int>(q->Get(1).toInt()) + static_cast<int>(q->Get(2).toInt());
        q.reset();
        db().Execute("DELETE FROM DECJURESCRIBANOSSELLOS WHERE DecJurEscribanosSellosid = ?",
                     {Value(key)});
        saved = Add({.rectific = rec, .number = number});
    };
    testing::ScriptedHost host;
    host.OnScreen("WTCDECLARACIONES", [&](Screen& s) {
        auto& g = Admin(s).Grid();
        // View: mode "V" on the current row; the list stays on it.
        g.MoveTo(1, 0);
        s.UserClick("Btn_ver");
        EXPECT_EQ(g.CurrentRow(), 1);
        // A click on the deed number views too.
        Admin(s).UserGridClick(W::kGrid, 3, W::kNumberColumn);
        EXPECT_EQ(g.CurrentRow(), 3);
        // Edit on the third row, saved: the third row is current again and
        // now holds the next declaration; the saved one is last.
        g.MoveTo(2, 0);
        s.UserClick("Btn_edit");
        EXPECT_EQ(Ids(s), (std::vector<int64_t>{a, b, d, saved}));
        EXPECT_EQ(g.CurrentRow(), 2);
        EXPECT_EQ(Cell(s, 2, W::kNumberColumn), "4");
        // New: mode "A" with 0; the count follows and the list is on its top.
        s.UserClick("Btn_mas");
        EXPECT_EQ(s.Text(W::kCount), "Hay 6 declaracion/es en el sistema local");
        EXPECT_EQ(Ids(s).back(), saved);
        EXPECT_EQ(g.CurrentRow(), 0);
        // Rectify the sent one: it leaves the sent view and shows last among
        // the pending, one rectification higher, never exported.
        s.UserClick("Btn_enviados");
        EXPECT_EQ(Ids(s), (std::vector<int64_t>{sent}));
        s.UserClick("Btn_rectificativa");
        EXPECT_TRUE(Ids(s).empty());
        s.UserClick("Btn_pendientes");
        EXPECT_EQ(Ids(s).back(), saved);
        const int last = g.RowCount() - 1;
        EXPECT_EQ(Cell(s, last, W::kNumberColumn), "5");
        EXPECT_EQ(Cell(s, last, W::kRecColumn), "1");
        EXPECT_EQ(Cell(s, last, W::kExportColumn), "");
        // The count is not refreshed by edits, views or F5.
        s.UserKey(keys::F5);
        EXPECT_EQ(s.Text(W::kCount), "Hay 6 declaracion/es en el sistema local");
    });
    Money agent;
    ScreenInstance<W>().VNObjDsp(agent);
    const auto text = [](int64_t id, const char* mode) {
        return Call{"WESCRITURAS", {std::to_string(id), mode}};
    };
    EXPECT_EQ(calls, (std::vector<Call>{text(b, "V"), text(d, "V"), text(c, "M"), text(0, "A"),
                                        text(sent, "M")}));
}

TEST_F(DeclarationsAdmin, DeletionAsksLeavesRectificationsAloneAndShowsAFailure) {
    Money stored;
    ASSERT_NO_FATAL_FAILURE(StoreWholeDeclaration(stored));
    const int64_t whole = Value(stored).toInt();
    const int64_t rectified = Add({.rectific = 1, .number = 2});
    const int64_t gone = Add({.number = 3});
    const int64_t lines = deed_fixtures::Count(db(), "DECJURESCRIBANOSSELLOSLINEAACT");
    ASSERT_GT(lines, 0);

    testing::ScriptedHost host;
    std::vector<std::string> questions;
    CancelThenAcceptTwice(host, questions);
    host.OnScreen("WTCDECLARACIONES", [&](Screen& s) {
        auto& g = Admin(s).Grid();
        ASSERT_EQ(Ids(s), (std::vector<int64_t>{whole, rectified, gone}));
        // Cancelled: nothing deleted, the list reloaded from its top.
        g.MoveTo(2, 0);
        s.UserClick("Btn_menos");
        EXPECT_EQ(Ids(s).size(), 3u);
        EXPECT_EQ(g.CurrentRow(), 0);
        // A declaration with rectifications is not deleted, nothing asked.
        g.MoveTo(1, 0);
        s.UserClick("Btn_menos");
        // Accepted: the declaration goes with every line.
        g.MoveTo(0, 0);
        s.UserClick("Btn_menos");
        EXPECT_EQ(Ids(s), (std::vector<int64_t>{rectified, gone}));
        EXPECT_EQ(s.Text(W::kCount), "Hay 2 declaracion/es en el sistema local");
        // One deleted meanwhile elsewhere: the failure is shown.
        g.MoveTo(1, 0);
        db().Execute("DELETE FROM DECJURESCRIBANOSSELLOS WHERE DecJurEscribanosSellosid = ?",
                     {Value(gone)});
        s.UserClick("Btn_menos");
        EXPECT_EQ(Ids(s), (std::vector<int64_t>{rectified}));
        EXPECT_EQ(s.Text(W::kCount), "Hay 1 declaracion/es en el sistema local");
    });
    Money agent;
    ScreenInstance<W>().VNObjDsp(agent);
    EXPECT_EQ(host.MessageTexts(),
              (std::vector<std::string>{"No es posible borrar las DDJJ que tengan rectificativas",
                                        "No se pudo borrar la DDJJ seleccionada"}));
    EXPECT_EQ(questions, std::vector<std::string>(
                             3, "Atencion!, Esta a punto de borrar una DDJJ, Desea realizar "
                                "esa operación?"));
    for (const char* table : {"DECJURESCRIBANOSSELLOSCONTRATA", "DECJURESCRIBANOSSELLOSINMUEBLE",
                              "DECJURESCRIBANOSSELLOSLINEAACT", "DECJURESCRIBANOSSELLOSLINEAAC1",
                              "DECJURESCRIBANOSSELLOSLINEAAC2"})
        EXPECT_EQ(deed_fixtures::Count(db(), table), 0) << table;
}

TEST_F(DeclarationsAdmin, AnnulmentStaysInPlaceAndShowsAFailure) {
    SetActiveAgent(1);
    Add({.number = 1, .total = Money::fromInt(10)});
    const int64_t second = Add({.rectific = 1, .number = 2, .total = Money::fromInt(500)});
    const int64_t third = Add({.number = 3, .total = Money::fromInt(7)});
    testing::ScriptedHost host;
    std::vector<std::string> questions;
    CancelThenAcceptTwice(host, questions);
    host.OnScreen("WTCDECLARACIONES", [&](Screen& s) {
        auto& g = Admin(s).Grid();
        g.MoveTo(1, 0);
        s.UserClick("Btn_anular");  // cancelled: nothing changes
        EXPECT_EQ(Cell(s, 1, W::kTotalColumn), "500,00");
        s.UserClick("Btn_anular");  // a declaration with rectifications may be annulled
        EXPECT_EQ(g.CurrentRow(), 1);
        EXPECT_EQ(Ids(s)[1], second);
        EXPECT_EQ(Cell(s, 1, W::kNotesColumn), "--- NO PASO ---");
        EXPECT_EQ(Cell(s, 1, W::kTotalColumn), "0,00");
        g.MoveTo(2, 0);
        db().Execute("DELETE FROM DECJURESCRIBANOSSELLOS WHERE DecJurEscribanosSellosid = ?",
                     {Value(third)});
        s.UserClick("Btn_anular");
        EXPECT_EQ(Ids(s).size(), 2u);
    });
    Money agent;
    ScreenInstance<W>().VNObjDsp(agent);
    EXPECT_EQ(host.MessageTexts(),
              (std::vector<std::string>{"No se pudo anular la DDJJ seleccionada"}));
    EXPECT_EQ(questions, std::vector<std::string>(
                             3, "Esta a punto de anular una declaración, desea realizar esta "
                                "operación?"));
    auto q = db().Select(
        "SELECT DecJurEscribanosSellosADep, DecJurEscribanosSellosCEF, "
        "DecJurEscribanosSellosRectific FROM DECJURESCRIBANOSSELLOS "
        "WHERE DecJurEscribanosSellosid = ?",
        {Value(second)});
    EXPECT_EQ(q->Get(0).toMoney(), Money());
    EXPECT_EQ(q->Get(1).toMoney(), Money());
    EXPECT_EQ(q->Get(2).toInt(), 1);
}

TEST_F(DeclarationsAdmin, SentDeclarationsAreOutOfReachOfChangesAndExportPassesTheType) {
    StandIns();
    SetActiveAgent(3);
    Add({.agent = 3, .sent = 1, .number = 1, .sentOn = Date::serialOf(2026, 1, 5)});
    testing::ScriptedHost host;
    host.OnScreen("WTCDECLARACIONES", [&](Screen& s) {
        s.UserClick("Btn_exportar");
        s.UserClick(W::kOthers);
        s.UserClick("Btn_exportar");
        s.UserClick(W::kDeeds);
        s.UserClick("Btn_enviados");
        ASSERT_EQ(Ids(s).size(), 1u);
        // Neither the disabled buttons nor their menu commands act.
        for (const char* b : {"Btn_menos", "Btn_anular", "Btn_edit"}) s.UserClick(b);
        for (const char* id : {"Eliminar", "Anular", "Editar"}) s.UserMenu(id);
        s.UserMenu("VerEscritura");
    });
    Money agent;
    ScreenInstance<W>().VNObjDsp(agent);
    EXPECT_EQ(calls, (std::vector<Call>{{"WEXPORTAR", {"3", "1"}},
                                        {"WEXPORTAR", {"3", "3"}},
                                        {"WESCRITURAS", {"1", "V"}}}));
    EXPECT_EQ(host.opened, (std::vector<std::string>{"WTCDECLARACIONES"}));
}

TEST_F(DeclarationsAdmin, ClearingTheSentMarksReturnsEveryAgentsDeclarationsToPending) {
    SetActiveAgent(1);
    const Date on = Date::serialOf(2026, 2, 2);
    const int64_t mine = Add({.sent = 1, .number = 1, .sentOn = on, .ticked = 1});
    const int64_t theirs = Add({.agent = 2, .sent = 1, .number = 2, .sentOn = on});
    const int64_t pending = Add({.number = 3, .ticked = 1});
    testing::ScriptedHost host;
    host.OnScreen("WTCDECLARACIONES", [&](Screen& s) {
        EXPECT_EQ(Ids(s), (std::vector<int64_t>{pending}));
        s.UserMenu("BorraExport");  // its button is hidden; no question asked
        EXPECT_EQ(Ids(s), (std::vector<int64_t>{mine, pending}));
        EXPECT_EQ(Cell(s, 0, W::kExportColumn), "");
    });
    Money agent;
    ScreenInstance<W>().VNObjDsp(agent);
    EXPECT_TRUE(host.MessageTexts().empty());
    auto q = db().Select(
        "SELECT DecJurEscribanosSellosid, DecJurEscribanosSellosEnviado, "
        "DecJurEscribanosSellosMarca, DecJurEscribanosSellosFEnvio FROM DECJURESCRIBANOSSELLOS "
        "ORDER BY DecJurEscribanosSellosid");
    const std::vector<std::vector<int64_t>> expected = {{mine, 0, 1}, {theirs, 0, 0}, {pending, 0, 1}};
    for (const auto& e : expected) {
        ASSERT_FALSE(q->Eof());
        EXPECT_EQ(q->Get(0).toInt(), e[0]);
        EXPECT_EQ(q->Get(1).toInt(), e[1]);
        EXPECT_EQ(q->Get(2).toInt(), e[2]) << "the export tick stays";
        EXPECT_TRUE(q->Get(3).toDate().isEmpty());
        q->MoveNext();
    }
}

TEST_F(DeclarationsAdmin, ClearingTheSentMarksIsAllOrNothing) {
    const Date on = Date::serialOf(2026, 2, 2);
    Add({.sent = 1, .number = 1, .sentOn = on});
    const int64_t refused = Add({.sent = 1, .number = 2, .sentOn = on});
    db().Execute("CREATE TRIGGER refuse BEFORE UPDATE ON DECJURESCRIBANOSSELLOS WHEN "
                 "old.DecJurEscribanosSellosid = " + std::to_string(refused) +
                 " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(sent_marks_reset::Execute(db()), DaoError);
    EXPECT_EQ(db().Select("SELECT COUNT(*) FROM DECJURESCRIBANOSSELLOS WHERE "
                          "DecJurEscribanosSellosEnviado = 1")
                  ->Get(0)
                  .toInt(),
              2);
    db().Execute("DROP TRIGGER refuse");
    sent_marks_reset::Execute(db());
    EXPECT_EQ(db().Select("SELECT COUNT(*) FROM DECJURESCRIBANOSSELLOS WHERE "
                          "DecJurEscribanosSellosEnviado = 1")
                  ->Get(0)
                  .toInt(),
              0);
}

// Another program holds the database: the count is not shown as a
// plausible figure, and F5 reads the list and the count again.
TEST_F(DeclarationsAdmin, ACountThatCouldNotBeReadSaysSoAndF5ReadsAgain) {
    SetActiveAgent(1);
    const int64_t first = Add({.number = 11});
    const int64_t second = Add({.number = 12});
    db().SetBusyTimeout(std::chrono::milliseconds(20));
    auto other = Database::Open(db().path(), Database::OpenMode::ExistingOnly);
    other->Execute("BEGIN EXCLUSIVE");

    testing::ScriptedHost host;
    host.OnScreen("WTCDECLARACIONES", [&](Screen& s) {
        EXPECT_FALSE(host.messages.empty());  // the lock was reported
        EXPECT_EQ(s.Text(W::kCount), W::kCountFailed);
        EXPECT_TRUE(Ids(s).empty());
        s.UserKey(keys::F5);  // still held
        EXPECT_EQ(s.Text(W::kCount), W::kCountFailed);
        other->Execute("ROLLBACK");
        s.UserKey(keys::F5);
        EXPECT_EQ(s.Text(W::kCount), "Hay 2 declaracion/es en el sistema local");
        EXPECT_EQ(Ids(s), (std::vector<int64_t>{first, second}));
        s.UserClick("Btn_cancel");
    });
    Money agent = Money::fromInt(1);
    ScreenInstance<W>().VNObjDsp(agent);
}

}  // namespace
}  // namespace kodavi
