// The act types and fee types lists, through the scripted host.
#include <gtest/gtest.h>

#include <functional>

#include "taxtables/act_type_entry.h"
#include "taxtables/fee_type_entry.h"
#include "taxtables/act_types_list.h"
#include "taxtables/fee_types_list.h"
#include "taxtables/regimes_administrator.h"
#include "taxtables/tax_screens.h"
#include "taxtables_fixture.h"

namespace kodavi {
namespace {

using testing::TaxTablesTest;

// One case per list screen: the list and entry screen names, the grid control, the table with its
// code, detail and compare fields, and a lambda that opens the list. Every test below runs the
// same steps over each case.
struct ListCase {
    const char* list;
    const char* entry;
    const char* grid;
    const char* table;
    const char* codeField;
    const char* detailField;
    const char* compareField;
    std::function<void()> open;
};

// Two cases: act types and fee types. Each `open` calls `VNObjDsp` on the list's screen instance,
// and that runs whatever script the test gave `host.OnScreen` for the list's name.
const ListCase kLists[] = {
    {"WIMPUESTOS", "TALICUOTASSELLOS", ActTypesList::kGrid, "ALICUOTASSELLOS", "AlicuotasSellosId",
     "AlicuotasSellosDetalle", "AlicuotasSellosCompara", [] { ScreenInstance<ActTypesList>().VNObjDsp(); }},
    {"WTASAS", "TTASASSELLOS", FeeTypesList::kGrid, "TASASSELLOS", "TasasSellosId", "TasasSellosDetalle",
     "TasasSellosCompara", [] { ScreenInstance<FeeTypesList>().VNObjDsp(); }},
};

class RateListsTest : public TaxTablesTest {
protected:
    // Writes six rows with the case's field names. Codes 1, 5 and 899 lie below 900; 900, 950 and
    // 951 lie at or above it. The detail "compraventa  " is lower case with trailing spaces, so
    // the display rewrite can be told apart from the stored text. Compare letter "H" has no
    // caption.
    void Fill(const ListCase& c) {
        const std::string sql = std::string("INSERT INTO ") + c.table + " (" + c.codeField + ", " +
                                c.detailField + ", " + c.compareField + ") VALUES (?, ?, ?)";
        const struct {
            int code;
            const char* detail;
            const char* compare;
        } rows[] = {{1, "compraventa  ", "V"}, {5, "HIPOTECA", "N"}, {899, "OTROS", "H"},
                    {900, "MINIMO", "C"},      {950, "PORCENTAJE", "C"}, {951, "MAXIMO", "I"}};
        // The code, detail and compare letter are bound as parameters, in the same order as the
        // field list in `sql`.
        for (const auto& r : rows) db().Execute(sql, {Value(r.code), Value(r.detail), Value(r.compare)});
    }
    // A `static_cast` with no check: `s` must be the list screen for the case, a
    // `taxtables::RateTypesList`.
    static auto& ListOf(Screen& s) { return static_cast<taxtables::RateTypesList&>(s); }
};

// Of codes 1, 5, 899, 900, 950 and 951, only the three below 900 are shown. At most four rows are
// read: the three kept and the 900 that ends the load.
TEST_F(RateListsTest, TheListsStopAtCode900AndShowTheCompareCaptions) {
    for (const ListCase& c : kLists) {
        SCOPED_TRACE(c.list);
        Fill(c);
        host.OnScreen(c.list, [&](Screen& s) {
            auto& l = ListOf(s);
            SubfileGrid& g = l.Grid();
            // An assert, so that the checks of rows 1 and 2 below never index past the grid.
            ASSERT_EQ(g.RowCount(), 3);
            EXPECT_EQ(g.RowValues(2)[0].toInt(), 899);
            // The load stopped at 900 instead of reading the table to its end.
            EXPECT_LE(g.RowsReadLastLoad(), 4);
            // Row 1 holds code 5 with "N". Its compare cell shows "No Compara", while row 2's "H"
            // shows as an empty cell.
            EXPECT_EQ(g.CellText(2, g.RowValues(1)[2]), "No Compara");
            EXPECT_EQ(g.CellText(2, g.RowValues(2)[2]), "");  // "H" is not offered
            // Both lists only display rows: insert, delete and edit are off, and only "Btn_ver" is
            // on.
            for (const char* b : {"Btn_mas", "Btn_menos", "Btn_edit"}) EXPECT_FALSE(s.Enabled(b)) << b;
            EXPECT_TRUE(s.Enabled("Btn_ver"));
        });
        // The script is registered first, so it runs while the list opened here is on screen.
        c.open();
    }
}

// Adds code 7 with "I" and code 8 with "C", for five shown rows. The first click on header 2 sorts
// them by stored letter: C (8), H (899), I (7), N (5), V (1). The second click reverses that
// order.
TEST_F(RateListsTest, TheCompareColumnSortsByTheStoredLetter) {
    for (const ListCase& c : kLists) {
        SCOPED_TRACE(c.list);
        Fill(c);
        const std::string sql = std::string("INSERT INTO ") + c.table + " (" + c.codeField + ", " +
                                c.detailField + ", " + c.compareField + ") VALUES (?, ?, ?)";
        db().Execute(sql, {Value(7), Value("INFORMATIVO"), Value("I")});
        db().Execute(sql, {Value(8), Value("COMPARA"), Value("C")});
        host.OnScreen(c.list, [&](Screen& s) {
            auto& l = ListOf(s);
            SubfileGrid& g = l.Grid();
            auto codes = [&] {
                std::vector<int> out;
                for (int i = 0; i < g.RowCount(); ++i) out.push_back(static_cast<int>(g.RowValues(i)[0].toInt()));
                return out;
            };
            // "H" has no caption: its cell is empty, but it sorts as the letter it is.
            s.UserFocus(c.grid);
            l.UserHeaderClick(c.grid, 2);
            EXPECT_EQ(codes(), (std::vector<int>{8, 899, 7, 5, 1}));  // C, H, I, N, V
            EXPECT_EQ(g.CellText(2, g.RowValues(1)[2]), "");
            l.UserHeaderClick(c.grid, 2);
            EXPECT_EQ(codes(), (std::vector<int>{1, 5, 7, 899, 8}));
            // The row variables take the lookup's code: none for "H".
            l.UserGridClick(c.grid, 3, 1);
            EXPECT_EQ(l.RowVariables()[0].toInt(), 899);
            EXPECT_EQ(l.RowVariables()[2].toText(), "");
        });
        c.open();
    }
}

// The first entry script records the key and mode of the opening made by the "Detalle" click. The
// second records only the key, for the opening made by "Btn_ver".
TEST_F(RateListsTest, ADetailClickRewritesItsRowAndBtnVerReloadsFromTheFirstRow) {
    for (const ListCase& c : kLists) {
        SCOPED_TRACE(c.list);
        Fill(c);
        // -1 stands for "the entry has not opened yet".
        int16_t shownKey = -1;
        std::string shownMode;
        host.OnScreen(c.entry, [&](Screen& s) {
            auto& e = static_cast<RecordEntryScreen&>(s);
            shownKey = static_cast<int16_t>(e.Var(1).toInt());
            shownMode = s.Vn_mode.Text();
        });
        host.OnScreen(c.entry, [&](Screen& s) {
            shownKey = static_cast<int16_t>(static_cast<RecordEntryScreen&>(s).Var(1).toInt());
        });
        host.OnScreen(c.list, [&](Screen& s) {
            auto& l = ListOf(s);
            SubfileGrid& g = l.Grid();
            s.UserFocus(c.grid);
            // Clicks in other columns open nothing.
            l.UserGridClick(c.grid, 0, 0);
            l.UserGridClick(c.grid, 0, 2);
            EXPECT_EQ(shownKey, -1);
            // A "Detalle" click shows the row and rewrites it in capitals.
            l.UserGridClick(c.grid, 0, 1);
            EXPECT_EQ(shownKey, 1);
            EXPECT_EQ(shownMode, "DSP");
            EXPECT_EQ(g.RowValues(0)[1].toText(), "COMPRAVENTA");
            EXPECT_EQ(g.CellText(2, g.RowValues(0)[2]), g.Columns()[2].listTexts.at(1));
            EXPECT_EQ(g.CurrentRow(), 0);
            // F5 shows it as stored again.
            s.UserKey(keys::F5);
            EXPECT_EQ(g.RowValues(0)[1].toText(), "compraventa  ");
            // Btn_ver shows the current row, then the list starts again at
            // its first row.
            l.UserGridSelect(c.grid, 2, 0);
            s.UserClick("Btn_ver");
            EXPECT_EQ(shownKey, 899);
            EXPECT_EQ(g.CurrentRow(), 0);
        });
        c.open();
        // The view never changes the table.
        EXPECT_EQ(Field(c.table, c.codeField, 1, c.detailField).toText(), "compraventa  ");
    }
}

// The table is left empty, so "Btn_ver" has no row to show and leads to exactly one message. The
// messages are cleared for each case, so the second case does not see the first case's message.
TEST_F(RateListsTest, AnEmptyTableShowsNothingAndAViewSaysNoRowWasFound) {
    for (const ListCase& c : kLists) {
        SCOPED_TRACE(c.list);
        host.messages.clear();
        host.OnScreen(c.list, [&](Screen& s) {
            EXPECT_EQ(ListOf(s).Grid().RowCount(), 0);
            s.UserClick("Btn_ver");
        });
        c.open();
        EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{"No se encontró el registro"});
    }
}

// The "Ver" buttons are wide enough for their word and stay on their form.
TEST(RateListViews, TheViewButtonsAreWideEnoughForTheirWord) {
    // Checks the views of three screens. In each one, the last control captioned "Ver" must be at
    // least `kViewButtonWidth` wide, and its right edge (`left + width`) must stay within the
    // form's width.
    for (const ViewDef* v : {&ScreenInstance<FeeTypesList>().View(), &ScreenInstance<ActTypesList>().View(),
                             &ScreenInstance<RegimesAdministrator>().View()}) {
        SCOPED_TRACE(v->caption);
        const ControlDef* view = nullptr;
        for (const auto& c : v->controls)
            if (c.caption == "Ver") view = &c;
        ASSERT_NE(view, nullptr);
        EXPECT_GE(view->width, taxtables::kViewButtonWidth);
        EXPECT_LE(view->left + view->width, v->width);
    }
}

}  // namespace
}  // namespace kodavi
