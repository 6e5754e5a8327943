// The record-entry pattern on a small sample table: the four modes, the key's
// validation, the rules of the data fields, the delete checks, the checks
// against other programs and the write with its messages.
#include <gtest/gtest.h>

#include <algorithm>

#include "grid_fixtures.h"
#include "runtime/database/error_translation.h"
#include "runtime/system/msgbox.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

using testing::SampleDatabase;
using testing::StatusHost;
using testing::TRUBRO;
using testing::TZONA;

// Fixture for the single-level tests and, through TwoLevelTest, the two-level ones; gtest builds a
// new fixture for each test, so every test gets its own SampleDatabase and its own StatusHost,
// which carries the scripted user actions and records statuses, messages, openings and closings.
class RecordEntryTest : public ::testing::Test {
protected:
    // The screens reach the sample through testing::SampleDb(), so it is published before any
    // screen opens. The last translated error number is zeroed so the 3022 and 3146 checks see
    // only this test's error.
    void SetUp() override {
        testing::SampleDb() = &sample.db();
        db_errors::LastErrorNumber() = 0;
    }
    // Clearing the pointer keeps a later test from reaching this test's database after it is
    // destroyed.
    void TearDown() override { testing::SampleDb() = nullptr; }

    // key and mode are in-out: the caller's values choose the row and the mode, and the test reads
    // back what the screen handed over, e.g. the typed 7 or 12 after an insert or a cancel.
    int16_t Open(int16_t& key, ScreenMode& mode) {
        return ScreenInstance<TRUBRO>().VNObjDsp(key, mode);
    }
    // Counts every (panel, text) pair in the log rather than the last one. Panel 1 is where the
    // tests look for the mode words "Inserta", "Actualiza", "Elimina" and "Visualizar".
    bool StatusShowed(int panel, const std::string& text) const {
        return std::count(host.statusLog.begin(), host.statusLog.end(), std::make_pair(panel, text)) > 0;
    }
    // Returns the first message with exactly this text, or nullptr, so callers ASSERT_NE before
    // reading its icon or buttons.
    const StatusHost::ShownMessage* Message(const std::string& text) const {
        for (const auto& m : host.messages)
            if (m.text == text) return &m;
        return nullptr;
    }
    // True when the host had to close TRUBRO itself. The tests read false as the screen having
    // closed on its own after a write or a refusal, and true as the screen still being open when
    // the script ended.
    bool ClosedByHost() const {
        return std::count(host.closedByHost.begin(), host.closedByHost.end(), "TRUBRO") > 0;
    }

    SampleDatabase sample;
    StatusHost host;
};

// Each UserFocus moves to the next box so that the key and then each data field pass their checks
// in tab order before the click writes. The typed "1234.5" is stored as money and compared through
// Money::parse, not as text.
TEST_F(RecordEntryTest, AddingWithATypedKeyValidatesFieldByFieldWritesAndSaysDone) {
    host.OnScreen("TRUBRO", [](Screen& s) {
        s.UserType("edtVNA1", "7");
        s.UserFocus("edtVNA2");
        s.UserType("edtVNA2", "Nuevo");
        s.UserFocus("edtVNA3");
        s.UserType("edtVNA3", "1234.5");
        s.UserClick("Btn_enter");
    });
    // Starts at 0 and must come back as the typed 7.
    int16_t key = 0;
    ScreenMode mode = Mode::Insert;
    Open(key, mode);
    EXPECT_EQ(key, 7);
    EXPECT_EQ(mode, Mode::Insert);
    EXPECT_EQ(sample.RubroDesc(7), "Nuevo");
    auto q = sample.db().Select("SELECT RubMonto FROM RUBRO WHERE RubCod = 7");
    EXPECT_EQ(q->Get(0).toMoney(), Money::parse("1234.5").value());
    EXPECT_TRUE(StatusShowed(1, "Inserta"));
    EXPECT_TRUE(host.ShowedDone());
    EXPECT_FALSE(ClosedByHost());  // one record per opening: it closed itself
    EXPECT_TRUE(host.messages.empty());
}

