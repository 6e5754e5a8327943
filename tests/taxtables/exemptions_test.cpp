// The exemptions: the list and its entry, through the scripted host.
#include <gtest/gtest.h>

#include "runtime/system/msgbox.h"
#include "taxtables/tax_screens.h"
#include "taxtables/exemption_entry.h"
#include "taxtables/exemptions_list.h"
#include "taxtables_fixture.h"

namespace kodavi {
namespace {

using testing::TaxTablesTest;

// The refusal expected when an exemption's delete is blocked because an act line refers to it.
// Each case in the loop below expects it exactly once, with the exclamation icon.
constexpr const char* kInUse = "Eliminación no válida, hay información en \"Linea Actos\"";

// Fixture with two helpers over TaxTablesTest: opening the entry screen in a mode given as text,
// and reading a stored detail back from the table.
class ExemptionsTest : public TaxTablesTest {
protected:
    // Turns mode text such as "INS", "DSP", "UPD" or "DLT" into a ScreenMode and runs the entry
    // with it. The key is a by-value parameter, so an id that VNObjDsp writes into it is what gets
    // returned. The empty-description test relies on this when it expects 2. The mode's text is
    // reported afterward only when modeOut is given.
    int16_t OpenEntry(int16_t key, const std::string& mode, std::string* modeOut = nullptr) {
        ScreenMode m = ScreenMode::FromText(mode);
        ScreenInstance<ExemptionEntry>().VNObjDsp(key, m);
        if (modeOut) *modeOut = m.Text();
        return key;
    }
    // Reads ExensionesSellosDetalle from the row with that id. A missing row reads back as an
    // empty string; later tests use this to see a deleted id.
    std::string Detail(int64_t id) {
        return Field("EXENSIONESSELLOS", "ExensionesSellosId", id, "ExensionesSellosDetalle").toText();
    }
};

// Follows one exemption from start to end. It is added from the list, then refused for deletion
// while any of three kinds of act-line reference exists. Finally it is kept on No and deleted on
// Yes.
TEST_F(ExemptionsTest, AddedThenRefusedWhileAnActUsesItThenDeletedWhenUnused) {
    // Added from the list: typed in capitals, the new id comes back.
    host.OnScreen("WEXENCIONES", [](Screen& s) { s.UserClick("Btn_mas"); });
    // Runs when the entry window opens. Before any key is given, the key box is locked and shows
    // 0. Lower-case typing reads back in capitals.
    host.OnScreen("TEXENCIONESSELLOS", [](Screen& s) {
        EXPECT_TRUE(s.Locked(ExemptionEntry::kKey));
        EXPECT_EQ(s.Text(ExemptionEntry::kKey), "0");
        s.UserType(ExemptionEntry::kDetail, "exento ley 1234");
        EXPECT_EQ(s.Text(ExemptionEntry::kDetail), "EXENTO LEY 1234");
        s.UserClick("Btn_enter");
    });
    // The WEXENCIONES script runs inside this call, and its Btn_mas click opens the entry script
    // above, so both have run before the checks below.
    ScreenInstance<ExemptionsList>().VNObjDsp();
    ASSERT_EQ(Count("EXENSIONESSELLOS"), 1);
    // The count was asserted to be 1 just before, so row 0 of this query is the new exemption.
    const int64_t id = db().Select("SELECT ExensionesSellosId FROM EXENSIONESSELLOS")->Get(0).toInt();
    EXPECT_EQ(Detail(id), "EXENTO LEY 1234");
    // A done message is expected only after a successful write. The tests for refused, unchanged
    // and failed writes all expect it to be absent.
    EXPECT_TRUE(host.ShowedDone());

    // Used by acts: as fee exemption only, tax exemption only, or both; one
    // refusal each time, the row kept and the window closed.
    struct Use {
        // Tax and fee exemption ids carried by the act line. The loop uses 0 where the line
        // carries no reference of that kind.
        int tax, fee;
    };
    // The three cases, in order: fee only, tax only, both.
    for (Use use : {Use{0, static_cast<int>(id)}, Use{static_cast<int>(id), 0},
                    Use{static_cast<int>(id), static_cast<int>(id)}}) {
        // Clears the previous iteration's act line, so each case has exactly one referencing line.
        db().Execute("DELETE FROM DECJURESCRIBANOSSELLOSLINEAACT");
        // The last two arguments are the tax and fee exemption ids of the new act line.
        AddActLine(1, 1, use.tax, use.fee);
        // Resets the message and close logs so the counts below cover only this opening.
        host.messages.clear();
        host.closedByHost.clear();
        // Ids stay within four digits (see the key-exhaustion test), so narrowing to int16_t keeps
        // the value.
        OpenEntry(static_cast<int16_t>(id), "DLT");
        EXPECT_EQ(host.CountOf(kInUse), 1) << use.tax << " " << use.fee;
        EXPECT_EQ(host.Find(kInUse)->icon, MsgIcon::Exclamation);
        // The refusal comes before the confirmation question, so the question is never asked.
        EXPECT_EQ(host.CountOf("Realmente desea eliminar estos datos?"), 0);
        EXPECT_EQ(Count("EXENSIONESSELLOS"), 1);
        // A refused delete does not make the host close any window.
        EXPECT_TRUE(host.closedByHost.empty());
    }

    // Unused: No keeps it, Yes deletes it; the window closes both times.
    db().Execute("DELETE FROM DECJURESCRIBANOSSELLOSLINEAACT");
    // Queued answers feed the next confirmation question. This No keeps the row.
    host.answers.push_back(MsgAnswer::No);
    OpenEntry(static_cast<int16_t>(id), "DLT");
    EXPECT_EQ(Count("EXENSIONESSELLOS"), 1);
    host.answers.push_back(MsgAnswer::Yes);
    // With the only row current, Btn_menos opens the delete. The queued Yes answers its question.
    host.OnScreen("WEXENCIONES", [](Screen& s) { s.UserClick("Btn_menos"); });
    ScreenInstance<ExemptionsList>().VNObjDsp();
    EXPECT_EQ(Count("EXENSIONESSELLOS"), 0);
    // After the loop, closedByHost was never cleared. Neither entry opening after it added
    // anything, so the list's own close is the only entry.
    EXPECT_TRUE(host.closedByHost.size() == 1 && host.closedByHost[0] == "WEXENCIONES");
}

// With one exemption already stored as id 1, inserting from key 0 hands out id 2 and writes it
// back into the key. The mode stays INS, and a detail never typed is stored empty.
TEST_F(ExemptionsTest, AnEmptyDescriptionIsWrittenAndTheNewIdReturned) {
    AddExemption("PRIMERA");
    host.OnScreen("TEXENCIONESSELLOS", [](Screen& s) { s.UserClick("Btn_enter"); });
    std::string mode;
    const int16_t key = OpenEntry(0, "INS", &mode);
    EXPECT_EQ(key, 2);
    EXPECT_EQ(mode, "INS");
    EXPECT_EQ(Detail(2), "");
}

// In display mode the detail box is locked. Typing, Enter and the confirm button leave the stored
// row as it was, and no done message appears.
TEST_F(ExemptionsTest, DisplayLocksTheBoxAndConfirmChangesNothing) {
    const int64_t id = AddExemption("VISTA");
    host.OnScreen("TEXENCIONESSELLOS", [](Screen& s) {
        EXPECT_EQ(s.Text(ExemptionEntry::kDetail), "VISTA");
        EXPECT_TRUE(s.Locked(ExemptionEntry::kDetail));
        s.UserType(ExemptionEntry::kDetail, "OTRA");
        s.UserKey(keys::Enter);
        s.UserClick("Btn_enter");
        // Confirming in display mode does not close the entry.
        EXPECT_TRUE(s.Loaded());
    });
    OpenEntry(static_cast<int16_t>(id), "DSP");
    EXPECT_EQ(Detail(id), "VISTA");
    EXPECT_FALSE(host.ShowedDone());
}

// Id 42 does not exist in the empty table. Display and delete each give exactly one not-found
// message, and the host closes nothing.
TEST_F(ExemptionsTest, DisplayOrDeleteOfAMissingIdSaysSoAndCloses) {
    for (const char* mode : {"DSP", "DLT"}) {
        host.messages.clear();
        host.closedByHost.clear();
        OpenEntry(42, mode);
        EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{"No se encontró el registro"}) << mode;
        EXPECT_TRUE(host.closedByHost.empty()) << mode;
    }
}

// Another connection changes the row between loading and confirming. The screen reports that the
// table was modified and keeps the other program's value. It stays open with the focus back on the
// detail box.
TEST_F(ExemptionsTest, AChangeByAnotherProgramIsNotOverwritten) {
    const int64_t id = AddExemption("ORIGINAL");
    auto other = Other();
    host.OnScreen("TEXENCIONESSELLOS", [&](Screen& s) {
        EXPECT_EQ(s.Text(ExemptionEntry::kDetail), "ORIGINAL");
        s.UserType(ExemptionEntry::kDetail, "MIA");
        // This lands after the screen has read "ORIGINAL" and before confirming, so the confirm
        // meets a row that differs from what was loaded.
        other->Execute("UPDATE EXENSIONESSELLOS SET ExensionesSellosDetalle = 'AJENA'");
        s.UserClick("Btn_enter");
        EXPECT_TRUE(s.Loaded());
        EXPECT_EQ(s.FocusedControl(), ExemptionEntry::kDetail);
    });
    OpenEntry(static_cast<int16_t>(id), "UPD");
    const auto* m = host.Find("EXENSIONESSELLOS fue modificada.");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->icon, MsgIcon::Information);
    EXPECT_EQ(Detail(id), "AJENA");
    EXPECT_FALSE(host.ShowedDone());
}

