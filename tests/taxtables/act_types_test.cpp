// The act types screen and its rate lines, through the scripted host.
#include <gtest/gtest.h>

#include "runtime/system/msgbox.h"
#include "taxtables/act_type_entry.h"
#include "taxtables_fixture.h"

namespace kodavi {
namespace {

using testing::TaxTablesTest;
using T = ActTypeEntry;

// Fixture for the TALICUOTASSELLOS screen. It seeds act types and rate lines straight into the
// database, reads fields back, runs the screen in a mode and counts Done status entries.
class ActTypesTest : public TaxTablesTest {
protected:
    // Every seeded act type gets AlicuotasSellosReqCancel 'R', so a test can check that an update
    // keeps a value the screen does not edit.
    void AddAct(int code, const std::string& detail, int withFee, const std::string& compare) {
        db().Execute("INSERT INTO ALICUOTASSELLOS (AlicuotasSellosId, AlicuotasSellosDetalle, "
                     "AlicuotasSellosConTasa, AlicuotasSellosCompara, AlicuotasSellosReqCancel) "
                     "VALUES (?, ?, ?, ?, 'R')",
                     {Value(code), Value(detail), Value(withFee), Value(compare)});
    }
    // The rate is stored as the Money parsed from the text; the fixed amount and date columns are
    // left out of the insert.
    void AddLine(int code, int line, const std::string& rate, int interest) {
        db().Execute("INSERT INTO ALICUOTASSELLOSLINEAACTOS (AlicuotasSellosId, AlicuotasSellosLineaId, "
                     "AlicuotasSellosLineaPorcentaje, AlicuotasSellosLineaInteres) VALUES (?, ?, ?, ?)",
                     {Value(code), Value(line), Value(Money::parse(rate).value()), Value(interest)});
    }
    Value Act(int code, const std::string& field) { return Field("ALICUOTASSELLOS", "AlicuotasSellosId", code, field); }
    // One field of a line, or null when the line is not there.
    Value Line(int code, int line, const std::string& field) {
        // field is pasted into the SQL text, so only column names written in these tests belong
        // there.
        auto q = db().Select("SELECT " + field + " FROM ALICUOTASSELLOSLINEAACTOS WHERE AlicuotasSellosId = ? "
                             "AND AlicuotasSellosLineaId = ?", {Value(code), Value(line)});
        return q->Eof() ? Value() : q->Get(0);
    }
    // Runs the screen for key in the mode given as text (INS, UPD, DSP, DLT); the tests expect the
    // host.OnScreen callback to have run by the time this returns.
    void Open(int16_t key, const std::string& mode) {
        ScreenMode m = ScreenMode::FromText(mode);
        ScreenInstance<T>().VNObjDsp(key, m);
    }
    // Counts the (2, "Done") entries in host.statusLog; the tests use it to show that only the
    // header write reported Done.
    int DoneCount() const {
        return static_cast<int>(std::count(host.statusLog.begin(), host.statusLog.end(),
                                           std::make_pair(2, std::string("Done"))));
    }
};

// Insert mode: the key comes fixed as 12, the header is written only when the focus enters the
// grid (level 2), and lines are written when they are left forward or by Btn_enter.
TEST_F(ActTypesTest, ANewActTypeWithTwoDatedLinesAddedAndEditedInTheGrid) {
    host.OnScreen("TALICUOTASSELLOS", [&](Screen& s) {
        auto& t = static_cast<T&>(s);
        EXPECT_TRUE(s.Locked(T::kKey));
        EXPECT_EQ(s.Text(T::kKey), "12");
        s.UserFocus(T::kDetail);
        s.UserType(T::kDetail, "compraventa");
        // The detail is stored upper-cased.
        EXPECT_EQ(s.Text(T::kDetail), "COMPRAVENTA");
        s.UserFocus(T::kWithFee);
        s.UserClick(T::kWithFee);
        s.UserFocus(T::kCompare);
        s.UserType(T::kCompare, "Compara");
        // Nothing is written until the focus enters the grid.
        EXPECT_EQ(Count("ALICUOTASSELLOS"), 0);
        s.UserFocus(T::kGrid);
        ASSERT_EQ(t.Level(), 2);
        EXPECT_EQ(Act(12, "AlicuotasSellosDetalle").toText(), "COMPRAVENTA");
        EXPECT_EQ(Act(12, "AlicuotasSellosConTasa").toInt(), 1);
        // Typing "Compara" selects the entry whose stored code is "C".
        EXPECT_EQ(Act(12, "AlicuotasSellosCompara").toText(), "C");
        // A new act type stores an empty ReqCancel, unlike the 'R' that AddAct seeds.
        EXPECT_EQ(Act(12, "AlicuotasSellosReqCancel").toText(), "");

        // First line: typed on the new-row line, written when Tab leaves it.
        EXPECT_TRUE(t.UserGridType(T::kGrid, 0, 0, "1"));
        const int beeps = host.beeps;
        // 150 is above the rate's range, so it is clamped to 99.999 (checked below) with one beep.
        EXPECT_TRUE(t.UserGridType(T::kGrid, 0, 1, "150"));  // per mille: clamped
        EXPECT_EQ(host.beeps, beeps + 1);
        // The fixed amount keeps two decimals by cutting, not rounding: 1234.567 is stored as
        // 1234.56.
        EXPECT_TRUE(t.UserGridType(T::kGrid, 0, 2, "1234.567"));
        // The two-digit year 25 is read as 2025.
        EXPECT_TRUE(t.UserGridType(T::kGrid, 0, 3, "01/07/25"));
        EXPECT_TRUE(t.UserGridType(T::kGrid, 0, 4, "Si"));
        EXPECT_FALSE(t.UserGridType(T::kGrid, 0, 5, "7"));  // the check column never takes input
        // Tabbing out of the row writes it, and the cursor lands on the new-row line.
        for (int i = 0; i < 5; ++i) t.UserGridTab(T::kGrid);
        EXPECT_EQ(Line(12, 1, "AlicuotasSellosLineaPorcentaje").toMoney(), Money::parse("99.999").value());
        EXPECT_EQ(Line(12, 1, "AlicuotasSellosLineaFijo").toMoney(), Money::parse("1234.56").value());
        EXPECT_EQ(Line(12, 1, "AlicuotasSellosLineaFecha").toDate(), *Date::fromYMD(2025, 7, 1));
        EXPECT_EQ(Line(12, 1, "AlicuotasSellosLineaInteres").toInt(), 1);
        EXPECT_EQ(Line(12, 1, "AlicuotasSellosLineaCheck").toInt(), 0);
        EXPECT_TRUE(t.Lines().IsNewRowLine(t.Lines().CurrentRow()));

        // Second line: the number 1 is taken, a date that is none is refused
        // in its cell; corrected, the line is written with an empty date.
        EXPECT_FALSE(t.UserGridType(T::kGrid, 1, 0, "1"));
        const auto* dup = host.Find("Ya existe el registro");
        ASSERT_NE(dup, nullptr);
        EXPECT_EQ(dup->icon, MsgIcon::Exclamation);
        EXPECT_EQ(t.Lines().CurrentColumn(), 0);
        EXPECT_TRUE(t.UserGridType(T::kGrid, 1, 0, "2"));
        EXPECT_TRUE(t.UserGridType(T::kGrid, 1, 1, "5"));
        // 31 February is no date: the cell is refused with a message titled AlicuotasSellos, with
        // no icon, and the cursor stays in column 3.
        EXPECT_FALSE(t.UserGridType(T::kGrid, 1, 3, "31/02/2026"));
        const auto* bad = host.Find("Fecha inválida");
        ASSERT_NE(bad, nullptr);
        EXPECT_EQ(bad->title, "AlicuotasSellos");
        EXPECT_EQ(bad->icon, MsgIcon::None);
        EXPECT_EQ(t.Lines().CurrentColumn(), 3);
        EXPECT_TRUE(t.UserGridType(T::kGrid, 1, 3, ""));
        // Btn_enter writes the new line; the emptied date is stored as an empty date, and the
        // interest, never typed, is stored as 0.
        s.UserClick("Btn_enter");
        EXPECT_EQ(Line(12, 2, "AlicuotasSellosLineaPorcentaje").toMoney(), Money::fromInt(5));
        EXPECT_TRUE(Line(12, 2, "AlicuotasSellosLineaFecha").toDate().isEmpty());
        EXPECT_EQ(Line(12, 2, "AlicuotasSellosLineaInteres").toInt(), 0);

        // The first line edited: its number stays locked, the change is
        // written when the line is left forward.
        t.UserGridClick(T::kGrid, 0, 1);
        // Clicking a written line puts the grid in update mode and enables Btn_delete; column 0,
        // the line number, refuses input.
        EXPECT_EQ(t.LineMode(), Mode::Update);
        EXPECT_TRUE(s.Enabled("Btn_delete"));
        EXPECT_FALSE(t.UserGridType(T::kGrid, 0, 0, "9"));
        EXPECT_TRUE(t.UserGridType(T::kGrid, 0, 1, "12.5"));
        EXPECT_TRUE(t.UserGridType(T::kGrid, 0, 4, "No"));
        t.UserGridSelect(T::kGrid, 1, 1);
        EXPECT_EQ(Line(12, 1, "AlicuotasSellosLineaPorcentaje").toMoney(), Money::parse("12.5").value());
        EXPECT_EQ(Line(12, 1, "AlicuotasSellosLineaInteres").toInt(), 0);

        // A change left upward is dropped.
        t.UserGridClick(T::kGrid, 1, 1);
        EXPECT_TRUE(t.UserGridType(T::kGrid, 1, 1, "7"));
        t.UserGridClick(T::kGrid, 0, 1);
        EXPECT_EQ(Line(12, 2, "AlicuotasSellosLineaPorcentaje").toMoney(), Money::fromInt(5));

        // Back to a header field: the window closes, the lines stay.
        s.UserFocus(T::kDetail);
        // Moving back to the header unloads the screen; both written lines stay, and the duplicate
        // message was shown only once.
        EXPECT_FALSE(s.Loaded());
    });
    Open(12, "INS");
    EXPECT_EQ(Count("ALICUOTASSELLOSLINEAACTOS"), 2);
    EXPECT_EQ(host.CountOf("Ya existe el registro"), 1);
}

// Display mode: every field and cell is locked, the grid holds only act 3's lines, and a click
// changes only the check box on screen, never the database.
TEST_F(ActTypesTest, DisplayLocksEveryFieldAndCellAndWritesNothing) {
    AddAct(3, "hipoteca", 2, "I");
    AddLine(3, 1, "10", 1);
    AddLine(3, 2, "20", 0);
    AddLine(4, 1, "40", 0);
    host.OnScreen("TALICUOTASSELLOS", [&](Screen& s) {
        auto& t = static_cast<T&>(s);
        EXPECT_EQ(s.Text(T::kDetail), "hipoteca");
        EXPECT_TRUE(s.Checked(T::kWithFee));
        // A stored compare code the list does not offer selects nothing.
        EXPECT_TRUE(t.CompareLookup().Value().toText().empty());
        for (const char* c : {T::kKey, T::kDetail, T::kWithFee, T::kCompare}) EXPECT_TRUE(s.Locked(c)) << c;
        EXPECT_EQ(t.Lines().RowCount(), 2);  // only the lines of act type 3
        EXPECT_FALSE(t.Lines().AllowAddNew());
        // Interest 1 is shown as "Si".
        EXPECT_EQ(t.Lines().CellText(4, t.Lines().RowValues(0)[4]), "Si");
        for (int c = 0; c < 6; ++c) EXPECT_TRUE(t.Lines().CellLocked(0, c)) << c;
        s.UserClick(T::kWithFee);
        EXPECT_TRUE(s.Checked(T::kWithFee));
        s.UserFocus(T::kGrid);
        // Entering the grid in display mode stays at level 1, so no cell takes input.
        EXPECT_EQ(t.Level(), 1);
        EXPECT_FALSE(t.UserGridType(T::kGrid, 0, 1, "50"));
        s.UserClick("Btn_enter");
        // In display mode, Btn_enter leaves the screen loaded.
        EXPECT_TRUE(s.Loaded());
    });
    Open(3, "DSP");
    EXPECT_EQ(Line(3, 1, "AlicuotasSellosLineaPorcentaje").toMoney(), Money::fromInt(10));
    EXPECT_EQ(Act(3, "AlicuotasSellosConTasa").toInt(), 2);
    EXPECT_FALSE(host.ShowedDone());
}

// The compare code 'H' is not in the list, and ConTasa 2 is a value the check box cannot show. An
// update that only passes over them still keeps both, and keeps ReqCancel 'R'.
TEST_F(ActTypesTest, AnUpdateKeepsAStoredCompareCodeAndFlagTheScreenCannotShow) {
    AddAct(7, "DONACION", 2, "H");
    host.OnScreen("TALICUOTASSELLOS", [&](Screen& s) {
        s.UserFocus(T::kDetail);
        s.UserType(T::kDetail, "DONACION CON CARGO");
        s.UserFocus(T::kCompare);
        s.UserFocus(T::kGrid);
        EXPECT_EQ(static_cast<T&>(s).Level(), 2);
    });
    Open(7, "UPD");
    EXPECT_EQ(Act(7, "AlicuotasSellosDetalle").toText(), "DONACION CON CARGO");
    EXPECT_EQ(Act(7, "AlicuotasSellosCompara").toText(), "H");
    EXPECT_EQ(Act(7, "AlicuotasSellosConTasa").toInt(), 2);
    EXPECT_EQ(Act(7, "AlicuotasSellosReqCancel").toText(), "R");
}

TEST_F(ActTypesTest, AFailedHeaderWriteStaysAtTheHeaderAndAFailedLineWriteLeavesTheRowUnwritten) {
    AddAct(5, "PERMUTA", 0, "V");
    AddLine(5, 1, "10", 0);
    // Every UPDATE of ALICUOTASSELLOS now aborts, so the header write fails the way a full disk
    // would make it fail.
    db().Execute("CREATE TRIGGER rechazo BEFORE UPDATE ON ALICUOTASSELLOS "
                 "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    host.OnScreen("TALICUOTASSELLOS", [&](Screen& s) {
        auto& t = static_cast<T&>(s);
        s.UserFocus(T::kDetail);
        s.UserType(T::kDetail, "PERMUTA DE INMUEBLES");
        s.UserFocus(T::kGrid);
        // The header was not stored: no lines under it.
        EXPECT_EQ(t.Level(), 1);
        EXPECT_FALSE(host.messages.empty());
        EXPECT_FALSE(host.ShowedDone());
        EXPECT_FALSE(t.UserGridType(T::kGrid, 0, 1, "50"));
        EXPECT_TRUE(s.Loaded());

        // With the header trigger dropped and line inserts and updates made to abort, entering the
        // grid again writes the header (one Done) and reaches level 2.
        db().Execute("DROP TRIGGER rechazo");
        db().Execute("CREATE TRIGGER rechazo BEFORE INSERT ON ALICUOTASSELLOSLINEAACTOS "
                     "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
        db().Execute("CREATE TRIGGER rechazo2 BEFORE UPDATE ON ALICUOTASSELLOSLINEAACTOS "
                     "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
        s.UserFocus(T::kGrid);
        ASSERT_EQ(t.Level(), 2);
        EXPECT_EQ(DoneCount(), 1);  // the header
        host.messages.clear();

        // A new line whose write fails is not added and shows no "Done".
        t.UserGridClick(T::kGrid, 1, 0);
        EXPECT_TRUE(t.UserGridType(T::kGrid, 1, 0, "2"));
        EXPECT_TRUE(t.UserGridType(T::kGrid, 1, 1, "3"));
        s.UserClick("Btn_enter");
        EXPECT_FALSE(host.messages.empty());
        EXPECT_EQ(t.Lines().RowCount(), 1);
        EXPECT_EQ(t.Lines().CurrentRow(), 1);
        EXPECT_EQ(DoneCount(), 1);

        // Left upward, the refused line is dropped; a changed line whose
        // write fails stays unwritten and current.
        t.UserGridClick(T::kGrid, 0, 1);
        host.messages.clear();
        EXPECT_TRUE(t.UserGridType(T::kGrid, 0, 1, "30"));
        // Leaving row 0 forward tries the update, which fails: the cursor stays on row 0 and the
        // stored rate is still 10.
        t.UserGridSelect(T::kGrid, 1, 1);
        EXPECT_FALSE(host.messages.empty());
        EXPECT_EQ(t.Lines().CurrentRow(), 0);
        EXPECT_EQ(Line(5, 1, "AlicuotasSellosLineaPorcentaje").toMoney(), Money::fromInt(10));
        EXPECT_EQ(DoneCount(), 1);
        // After cancelling, the header change written earlier stays, and only the one seeded line
        // remains.
        s.UserClick("Btn_cancel");
    });
    Open(5, "UPD");
    EXPECT_EQ(Count("ALICUOTASSELLOSLINEAACTOS"), 1);
    EXPECT_EQ(Act(5, "AlicuotasSellosDetalle").toText(), "PERMUTA DE INMUEBLES");
}

// Another connection changes the header between the screen's read and its write. The write sees
// that the row differs from what was read, stops with an information message and leaves the other
// connection's value.
TEST_F(ActTypesTest, AHeaderChangedByAnotherProgramIsNotOverwrittenUnseen) {
    AddAct(6, "MUTUO", 1, "V");
    auto other = Other();
    host.OnScreen("TALICUOTASSELLOS", [&](Screen& s) {
        auto& t = static_cast<T&>(s);
        EXPECT_EQ(s.Text(T::kDetail), "MUTUO");
        s.UserType(T::kDetail, "MUTUO HIPOTECARIO");
        // This UPDATE has no WHERE, so it changes every act type, 6 included.
        other->Execute("UPDATE ALICUOTASSELLOS SET AlicuotasSellosDetalle = 'AJENO'");
        s.UserFocus(T::kGrid);
        const auto* changed = host.Find("ALICUOTASSELLOS fue modificada.");
        ASSERT_NE(changed, nullptr);
        EXPECT_EQ(changed->icon, MsgIcon::Information);
        EXPECT_EQ(t.Level(), 1);
        EXPECT_EQ(Act(6, "AlicuotasSellosDetalle").toText(), "AJENO");
        // Confirm at the header after the message: the key is read again,
        // which renews the comparison copies, and what the user typed is
        // written; the focus goes into the grid.
        s.UserFocus(T::kKey);
        s.UserClick("Btn_enter");
        EXPECT_EQ(t.Level(), 2);
        EXPECT_EQ(s.FocusedControl(), T::kGrid);
        EXPECT_TRUE(host.ShowedDone());
    });
    Open(6, "UPD");
    EXPECT_EQ(Act(6, "AlicuotasSellosDetalle").toText(), "MUTUO HIPOTECARIO");
}

// Deletes are refused while something refers to the row: an act type while it has lines, and a
// line while a stored declaration's act uses it.
TEST_F(ActTypesTest, DeletesAreRefusedWhileLinesOrActsUseThem) {
    AddAct(8, "LOCACION", 0, "N");
    AddLine(8, 1, "10", 0);
    AddLine(8, 2, "20", 0);
    const std::string kLinesMsg = "Eliminación no válida, hay información en \"Linea Actos\"";
    // The act type has lines: refused without the question, the window closes.
    Open(8, "DLT");
    EXPECT_EQ(host.CountOf(kLinesMsg), 1);
    EXPECT_EQ(host.CountOf("Realmente desea eliminar estos datos?"), 0);
    EXPECT_EQ(Count("ALICUOTASSELLOS"), 1);
    EXPECT_TRUE(host.closedByHost.empty());

    // Line 1 is used by an act of a stored declaration; line 2 is not.
    db().Execute("INSERT INTO DECJURESCRIBANOSSELLOSLINEAACT (DecJurEscribanosSellosid, ActosId, "
                 "AlicuotasSellosId, AlicuotasSellosLineaId) VALUES (1, 1, 8, 1)");
    host.messages.clear();
    host.OnScreen("TALICUOTASSELLOS", [&](Screen& s) {
        auto& t = static_cast<T&>(s);
        s.UserFocus(T::kGrid);
        ASSERT_EQ(t.Level(), 2);
        t.UserGridClick(T::kGrid, 0, 1);
        s.UserClick("Btn_delete");
        EXPECT_EQ(host.CountOf(kLinesMsg), 1);
        EXPECT_EQ(t.Lines().RowCount(), 2);
        t.UserGridClick(T::kGrid, 1, 1);
        host.answers.push_back(MsgAnswer::No);
        s.UserClick("Btn_delete");
        EXPECT_EQ(t.Lines().RowCount(), 2);
        host.answers.push_back(MsgAnswer::Yes);
        s.UserClick("Btn_delete");
        EXPECT_EQ(t.Lines().RowCount(), 1);
    });
    Open(8, "UPD");
    EXPECT_FALSE(Line(8, 1, "AlicuotasSellosLineaId").isNull());
    EXPECT_TRUE(Line(8, 2, "AlicuotasSellosLineaId").isNull());
}

// Each caption ends clear of the box beside it.
TEST(ActTypeView, CaptionsEndBeforeTheirBoxes) {
    const ViewDef& v = ScreenInstance<T>().View();
    const std::pair<const char*, const char*> pairs[] = {
        {"lblVNA32", T::kKey}, {"lblVNA27", T::kDetail}, {"lblVNA313", T::kCompare},
        {"lbl24", T::kGrid}};
    for (const auto& [label, box] : pairs) {
        SCOPED_TRACE(label);
        const ControlDef* l = v.Find(label);
        const ControlDef* b = v.Find(box);
        ASSERT_TRUE(l && b);
        // Each label's right edge (left + width) must lie strictly left of its box's left edge.
        EXPECT_LT(l->left + l->width, b->left);
    }
    EXPECT_EQ(v.Find("lblVNA313")->caption, "Compara Valores");
    // The width is in the view's own units.
    EXPECT_GE(v.Find("lblVNA313")->width, 1665);
}

}  // namespace
}  // namespace kodavi