// In insert mode, leaving the key box with a key that already exists loads that row into the boxes
// (the script sees "Existente"), warns with an exclamation, and the screen closes itself without a
// write, so the count stays 1.
TEST_F(RecordEntryTest, AnExistingKeyTypedForAnAdditionShowsTheRowAndCloses) {
    sample.AddRubro(1, "Existente");
    host.OnScreen("TRUBRO", [](Screen& s) {
        s.UserType("edtVNA1", "1");
        s.UserFocus("edtVNA2");
        EXPECT_EQ(s.Text("edtVNA2"), "Existente");
    });
    int16_t key = 0;
    ScreenMode mode = Mode::Insert;
    Open(key, mode);
    const auto* m = Message("Ya existe el registro");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->icon, MsgIcon::Exclamation);
    EXPECT_EQ(key, 1);
    EXPECT_EQ(sample.Count("RUBRO"), 1);
    EXPECT_FALSE(ClosedByHost());
    EXPECT_FALSE(host.ShowedDone());
}

// Key 9 is free when it is typed, but a second connection inserts it before the confirm, so the
// duplicate shows only at the write. It is translated (error 3022) into the same message as a
// typed duplicate, the other program's row stays, and the screen remains loaded in Insert mode
// with the focus on edtVNA2.
TEST_F(RecordEntryTest, ADuplicateFoundAtTheWriteIsTranslatedAndTheScreenStaysOpen) {
    auto other = sample.Other();
    host.OnScreen("TRUBRO", [&](Screen& s) {
        s.UserType("edtVNA1", "9");
        s.UserFocus("edtVNA2");
        s.UserType("edtVNA2", "Mio");
        // Runs while the screen is open, after the key has passed its check and before the write.
        other->Execute("INSERT INTO RUBRO (RubCod, RubDesc) VALUES (9, 'Ajeno')");
        s.UserClick("Btn_enter");
        EXPECT_TRUE(s.Loaded());
        EXPECT_EQ(s.FocusedControl(), "edtVNA2");
        EXPECT_EQ(s.Vn_mode, Mode::Insert);
    });
    int16_t key = 0;
    ScreenMode mode = Mode::Insert;
    Open(key, mode);
    EXPECT_NE(Message("Ya existe el registro"), nullptr);
    EXPECT_EQ(sample.RubroDesc(9), "Ajeno");
    EXPECT_FALSE(host.ShowedDone());
    EXPECT_TRUE(ClosedByHost());
    EXPECT_EQ(db_errors::LastErrorNumber(), 3022);
}

// TZONA's key comes from the database: its box is locked, the focus starts on the description, and
// two openings in a row hand back 1 and 2. Enter reaches the default button, so no click is
// needed.
TEST_F(RecordEntryTest, AKeyAssignedByTheDatabaseIsLockedAndHandedBack) {
    for (int expected : {1, 2}) {
        host.OnScreen("TZONA", [](Screen& s) {
            EXPECT_TRUE(s.Locked("edtVNA1"));
            EXPECT_EQ(s.FocusedControl(), "edtVNA2");
            s.UserType("edtVNA2", "Centro");
            s.UserKey(keys::Enter);  // the default button
        });
        // TZONA's entry call takes a 32-bit key, unlike TRUBRO's int16_t.
        int32_t key = 0;
        ScreenMode mode = Mode::Insert;
        ScreenInstance<TZONA>().VNObjDsp(key, mode);
        EXPECT_EQ(key, expected);
    }
    EXPECT_EQ(sample.Count("ZONA"), 2);
}