// The short busy timeout makes the write give up quickly while the other connection holds its
// transaction, instead of waiting.
TEST_F(ExemptionsTest, AFailedWriteShowsNoDoneAndKeepsTheWindowOpen) {
    db().SetBusyTimeout(std::chrono::milliseconds(20));
    auto other = Other();
    host.OnScreen("TEXENCIONESSELLOS", [&](Screen& s) {
        s.UserType(ExemptionEntry::kDetail, "BLOQUEADA");
        // The transaction touches an unrelated table, yet the test expects the exemption insert to
        // fail while it stays open.
        other->BeginTrans();
        other->Execute("INSERT INTO TIPOTRAMITE (TipoTramiteDesc) VALUES ('X')");
        s.UserClick("Btn_enter");
        // Rolled back only after the click, so the transaction is open for the whole write
        // attempt.
        other->Rollback();
        EXPECT_TRUE(s.Loaded());
    });
    OpenEntry(0, "INS");
    EXPECT_EQ(Count("EXENSIONESSELLOS"), 0);
    EXPECT_FALSE(host.ShowedDone());
    EXPECT_FALSE(host.messages.empty());
    // The failed write leaves a nonzero error number behind.
    EXPECT_NE(db_errors::LastErrorNumber(), 0);
}

// Once id 9999 has been used, new ids do not start again below it, even after deletion. The next
// id would need five digits, so the screen refuses with kMsgKeysExhausted, writes nothing and
// shows no done message.
TEST_F(ExemptionsTest, NoIdBeyondFourDigitsIsHandedOut) {
    db().Execute("INSERT INTO EXENSIONESSELLOS (ExensionesSellosId, ExensionesSellosDetalle) "
                 "VALUES (9999, 'ULTIMA')");
    db().Execute("DELETE FROM EXENSIONESSELLOS");  // ids are never reused
    host.OnScreen("TEXENCIONESSELLOS", [](Screen& s) {
        s.UserType(ExemptionEntry::kDetail, "UNA MAS");
        s.UserClick("Btn_enter");
        EXPECT_TRUE(s.Loaded());
    });
    OpenEntry(0, "INS");
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{taxtables::kMsgKeysExhausted});
    EXPECT_EQ(Count("EXENSIONESSELLOS"), 0);
    EXPECT_FALSE(host.ShowedDone());
}

