// The fee types screen and its lines, and the points where it differs from
// the act types screen, through the scripted host.
#include <gtest/gtest.h>

#include <functional>

#include "runtime/system/msgbox.h"
#include "taxtables/act_type_entry.h"
#include "taxtables/fee_type_entry.h"
#include "taxtables_fixture.h"

namespace kodavi {
namespace {

using testing::TaxTablesTest;
using F = FeeTypeEntry;

// Fixture with readers for one header field of a fee type and one field of one of its lines.
class FeeTypesTest : public TaxTablesTest {
protected:
    Value Fee(int code, const std::string& field) { return Field("TASASSELLOS", "TasasSellosId", code, field); }
    // Reads the field from line `line` of fee type `code`. When there is no such line, it returns
    // an empty Value.
    Value Line(int code, int line, const std::string& field) {
        auto q = db().Select("SELECT " + field + " FROM TASASSELLOSLINEA WHERE TasasSellosId = ? "
                             "AND TasasSellosLineaId = ?", {Value(code), Value(line)});
        return q->Eof() ? Value() : q->Get(0);
    }
};

// Creates fee type 40 in insert mode. Moving into the grid stores the header. Two lines are then
// added, with one refused duplicate in between.
TEST_F(FeeTypesTest, ANewFeeTypeWithTwoLinesAndItsFreeCompareCode) {
    host.OnScreen("TTASASSELLOS", [&](Screen& s) {
        auto& t = static_cast<F&>(s);
        // The first line column is titled "Tasa".
        EXPECT_EQ(t.Lines().Columns()[0].caption, "Tasa");
        s.UserFocus(F::kDetail);
        s.UserType(F::kDetail, "tasa retributiva");
        s.UserFocus(F::kCompare);
        s.UserType(F::kCompare, "xy");  // one character, kept as typed
        // Unlike the detail, the compare box is not put in capitals.
        EXPECT_EQ(s.Text(F::kCompare), "x");
        s.UserFocus(F::kGrid);
        // Focus in the grid means level 2. By then the header row is already stored, with the
        // detail in capitals.
        ASSERT_EQ(t.Level(), 2);
        EXPECT_EQ(Fee(40, "TasasSellosDetalle").toText(), "TASA RETRIBUTIVA");
        EXPECT_EQ(Fee(40, "TasasSellosCompara").toText(), "x");

        // Columns 0 to 4 are the line number, rate, fixed amount, date and interest. "Si" in the
        // interest column is stored as 1.
        EXPECT_TRUE(t.UserGridType(F::kGrid, 0, 0, "1"));
        EXPECT_TRUE(t.UserGridType(F::kGrid, 0, 1, "2.5"));
        EXPECT_TRUE(t.UserGridType(F::kGrid, 0, 2, "300"));
        EXPECT_TRUE(t.UserGridType(F::kGrid, 0, 3, "01/01/2026"));
        EXPECT_TRUE(t.UserGridType(F::kGrid, 0, 4, "Si"));
        s.UserClick("Btn_enter");
        EXPECT_FALSE(t.UserGridType(F::kGrid, 1, 0, "1"));
        EXPECT_EQ(host.CountOf("Ya existe el registro"), 1);
        // The same number under another fee type is no obstacle; an empty
        // number is line 0.
        EXPECT_TRUE(t.UserGridType(F::kGrid, 1, 1, "1"));
        s.UserClick("Btn_enter");
        s.UserFocus(F::kDetail);
        // By this point the test expects the window to be no longer loaded.
        EXPECT_FALSE(s.Loaded());
    });
    db().Execute("INSERT INTO TASASSELLOSLINEA (TasasSellosId, TasasSellosLineaId) VALUES (41, 0)");
    int16_t key = 40;
    ScreenMode mode = Mode::Insert;
    ScreenInstance<F>().VNObjDsp(key, mode);
    // Three lines: 40/1, 40/0 and 41/0.
    EXPECT_EQ(Count("TASASSELLOSLINEA"), 3);
    EXPECT_EQ(Line(40, 1, "TasasSellosLineaFijo").toMoney(), Money::fromInt(300));
    EXPECT_EQ(Line(40, 1, "TasasSellosLineaInteres").toInt(), 1);
    EXPECT_EQ(Line(40, 1, "TasasSellosCheck").toDouble(), 0.0);
    EXPECT_EQ(Line(40, 0, "TasasSellosLineaPorc").toMoney(), Money::fromInt(1));
}

// Each screen keeps its own texts: the box title of an unreadable date,
// the interest range message, the name of the lines in a refused delete.
TEST_F(FeeTypesTest, TheTwinsKeepTheirOwnTexts) {
    // Act type 2 and fee type 2 each get one line stored with interest 2, which is outside 0 and
    // 1.
    db().Execute("INSERT INTO ALICUOTASSELLOS (AlicuotasSellosId, AlicuotasSellosDetalle) VALUES (2, 'A')");
    db().Execute("INSERT INTO ALICUOTASSELLOSLINEAACTOS (AlicuotasSellosId, AlicuotasSellosLineaId, "
                 "AlicuotasSellosLineaInteres) VALUES (2, 1, 2)");
    db().Execute("INSERT INTO TASASSELLOS (TasasSellosId, TasasSellosDetalle) VALUES (2, 'T')");
    db().Execute("INSERT INTO TASASSELLOSLINEA (TasasSellosId, TasasSellosLineaId, TasasSellosLineaInteres) "
                 "VALUES (2, 1, 2)");
    // Describes one screen of the pair: its window name, grid control, the texts it should show,
    // and how to open it with a key and mode.
    struct Twin {
        const char* screen;
        const char* grid;
        const char* title;
        const char* interest;
        const char* linesLabel;
        std::function<void(int16_t&, ScreenMode&)> open;
    };
    const Twin twins[] = {
        {"TALICUOTASSELLOS", ActTypeEntry::kGrid, "AlicuotasSellos", "Campo Calcula Interes fuera de rango",
         "Eliminación no válida, hay información en \"Linea Actos\"",
         [](int16_t& k, ScreenMode& m) { ScreenInstance<ActTypeEntry>().VNObjDsp(k, m); }},
        {"TTASASSELLOS", FeeTypeEntry::kGrid, "TasasSellos", "Campo Deduce Interes fuera de rango",
         "Eliminación no válida, hay información en \"Linea\"",
         [](int16_t& k, ScreenMode& m) { ScreenInstance<FeeTypeEntry>().VNObjDsp(k, m); }},
    };
    for (const Twin& w : twins) {
        SCOPED_TRACE(w.screen);
        host.messages.clear();
        host.OnScreen(w.screen, [&](Screen& s) {
            // Both screens are driven through their common DatedLinesScreen base.
            auto& t = static_cast<taxtables::DatedLinesScreen&>(s);
            s.UserFocus(w.grid);
            ASSERT_EQ(t.Level(), 2);
            // Column 3 is the date. An impossible date is refused, and its message carries this
            // screen's own title.
            EXPECT_FALSE(t.UserGridType(w.grid, 0, 3, "99/99/99"));
            ASSERT_EQ(host.messages.size(), 1u);
            EXPECT_EQ(host.messages[0].title, w.title);
            // A stored interest flag other than 0 or 1 cannot be written back.
            EXPECT_TRUE(t.UserGridType(w.grid, 0, 1, "4"));
            s.UserClick("Btn_enter");
            ASSERT_EQ(host.messages.size(), 2u);
            EXPECT_EQ(host.messages[1].text, w.interest);
            EXPECT_EQ(host.messages[1].icon, MsgIcon::Exclamation);
            // The refusal leaves the grid on column 4, the interest column.
            EXPECT_EQ(t.Lines().CurrentColumn(), 4);
            // Cancel leaves without writing, so the stored line is still there for the delete
            // below.
            s.UserClick("Btn_cancel");
        });
        int16_t key = 2;
        ScreenMode mode = Mode::Update;
        w.open(key, mode);
        // Delete is refused because the type still has its line. The message names the lines the
        // way each screen labels them.
        host.messages.clear();
        mode = Mode::Delete;
        w.open(key, mode);
        EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{w.linesLabel});
    }
}

// Display locks the header boxes and all six line columns, and offers no new-row line. Typing is
// refused and confirming neither closes nor reports done. The mode comes back unchanged.
TEST_F(FeeTypesTest, DisplayLocksEveryFieldAndCell) {
    db().Execute("INSERT INTO TASASSELLOS (TasasSellosId, TasasSellosDetalle, TasasSellosCompara) "
                 "VALUES (3, 'TASA', 'N')");
    db().Execute("INSERT INTO TASASSELLOSLINEA (TasasSellosId, TasasSellosLineaId, TasasSellosCheck) "
                 "VALUES (3, 1, 123456789012)");
    host.OnScreen("TTASASSELLOS", [&](Screen& s) {
        auto& t = static_cast<F&>(s);
        for (const char* c : {F::kKey, F::kDetail, F::kCompare}) EXPECT_TRUE(s.Locked(c)) << c;
        ASSERT_EQ(t.Lines().RowCount(), 1);
        // Column 5 shows the twelve-digit check value digit for digit.
        EXPECT_EQ(t.Lines().CellText(5, t.Lines().RowValues(0)[5]), "123456789012");
        for (int c = 0; c < 6; ++c) EXPECT_TRUE(t.Lines().CellLocked(0, c)) << c;
        EXPECT_FALSE(t.Lines().AllowAddNew());
        s.UserFocus(F::kGrid);
        EXPECT_FALSE(t.UserGridType(F::kGrid, 0, 2, "5"));
        s.UserClick("Btn_enter");
        EXPECT_TRUE(s.Loaded());
    });
    int16_t key = 3;
    ScreenMode mode = Mode::Display;
    ScreenInstance<F>().VNObjDsp(key, mode);
    EXPECT_FALSE(host.ShowedDone());
    EXPECT_EQ(mode, Mode::Display);
}

// A fee type without lines goes straight to the confirmation question. No keeps it, Yes removes
// it, and the question is asked both times.
TEST_F(FeeTypesTest, DeletingAFeeTypeWithoutLinesAsksFirst) {
    db().Execute("INSERT INTO TASASSELLOS (TasasSellosId, TasasSellosDetalle) VALUES (9, 'T')");
    int16_t key = 9;
    ScreenMode mode = Mode::Delete;
    host.answers.push_back(MsgAnswer::No);
    ScreenInstance<F>().VNObjDsp(key, mode);
    EXPECT_EQ(Count("TASASSELLOS"), 1);
    host.answers.push_back(MsgAnswer::Yes);
    // Same key and the same Delete mode, opened a second time.
    ScreenInstance<F>().VNObjDsp(key, mode);
    EXPECT_EQ(Count("TASASSELLOS"), 0);
    EXPECT_EQ(host.CountOf("Realmente desea eliminar estos datos?"), 2);
}

}  // namespace
}  // namespace kodavi