// The row is shown with its money formatted to two decimals (50 shows as "50.00"). Only the data
// fields are written, and key 3 and mode Update come back unchanged.
TEST_F(RecordEntryTest, ChangingShowsTheRowAndWritesOnlyTheDataFields) {
    sample.AddRubro(3, "Viejo", Money::fromInt(50));
    host.OnScreen("TRUBRO", [](Screen& s) {
        EXPECT_EQ(s.Text("edtVNA2"), "Viejo");
        EXPECT_EQ(s.Text("edtVNA3"), "50.00");
        s.UserType("edtVNA2", "Nuevo");
        s.UserClick("Btn_enter");
    });
    int16_t key = 3;
    ScreenMode mode = Mode::Update;
    Open(key, mode);
    EXPECT_EQ(sample.RubroDesc(3), "Nuevo");
    EXPECT_EQ(key, 3);
    EXPECT_EQ(mode, Mode::Update);
    EXPECT_TRUE(StatusShowed(1, "Actualiza"));
    EXPECT_TRUE(host.ShowedDone());
    EXPECT_FALSE(ClosedByHost());
}

// Another connection changes the description between the load and the confirm. The first confirm
// writes nothing, reports it with an information icon and keeps the focus on edtVNA2. The second
// confirm, after the warning, writes "Mio".
TEST_F(RecordEntryTest, ARowChangedByAnotherProgramIsNotOverwrittenUntilConfirmedAgain) {
    sample.AddRubro(3, "Viejo");
    auto other = sample.Other();
    host.OnScreen("TRUBRO", [&](Screen& s) {
        s.UserType("edtVNA2", "Mio");
        other->Execute("UPDATE RUBRO SET RubDesc = 'Ajeno' WHERE RubCod = 3");
        s.UserClick("Btn_enter");
        const auto* m = Message("RUBRO fue modificada.");
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->icon, MsgIcon::Information);
        EXPECT_EQ(sample.RubroDesc(3), "Ajeno");
        EXPECT_FALSE(host.ShowedDone());
        ASSERT_TRUE(s.Loaded());
        EXPECT_EQ(s.FocusedControl(), "edtVNA2");
        // The user has seen the warning and confirms again.
        s.UserClick("Btn_enter");
    });
    int16_t key = 3;
    ScreenMode mode = Mode::Update;
    Open(key, mode);
    EXPECT_EQ(sample.RubroDesc(3), "Mio");
    EXPECT_TRUE(host.ShowedDone());
    EXPECT_FALSE(ClosedByHost());
}

// A 50 ms busy timeout makes the write fail quickly while another connection holds a write
// transaction, instead of waiting. The refusal is an exclamation and the screen stays loaded;
// after the other connection rolls back, a second click writes.
TEST_F(RecordEntryTest, ARowLockedByAnotherProgramIsRefusedAtOnceAndCanBeConfirmedLater) {
    sample.AddRubro(3, "Viejo");
    sample.db().SetBusyTimeout(std::chrono::milliseconds(50));
    auto other = sample.Other();
    host.OnScreen("TRUBRO", [&](Screen& s) {
        s.UserType("edtVNA2", "Mio");
        // BEGIN IMMEDIATE takes SQLite's write lock at once. The update of key 99 matches no row
        // but runs inside that transaction, which holds the lock until the ROLLBACK below.
        other->Execute("BEGIN IMMEDIATE");
        other->Execute("UPDATE RUBRO SET RubMonto = 1 WHERE RubCod = 99");
        s.UserClick("Btn_enter");
        const auto* m = Message("Registroreservado por otro");
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->icon, MsgIcon::Exclamation);
        EXPECT_TRUE(s.Loaded());
        EXPECT_FALSE(host.ShowedDone());
        other->Execute("ROLLBACK");
        s.UserClick("Btn_enter");
    });
    int16_t key = 3;
    ScreenMode mode = Mode::Update;
    Open(key, mode);
    EXPECT_EQ(sample.RubroDesc(3), "Mio");
    EXPECT_TRUE(host.ShowedDone());
}