// --- The list's reload positions --------------------------------------------------

class ExemptionsListTest : public ExemptionsTest {
protected:
    // Every test of this fixture starts with five exemptions, ids 1 to 5 in the order they are
    // listed.
    void SetUp() override {
        ExemptionsTest::SetUp();
        for (const char* d : {"UNO", "DOS", "TRES", "CUATRO", "CINCO"}) AddExemption(d);
    }
    ExemptionsList& List() { return ScreenInstance<ExemptionsList>(); }
    // The id at the grid's current row, or -1.
    int64_t CurrentId() {
        // Column 0 of the grid holds the id. An empty row yields -1.
        auto row = List().CurrentRowValues();
        return row.empty() ? -1 : row[0].toInt();
    }
};

// Walks the list through a series of actions and checks the current row each one leaves: add,
// view, a click on a non-id cell, two deletes, an edit, Enter, a double click and F5.
TEST_F(ExemptionsListTest, EachActionReturnsWhereItShould) {
    std::vector<std::pair<std::string, int64_t>> opened;
    host.OnScreen("WEXENCIONES", [&](Screen& s) {
        auto& list = static_cast<ExemptionsList&>(s);
        // Sets the script the entry screen runs the next time the list opens it.
        auto entry = [&](auto script) { host.OnScreen("TEXENCIONESSELLOS", script); };
        // Add: the row that was current (line 2, id 3) is current again; the
        // new exemption is last.
        list.UserGridSelect("ctrS4gs", 2, 1);
        entry([](Screen& e) {
            e.UserType(ExemptionEntry::kDetail, "SEIS");
            e.UserClick("Btn_enter");
        });
        // Adding keeps row 2 (id 3) current. The sixth exemption goes at the end, row 5.
        list.UserClick("Btn_mas");
        EXPECT_EQ(list.Grid().CurrentRow(), 2);
        EXPECT_EQ(CurrentId(), 3);
        EXPECT_EQ(list.Grid().RowValues(5)[1].toText(), "SEIS");
        // View from an "Id." cell: the same row again.
        entry([&](Screen& e) { EXPECT_EQ(e.Vn_mode, Mode::Display); });
        // A click in column 0 opens the entry in display, and row 3 stays current.
        list.UserGridClick("ctrS4gs", 3, 0);
        EXPECT_EQ(list.Grid().CurrentRow(), 3);
        // A "Detalle Exenciones" cell opens nothing.
        const size_t shown = host.opened.size();
        // Column 1 is the detail column: the number of opened screens does not change.
        list.UserGridClick("ctrS4gs", 1, 1);
        EXPECT_EQ(host.opened.size(), shown);
        // Delete the third row: the next exemption is current in it.
        list.UserGridSelect("ctrS4gs", 2, 0);
        host.answers.push_back(MsgAnswer::Yes);
        // Row 2 held id 3. After it is deleted, id 4 moves up into row 2 and is current.
        list.UserClick("Btn_menos");
        EXPECT_EQ(list.Grid().CurrentRow(), 2);
        EXPECT_EQ(CurrentId(), 4);
        // Delete the last row: the grid starts at its first row.
        list.UserGridSelect("ctrS4gs", list.Grid().RowCount() - 1, 0);
        host.answers.push_back(MsgAnswer::Yes);
        list.UserClick("Btn_menos");
        EXPECT_EQ(list.Grid().CurrentRow(), 0);
        // Edit: from the first page, whichever row was edited.
        list.UserGridSelect("ctrS4gs", 2, 0);
        entry([](Screen& e) {
            e.UserType(ExemptionEntry::kDetail, "CUATRO BIS");
            e.UserClick("Btn_enter");
        });
        // Rows are now ids 1, 2, 4 and 5, because ids 3 and 6 were deleted. Row 2 therefore edits
        // id 4, and the reload goes back to row 0.
        list.UserClick("Btn_edit");
        EXPECT_EQ(list.Grid().CurrentRow(), 0);
        EXPECT_EQ(list.Grid().RowValues(2)[1].toText(), "CUATRO BIS");
        // Enter and a double click change nothing; F5 reloads from the first page.
        list.UserGridSelect("ctrS4gs", 3, 0);
        list.UserDoubleClick("ctrS4gs");
        list.UserKey(keys::Enter);
        EXPECT_EQ(list.Grid().CurrentRow(), 3);
        list.UserKey(keys::F5);
        // The check accepts row 0 or a negative value.
        EXPECT_LE(list.Grid().CurrentRow(), 0);
    });
    // Every action above runs inside this single call. The checks after it see the table the
    // actions left.
    List().VNObjDsp();
    EXPECT_EQ(Count("EXENSIONESSELLOS"), 4);
    EXPECT_EQ(Detail(4), "CUATRO BIS");
}

// The table is emptied, so no row is current.
TEST_F(ExemptionsListTest, MenuIdsRunTheActionsAndAnEmptyListPassesIdZero) {
    db().Execute("DELETE FROM EXENSIONESSELLOS");
    host.OnScreen("WEXENCIONES", [](Screen& s) {
        s.UserMenu("BorraEx");
        s.UserMenu("EditaEx");
    });
    List().VNObjDsp();
    // Delete says at once, edit when the id is validated.
    EXPECT_EQ(host.CountOf("No se encontró el registro"), 2);
}

}  // namespace
}  // namespace kodavi