namespace kodavi {
namespace {

// The right click on a date cell of either rate-line grid: the calendar
// opens on the cell's date and the day chosen is written with the line; in
// display, on another column or with another button nothing opens.
TEST_F(FeeTypesTest, ARightClickOnALineDateCellPicksTheDateOnBothGrids) {
    // Fee type 3 and act type 3 each get one line with the same stored date.
    db().Execute("INSERT INTO TASASSELLOS (TasasSellosId, TasasSellosDetalle, TasasSellosCompara) "
                 "VALUES (3, 'TASA', 'N')");
    db().Execute("INSERT INTO TASASSELLOSLINEA (TasasSellosId, TasasSellosLineaId, TasasSellosLineaFecha) "
                 "VALUES (3, 1, ?)", {Value(*Date::fromYMD(2025, 7, 1))});
    db().Execute("INSERT INTO ALICUOTASSELLOS (AlicuotasSellosId, AlicuotasSellosDetalle, "
                 "AlicuotasSellosCompara) VALUES (3, 'ACTO', 'V')");
    db().Execute("INSERT INTO ALICUOTASSELLOSLINEAACTOS (AlicuotasSellosId, AlicuotasSellosLineaId, "
                 "AlicuotasSellosLineaFecha) VALUES (3, 1, ?)", {Value(*Date::fromYMD(2025, 7, 1))});
    // Describes one screen: its window name, grid, opener, and the table and fields holding its
    // line date.
    struct Case {
        const char* code;
        const char* grid;
        std::function<void(ScreenMode&)> open;
        const char* linesTable;
        const char* keyField;
        const char* dateField;
    };
    const std::vector<Case> cases{
        {"TTASASSELLOS", F::kGrid,
         [](ScreenMode& mode) { int16_t key = 3; ScreenInstance<F>().VNObjDsp(key, mode); },
         "TASASSELLOSLINEA", "TasasSellosId", "TasasSellosLineaFecha"},
        {"TALICUOTASSELLOS", ActTypeEntry::kGrid,
         [](ScreenMode& mode) { int16_t key = 3; ScreenInstance<ActTypeEntry>().VNObjDsp(key, mode); },
         "ALICUOTASSELLOSLINEAACTOS", "AlicuotasSellosId", "AlicuotasSellosLineaFecha"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Reads the stored date of the one line under key 3.
        const auto stored = [&] {
            auto q = db().Select(std::string("SELECT ") + c.dateField + " FROM " + c.linesTable +
                                 " WHERE " + c.keyField + " = 3");
            return q->Get(0).toDate();
        };
        host.calendarShown.clear();
        host.OnScreen(c.code, [&](Screen& s) {
            auto& t = static_cast<SubfileScreen&>(s);
            auto& lines = static_cast<taxtables::DatedLinesScreen&>(s).Lines();
            s.UserFocus(c.grid);
            // The arguments are row, column and button. With button 2 (the right button), column 2
            // opens nothing. Button 1 on date column 3 opens nothing either.
            t.UserGridMouseDown(c.grid, 0, 2, 2);  // not the date column
            t.UserGridMouseDown(c.grid, 0, 3, 1);  // not the right button
            EXPECT_TRUE(host.calendarShown.empty());
            // The calendar is dismissed with no answer, and the cell keeps its date.
            host.calendarAnswers.push_back(std::nullopt);  // dismissed: the date stays
            t.UserGridMouseDown(c.grid, 0, 3, 2);
            EXPECT_EQ(lines.CellText(3, lines.RowValues(0)[3]), "01/07/2025");
            host.calendarAnswers.push_back(*Date::fromYMD(2026, 3, 16));
            t.UserGridMouseDown(c.grid, 0, 3, 2);
            // Both openings began on the stored date, because the dismissed one left the cell
            // unchanged.
            EXPECT_EQ(host.calendarShown, (std::vector<Date>(2, *Date::fromYMD(2025, 7, 1))));
            EXPECT_EQ(lines.CellText(3, lines.RowValues(0)[3]), "16/03/2026");
            // The screen is no longer busy once the calendar has returned.
            EXPECT_FALSE(s.IsBusy);
            s.UserClick("Btn_enter");  // the line is written
            EXPECT_EQ(stored(), *Date::fromYMD(2026, 3, 16));
            s.UserClose();
        });
        ScreenMode mode = Mode::Update;
        c.open(mode);

        // Display run: one right press on the date cell.
        host.OnScreen(c.code, [&](Screen& s) {
            s.UserFocus(c.grid);
            static_cast<SubfileScreen&>(s).UserGridMouseDown(c.grid, 0, 3, 2);
            s.UserClose();
        });
        mode = Mode::Display;
        c.open(mode);
        // The count is still two from the update run, so the press in display opened no calendar.
        EXPECT_EQ(host.calendarShown.size(), 2u);
    }
}

}  // namespace
}  // namespace kodavi