// The trigger aborts every update of RUBRO, so the write fails inside the database. Exactly one
// message is shown, the row keeps "Viejo", and the screen stays in Update mode with the focus on
// edtVNA2 until the script ends.
TEST_F(RecordEntryTest, AFailedUpdateIsTranslatedAndNeverReportedAsDone) {
    sample.AddRubro(3, "Viejo");
    sample.db().Execute(
        "CREATE TRIGGER rechazo BEFORE UPDATE ON RUBRO BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
    host.OnScreen("TRUBRO", [&](Screen& s) {
        s.UserType("edtVNA2", "Mio");
        s.UserClick("Btn_enter");
        EXPECT_TRUE(s.Loaded());
        EXPECT_EQ(s.FocusedControl(), "edtVNA2");
        EXPECT_EQ(s.Vn_mode, Mode::Update);
    });
    int16_t key = 3;
    ScreenMode mode = Mode::Update;
    Open(key, mode);
    ASSERT_EQ(host.messages.size(), 1u);
    // rfind(prefix, 0) == 0 holds only when the text starts with the prefix, including its two
    // spaces. Streaming the text prints the actual message if the check fails.
    EXPECT_EQ(host.messages[0].text.rfind("Error No.  3146 : ", 0), 0u) << host.messages[0].text;
    EXPECT_NE(host.messages[0].text.find("rechazado"), std::string::npos);
    EXPECT_EQ(sample.RubroDesc(3), "Viejo");
    EXPECT_FALSE(host.ShowedDone());
    EXPECT_TRUE(ClosedByHost());
    EXPECT_EQ(db_errors::LastErrorNumber(), 3146);
}

// One RUBROITEM row for key 4 is enough to refuse the delete. There is only the exclamation, no
// yes/no question; the row stays, and the screen was shown and then closed itself.
TEST_F(RecordEntryTest, DeletingARowWithDependentRowsIsRefusedWithoutAsking) {
    sample.AddRubro(4, "Con lineas");
    sample.db().Execute("INSERT INTO RUBROITEM (RubCod) VALUES (4)");
    int16_t key = 4;
    ScreenMode mode = Mode::Delete;
    Open(key, mode);
    const auto* m = Message("Eliminación no válida, hay información en \"Linea\"");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->icon, MsgIcon::Exclamation);
    EXPECT_EQ(host.messages.size(), 1u);  // no question
    EXPECT_EQ(sample.RubroDesc(4), "Con lineas");
    EXPECT_FALSE(host.ShowedDone());
    EXPECT_EQ(host.opened, std::vector<std::string>{"TRUBRO"});  // the row was in view
    EXPECT_FALSE(ClosedByHost());
}

// One answer is queued before each opening. No leaves the row; the same key and mode opened again
// with Yes delete it, show "Elimina" and the done message, and hand back mode Delete.
TEST_F(RecordEntryTest, DeletingAsksFirstAndWritesOnlyOnYes) {
    sample.AddRubro(5, "Borrable");
    host.answers.push_back(MsgAnswer::No);
    int16_t key = 5;
    ScreenMode mode = Mode::Delete;
    Open(key, mode);
    const auto* q = Message("Realmente desea eliminar estos datos?");
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->icon, MsgIcon::Question);
    EXPECT_EQ(q->buttons, MsgButtons::YesNoDefaultNo);  // one Enter deletes nothing
    EXPECT_EQ(sample.RubroDesc(5), "Borrable");
    EXPECT_FALSE(host.ShowedDone());
    EXPECT_FALSE(ClosedByHost());

    host.answers.push_back(MsgAnswer::Yes);
    Open(key, mode);
    EXPECT_EQ(sample.Count("RUBRO"), 0);
    EXPECT_TRUE(StatusShowed(1, "Elimina"));
    EXPECT_TRUE(host.ShowedDone());
    EXPECT_EQ(mode, Mode::Delete);
}

// In display mode all three boxes are locked, so typing leaves the text as it was. Neither the
// confirm button nor Enter writes or closes, and no message appears.
TEST_F(RecordEntryTest, DisplayLocksEveryFieldAndTheConfirmDoesNothing) {
    sample.AddRubro(6, "Solo ver", Money::fromInt(3));
    host.OnScreen("TRUBRO", [&](Screen& s) {
        EXPECT_EQ(s.Text("edtVNA2"), "Solo ver");
        for (const char* c : {"edtVNA1", "edtVNA2", "edtVNA3"}) EXPECT_TRUE(s.Locked(c)) << c;
        s.UserType("edtVNA2", "Cambiado");
        EXPECT_EQ(s.Text("edtVNA2"), "Solo ver");
        s.UserClick("Btn_enter");
        s.UserKey(keys::Enter);
        EXPECT_TRUE(s.Loaded());
    });
    int16_t key = 6;
    ScreenMode mode = Mode::Display;
    Open(key, mode);
    EXPECT_TRUE(StatusShowed(1, "Visualizar"));
    EXPECT_FALSE(host.ShowedDone());
    EXPECT_TRUE(ClosedByHost());  // stays until cancelled
    EXPECT_TRUE(host.messages.empty());
}

// Key 99 has no row in any mode tried. Display and delete warn with an exclamation, update with no
// icon; the screen is never opened, and the mode text comes back as it went in.
TEST_F(RecordEntryTest, AMissingRowIsReportedAndTheScreenNeverShows) {
    struct Case {
        const char* mode;
        MsgIcon icon;
    };
    for (const Case& c : {Case{"DSP", MsgIcon::Exclamation}, Case{"DLT", MsgIcon::Exclamation},
                          Case{"UPD", MsgIcon::None}}) {
        // Cleared on each pass so the count of one message and the empty opened list hold per
        // mode.
        host.messages.clear();
        host.opened.clear();
        int16_t key = 99;
        ScreenMode mode = ScreenMode::FromText(c.mode);
        Open(key, mode);
        ASSERT_EQ(host.messages.size(), 1u) << c.mode;
        EXPECT_EQ(host.messages[0].text, "No se encontró el registro") << c.mode;
        EXPECT_EQ(host.messages[0].icon, c.icon) << c.mode;
        EXPECT_TRUE(host.opened.empty()) << c.mode;
        EXPECT_EQ(mode.Text(), c.mode);
    }
    EXPECT_FALSE(host.ShowedDone());
}

// Leaving edtVNA2 empty shows one message, sends the focus back to edtVNA2 and leaves
// NextToValidate() at 2. Enter then fails the same rule again (a second message) and the screen
// stays. After a description is typed, Enter writes key 8.
TEST_F(RecordEntryTest, AFieldRuleKeepsTheFocusAndStopsTheConfirm) {
    host.OnScreen("TRUBRO", [&](Screen& s) {
        // The script receives only the base Screen, so it casts to reach NextToValidate().
        auto& screen = static_cast<TRUBRO&>(s);
        s.UserType("edtVNA1", "8");
        s.UserFocus("edtVNA2");
        s.UserFocus("edtVNA3");  // leaving the description empty
        EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{"Ingrese la descripción"});
        EXPECT_EQ(s.FocusedControl(), "edtVNA2");
        EXPECT_EQ(screen.NextToValidate(), 2);
        s.UserKey(keys::Enter);
        EXPECT_EQ(host.messages.size(), 2u);
        EXPECT_TRUE(s.Loaded());
        s.UserType("edtVNA2", "Con nombre");
        s.UserKey(keys::Enter);
    });
    int16_t key = 0;
    ScreenMode mode = Mode::Insert;
    Open(key, mode);
    EXPECT_EQ(sample.RubroDesc(8), "Con nombre");
    EXPECT_TRUE(host.ShowedDone());
}

// Cancel after typing 12 hands that key back, keeps mode Insert and writes nothing.
TEST_F(RecordEntryTest, CancelHandsBackTheTypedKeyAndTheInitialMode) {
    host.OnScreen("TRUBRO", [](Screen& s) {
        s.UserType("edtVNA1", "12");
        s.UserFocus("edtVNA2");
        s.UserClick("Btn_cancel");
    });
    int16_t key = 0;
    ScreenMode mode = Mode::Insert;
    Open(key, mode);
    EXPECT_EQ(key, 12);
    EXPECT_EQ(mode, Mode::Insert);
    EXPECT_EQ(sample.Count("RUBRO"), 0);
    EXPECT_FALSE(host.ShowedDone());
}

TEST_F(RecordEntryTest, TheCallersModeTextIsReadOnceAndHandedBackAsText) {
    sample.AddRubro(3, "Tres");
    struct Case {
        const char* in;
        Mode kind;
        const char* back;
    };
    // A fixed-length caller's text keeps its trailing blanks; another code
    // is kept as it came (and, with no row for a mode other than insert,
    // the screen closes).
    const Case cases[] = {{"UPD   ", Mode::Update, "UPD"}, {"DSP", Mode::Display, "DSP"},
                          {"TRC", Mode::Other, "TRC"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        // Each case uses its own host, so scripts and logs do not carry over from one case to the
        // next.
        StatusHost local;
        Mode seen = Mode::Insert;
        local.OnScreen("TRUBRO", [&](Screen& s) {
            seen = s.Vn_mode.Kind();
            // Cancel is clicked only while DoneEvent is unset; a case whose screen is already
            // ending is left alone.
            if (!s.DoneEvent) s.UserClick("Btn_cancel");
        });
        int16_t key = 3;
        ScreenMode mode = ScreenMode::FromText(c.in);
        Open(key, mode);
        EXPECT_EQ(seen, c.kind);
        EXPECT_EQ(mode.Text(), c.back);
    }
}

// --- Two-level screens: a heading and the grid of its lines ---------------------------

class TwoLevelTest : public RecordEntryTest {
protected:
    // Same as Open, for the heading-and-lines screen.
    int16_t OpenLines(int16_t& key, ScreenMode& mode) {
        return ScreenInstance<testing::TRUBROLIN>().VNObjDsp(key, mode);
    }
    int64_t Lines() { return sample.Count("RUBROLINEA"); }
    // Returns -1 when the line does not exist, so a deleted line reads as -1.
    Money LineAmount(int rub, int nro) {
        auto q = sample.db().Select("SELECT LinMonto FROM RUBROLINEA WHERE RubCod = ? AND LinNro = ?",
                                    {Value(rub), Value(nro)});
        return q->Eof() ? Money::fromInt(-1) : q->Get(0).toMoney();
    }
};

// At the first entry into the grid the heading is written, Level() turns 2 and the current row is
// the new-row line in Insert mode. Each line is then written on its own: new lines on leaving
// them, loaded lines in Update mode.
TEST_F(TwoLevelTest, EnteringTheGridWritesTheHeadingAndEachLineIsWrittenInItsOwnMode) {
    host.OnScreen("TRUBROLIN", [&](Screen& s) {
        auto& t = static_cast<testing::TRUBROLIN&>(s);
        s.UserType("edtVNA1", "7");
        s.UserFocus("edtVNA2");
        s.UserType("edtVNA2", "Sellos");
        s.UserFocus("grdLineas");
        // The heading is written before its first line.
        EXPECT_EQ(sample.RubroDesc(7), "Sellos");
        EXPECT_EQ(t.Level(), 2);
        EXPECT_EQ(t.LineMode(), Mode::Insert);
        EXPECT_TRUE(t.Lines().IsNewRowLine(t.Lines().CurrentRow()));

        // A new line: typed on the new-row line, written when Tab leaves it.
        EXPECT_TRUE(t.UserGridType("grdLineas", 0, 0, "1"));
        EXPECT_TRUE(t.UserGridType("grdLineas", 0, 1, "10.50"));
        t.UserGridTab("grdLineas");
        t.UserGridTab("grdLineas");
        EXPECT_EQ(Lines(), 1);
        EXPECT_EQ(LineAmount(7, 1), Money::parse("10.5").value());
        EXPECT_EQ(t.Lines().RowCount(), 1);
        EXPECT_EQ(t.Lines().CurrentRow(), 1);  // the new-row line again

        // A line refused by its rule is not written; corrected, it is.
        t.UserGridType("grdLineas", 1, 0, "2");
        t.UserGridType("grdLineas", 1, 1, "0");
        // At level 2 the confirm acts on the current line. Amount 0 fails its rule, nothing is
        // written, and the cursor stays on column 1 for the correction.
        s.UserClick("Btn_enter");
        EXPECT_TRUE(host.Showed("El monto debe ser mayor que cero"));
        EXPECT_EQ(Lines(), 1);
        EXPECT_EQ(t.Lines().CurrentColumn(), 1);
        t.UserGridType("grdLineas", 1, 1, "5");
        s.UserClick("Btn_enter");
        EXPECT_EQ(Lines(), 2);

        // A loaded line is changed in mode "UPD"; its number stays locked.
        t.UserGridClick("grdLineas", 0, 1);
        EXPECT_EQ(t.LineMode(), Mode::Update);
        // The line number of a loaded line is locked, so typing into column 0 returns false.
        EXPECT_FALSE(t.UserGridType("grdLineas", 0, 0, "9"));
        t.UserGridType("grdLineas", 0, 1, "20");
        t.UserGridSelect("grdLineas", 1, 1);
        EXPECT_EQ(LineAmount(7, 1), Money::fromInt(20));

        // Another program changed line 2: nothing is written.
        sample.Other()->Execute("UPDATE RUBROLINEA SET LinMonto = ? WHERE LinNro = 2",
                                {Value(Money::fromInt(99))});
        t.UserGridType("grdLineas", 1, 1, "6");
        s.UserClick("Btn_enter");
        EXPECT_TRUE(host.Showed("RUBROLINEA fue modificada."));
        EXPECT_EQ(LineAmount(7, 2), Money::fromInt(99));

        // Btn_delete at the lines deletes the current line after the question.
        t.UserGridClick("grdLineas", 0, 1);
        // Queued before the click, since the delete asks first.
        host.answers.push_back(MsgAnswer::Yes);
        s.UserClick("Btn_delete");
        EXPECT_EQ(LineAmount(7, 1), Money::fromInt(-1));
        EXPECT_EQ(t.Lines().RowCount(), 1);

        // Back to the heading: the row was confirmed on the way in, so the
        // screen closes.
        s.UserFocus("edtVNA2");
        EXPECT_FALSE(s.Loaded());
    });
    int16_t key = 0;
    ScreenMode mode = Mode::Insert;
    OpenLines(key, mode);
    EXPECT_EQ(key, 7);
    EXPECT_EQ(Lines(), 1);
}

// With the description empty, moving into the grid fails the heading rule: the level stays 1, the
// focus returns to edtVNA2 and grid cells refuse typing. Cancelling then writes neither heading
// nor lines.
TEST_F(TwoLevelTest, AHeadingThatFailsItsRulesKeepsTheFocusAndNoLineCanBeEntered) {
    host.OnScreen("TRUBROLIN", [&](Screen& s) {
        auto& t = static_cast<testing::TRUBROLIN&>(s);
        s.UserType("edtVNA1", "8");
        s.UserFocus("grdLineas");
        EXPECT_TRUE(host.Showed("Ingrese la descripción"));
        EXPECT_EQ(t.Level(), 1);
        EXPECT_EQ(s.FocusedControl(), "edtVNA2");
        EXPECT_FALSE(t.UserGridType("grdLineas", 0, 0, "1"));
        s.UserClick("Btn_cancel");
    });
    int16_t key = 0;
    ScreenMode mode = Mode::Insert;
    OpenLines(key, mode);
    EXPECT_EQ(sample.Count("RUBRO"), 0);
    EXPECT_EQ(Lines(), 0);
}

// Display loads only heading 3's lines, offers no new-row line, and refuses typing in the cells.
TEST_F(TwoLevelTest, DisplayShowsTheLinesLockedAndWritesNothing) {
    sample.AddRubro(3, "Con lineas");
    // Line (4, 1) belongs to another heading and checks that the grid is filtered by key.
    sample.db().Execute("INSERT INTO RUBROLINEA (RubCod, LinNro, LinMonto) VALUES (3, 1, ?), (3, 2, ?), (4, 1, ?)",
                        {Value(Money::fromInt(1)), Value(Money::fromInt(2)), Value(Money::fromInt(4))});
    host.OnScreen("TRUBROLIN", [&](Screen& s) {
        auto& t = static_cast<testing::TRUBROLIN&>(s);
        EXPECT_EQ(t.Lines().RowCount(), 2);  // only the lines of heading 3
        EXPECT_FALSE(t.Lines().AllowAddNew());
        s.UserFocus("grdLineas");
        EXPECT_FALSE(t.UserGridType("grdLineas", 0, 1, "50"));
        s.UserClick("Btn_cancel");
    });
    int16_t key = 3;
    ScreenMode mode = Mode::Display;
    OpenLines(key, mode);
    EXPECT_EQ(LineAmount(3, 1), Money::fromInt(1));
}

// Civil states over the program's own table, with a description box wider
// than its field (15 characters).
class WideCivilStatusEntry : public RecordEntryScreen {
public:
    // Binds edtVNA1 to EstCod and edtVNA2 to EstDesc on ESTCIVIL, and keeps the database to use
    // instead of the shared sample.
    explicit WideCivilStatusEntry(Database& db)
        : RecordEntryScreen("TESTANCHO", "ESTCIVIL", {{"edtVNA1", "EstCod"}, {"edtVNA2", "EstDesc"}}),
          db_(db) {}
    // Built once by the static initializer. The description box is declared with 40 characters,
    // and edtVNA9 is added with 40 and no field, to compare against the bound box.
    const ViewDef& View() const override {
        static const ViewDef v = [] {
            ViewDef d = testing::EntryView("Estados", false);
            d.controls[1].maxLength = 40;
            d.controls.push_back({.name = "edtVNA9", .kind = ControlKind::TextBox, .tabIndex = 9,
                                  .maxLength = 40});  // bound to no field
            return d;
        }();
        return v;
    }
    // Always opens with key 0; the key chosen by EntryCall is not handed back to the caller.
    int16_t VNObjDsp(ScreenMode mode) {
        int16_t key = 0;
        return EntryCall(key, mode);
    }

protected:
    // Screens read their data through Data(), so this screen works on the database it was built
    // with.
    Database& Data() override { return db_; }

private:
    // A reference: the database must outlive the screen, as FreshDatabase does by being declared
    // first.
    Database& db_;
};

// The bound text box is cut to its field's 15 characters despite the declared 40, the unbound box
// keeps 40, and the numeric key box reports 0. Typing 30 'A's keeps 15 in edtVNA2 and all 30 in
// edtVNA9.
TEST(RecordEntryLengths, ABoxBoundToATextFieldTakesNoMoreThanTheFieldHolds) {
    testing::FreshDatabase fresh;
    StatusHost host;
    WideCivilStatusEntry s(fresh.db());
    const std::string typed(30, 'A');
    host.OnScreen("TESTANCHO", [&](Screen& scr) {
        EXPECT_EQ(scr.MaxLength("edtVNA2"), 15);
        EXPECT_EQ(scr.MaxLength("edtVNA9"), 40);
        EXPECT_EQ(scr.MaxLength("edtVNA1"), 0);  // a number keeps its own handling
        scr.UserType("edtVNA2", typed);
        EXPECT_EQ(scr.Text("edtVNA2"), typed.substr(0, 15));
        scr.UserType("edtVNA9", typed);
        EXPECT_EQ(scr.Text("edtVNA9"), typed);
    });
    // Opening the screen runs the script above.
    s.VNObjDsp(Mode::Insert);
}

}  // namespace
}  // namespace kodavi
