// Work-with lists and selection prompts over the sample table: loading,
// sorting, the buttons that open the record-entry screen and the position
// kept afterwards, filters, and what a prompt returns.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "grid_fixtures.h"
#include "runtime/screens/grid_screen.h"
#include "runtime/values/like_pattern.h"
#include "runtime/database/tempdb.h"
#include "runtime/screens/form_helpers.h"
#include "runtime/screens/yes_no_dialog.h"

namespace kodavi {
namespace {

using testing::RubroColumns;
using testing::SampleDatabase;
using testing::StatusHost;
using testing::TRUBRO;

class WRUBROS : public WorkListScreen {
public:
    WRUBROS() : WorkListScreen("WRUBROS", "grdVN", RubroColumns()) {}
    const ViewDef& View() const override { return testing::RubroListView(); }
    int16_t VNObjDsp() { return Envelope(); }
    // What the buttons opened: mode and key.
    std::vector<std::pair<std::string, int64_t>> calls;

protected:
    Database& Data() override { return *testing::SampleDb(); }
    BaseTable Base() const override { return {"RUBRO", "IRUBRO", {"RubCod", "RubDesc", "RubMonto"}}; }
    void OpenEntry(Value& key, ScreenMode& mode) override {
        calls.emplace_back(mode.Text(), key.toInt());
        OpenEntryScreen<TRUBRO>(key, mode);
    }
};

class WSELRUBRO : public PromptScreen {
public:
    WSELRUBRO()
        : PromptScreen("WSELRUBRO", "grdVN", RubroColumns(),
                       {{.control = "edtCodigo", .isKey = true, .column = 0},
                        {.control = "edtDesc", .column = 1}}) {}
    const ViewDef& View() const override {
        static const ViewDef v = [] {
            ViewDef d;
            d.caption = "Seleccionar rubro";
            d.width = 6000;
            d.height = 5000;
            d.controls = {
                {.name = "edtCodigo", .kind = ControlKind::TextBox, .tabIndex = 0, .maxLength = 4},
                {.name = "edtDesc", .kind = ControlKind::TextBox, .tabIndex = 1, .maxLength = 20},
                {.name = "grdVN", .kind = ControlKind::Grid, .tabIndex = 2},
                {.name = "Btn_enter", .kind = ControlKind::Button, .tabIndex = 3, .isDefault = true},
                {.name = "Btn_cancel", .kind = ControlKind::Button, .tabIndex = 4, .isCancel = true},
                {.name = "Btnbuscar", .kind = ControlKind::Button, .tabIndex = 5},
            };
            return d;
        }();
        return v;
    }
    int16_t VNObjDsp(int16_t& code, std::string& desc) {
        return Envelope({}, [&] {
            code = code_;
            desc = desc_;
        });
    }

protected:
    Database& Data() override { return *testing::SampleDb(); }
    BaseTable Base() const override { return {"RUBRO", "IRUBRO", {"RubCod", "RubDesc", "RubMonto"}}; }
    void vn_Init_all() override {
        code_ = 0;
        desc_.clear();
    }
    void TakeRow(const std::vector<Value>& row) override {
        code_ = static_cast<int16_t>(row[0].toInt());
        desc_ = row[1].toText();
    }

private:
    int16_t code_ = 0;
    std::string desc_;
};

// The same headings with the other filter kinds: a raw Like pattern on the
// description, a "contains" made exact by its pattern, and a lower bound on
// the amount; the rows come from a query.
class WSELRUBROLIKE : public PromptScreen {
public:
    WSELRUBROLIKE()
        : PromptScreen("WSELRUBROLIKE", "grdVN", RubroColumns(),
                       {{.control = "edtLike", .column = 1, .match = FilterMatch::Like},
                        {.control = "edtHolds", .column = 1, .match = FilterMatch::Like,
                         .pattern = [](const std::string& t) { return field_text::LikeToPattern(t); }},
                        {.control = "edtMonto", .column = 2, .match = FilterMatch::AtLeast}}) {}
    const ViewDef& View() const override {
        static const ViewDef v = [] {
            ViewDef d;
            d.width = 6000;
            d.height = 5000;
            d.controls = {
                {.name = "edtLike", .kind = ControlKind::TextBox, .tabIndex = 0, .maxLength = 20},
                {.name = "edtHolds", .kind = ControlKind::TextBox, .tabIndex = 1, .maxLength = 20},
                {.name = "edtMonto", .kind = ControlKind::TextBox, .tabIndex = 2, .maxLength = 10},
                {.name = "grdVN", .kind = ControlKind::Grid, .tabIndex = 3},
                {.name = "Btn_enter", .kind = ControlKind::Button, .tabIndex = 4, .isDefault = true},
                {.name = "Btn_cancel", .kind = ControlKind::Button, .tabIndex = 5, .isCancel = true},
            };
            return d;
        }();
        return v;
    }
    int16_t VNObjDsp() { return Envelope(); }

protected:
    Database& Data() override { return *testing::SampleDb(); }
    BaseQuery BaseSelect() const override {
        return {"SELECT RubMonto, RubDesc, RubCod FROM RUBRO ORDER BY RubCod",
                {"RubCod", "RubDesc", "RubMonto"}};
    }
    void TakeRow(const std::vector<Value>&) override {}
};

std::vector<int64_t> Codes(const SubfileGrid& grid) {
    std::vector<int64_t> out;
    for (const auto& row : grid.ReadRows(0, grid.RowCount())) out.push_back(row[0].toInt());
    return out;
}

class GridScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::SampleDb() = &sample.db();
        List().calls.clear();
    }
    void TearDown() override { testing::SampleDb() = nullptr; }
    WRUBROS& List() { return ScreenInstance<WRUBROS>(); }
    WSELRUBRO& Prompt() { return ScreenInstance<WSELRUBRO>(); }

    SampleDatabase sample;
    StatusHost host;
};

TEST_F(GridScreenTest, AListOpensOnAboutAPageAndDropsItsWorkTableWhenClosed) {
    sample.AddRubros(250);
    std::string table;
    host.OnScreen("WRUBROS", [&](Screen& s) {
        auto& list = static_cast<WRUBROS&>(s);
        table = list.Grid().TableName();
        EXPECT_TRUE(temp_database::TempDatabase(1)->HasTable(table));
        EXPECT_LE(list.Grid().RowCount(), 101);
        EXPECT_FALSE(list.Grid().AllLoaded());
        EXPECT_EQ(list.OwnMenuEntries(), (std::vector<std::string>{"Agregar", "Borrar", "Editar"}));
        // The grid's focus makes the first row current.
        s.UserFocus("grdVN");
        EXPECT_EQ(list.Grid().CurrentRow(), 0);
        EXPECT_EQ(s.Text("lblActualizar"), "(F5) Para actualizar lista");
        EXPECT_EQ(s.Text("lblOrdenar"), "(Click en cualquier columna) Para ordenar lista");
    });
    List().VNObjDsp();
    ASSERT_FALSE(table.empty());
    EXPECT_FALSE(temp_database::TempDatabase(1)->HasTable(table));
}

TEST_F(GridScreenTest, DeletingThroughTheListReloadsItWithTheNeighbourAtTheSameHeight) {
    sample.AddRubros(250);
    host.OnScreen("WRUBROS", [&](Screen& s) {
        auto& list = static_cast<WRUBROS&>(s);
        list.Grid().EnsureRows(90, 20);  // the user scrolled
        list.UserGridScroll("grdVN", 140);
        list.UserGridSelect("grdVN", 150);
        host.OnScreen("TRUBRO", [&](Screen&) {
            // While the record-entry screen is open the list cannot be closed.
            EXPECT_TRUE(list.IsBusy);
            list.UserClose();
            EXPECT_TRUE(list.Loaded());
        });
        host.answers.push_back(MsgAnswer::Yes);
        s.UserClick("Btn_menos");  // the deletion is confirmed (Yes)
        EXPECT_FALSE(list.IsBusy);
        EXPECT_EQ(list.Grid().CurrentRow(), 150);
        EXPECT_EQ(list.Grid().TopRow(), 140);
        EXPECT_EQ(list.CurrentRowValues()[0].toInt(), 152);
    });
    List().VNObjDsp();
    EXPECT_EQ(List().calls, (std::vector<std::pair<std::string, int64_t>>{{"DLT", 151}}));
    EXPECT_EQ(sample.RubroDesc(151), "<ninguno>");
    EXPECT_TRUE(host.ShowedDone());
}

TEST_F(GridScreenTest, ButtonsMenuEntriesAndTheFirstColumnOpenTheEntryInTheirModes) {
    host.OnScreen("WRUBROS", [&](Screen& s) {
        auto& list = static_cast<WRUBROS&>(s);
        // An empty list has no current row: nothing to delete, change or show.
        EXPECT_EQ(list.Grid().CurrentRow(), -1);
        s.UserClick("Btn_menos");
        s.UserClick("Btn_edit");
        s.UserMenu("Borrar");
        list.UserGridClick("grdVN", 0, 0);
        EXPECT_TRUE(list.calls.empty());

        s.UserClick("Btn_mas");
        sample.AddRubros(5);
        s.UserKey(keys::F5);
        list.UserGridSelect("grdVN", 2);
        s.UserClick("Btn_edit");
        s.UserMenu("Editar");
        list.UserGridClick("grdVN", 3, 0);  // first column: display
        list.UserGridClick("grdVN", 1, 1);  // another column: nothing
        s.UserMenu("Agregar");
    });
    List().VNObjDsp();
    EXPECT_EQ(List().calls, (std::vector<std::pair<std::string, int64_t>>{
                                {"INS", 0}, {"UPD", 3}, {"UPD", 3}, {"DSP", 4}, {"INS", 0}}));
}

TEST_F(GridScreenTest, HeaderClicksSortAndF5ReloadsWhatChanged) {
    sample.AddRubros(30);
    host.OnScreen("WRUBROS", [&](Screen& s) {
        auto& list = static_cast<WRUBROS&>(s);
        list.UserHeaderClick("grdVN", 1);
        EXPECT_EQ(Codes(list.Grid()).front(), 1);
        list.UserHeaderClick("grdVN", 1);
        EXPECT_EQ(Codes(list.Grid()).front(), 30);
        list.UserHeaderClick("grdVN", 1);
        EXPECT_EQ(Codes(list.Grid()).front(), 1);

        sample.db().Execute("DELETE FROM RUBRO WHERE RubCod <= 10");
        EXPECT_EQ(list.Grid().RowCount(), 30);
        s.UserKey(keys::Enter);  // Enter refreshes a work-with list
        EXPECT_EQ(list.Grid().RowCount(), 20);
        sample.db().Execute("DELETE FROM RUBRO WHERE RubCod <= 20");
        s.UserKey(keys::F5);
        EXPECT_EQ(list.Grid().RowCount(), 10);
        sample.db().Execute("DELETE FROM RUBRO WHERE RubCod <= 25");
        list.VNMoveMnu(4);
        EXPECT_EQ(Codes(list.Grid()), (std::vector<int64_t>{26, 27, 28, 29, 30}));
    });
    List().VNObjDsp();
}

TEST_F(GridScreenTest, EnterOnAPromptWithoutACurrentRowReturnsNothing) {
    sample.AddRubros(30);
    host.OnScreen("WSELRUBRO", [](Screen& s) {
        // The grid was never entered: no current row.
        s.UserKey(keys::Enter);
    });
    int16_t code = 77;
    std::string desc = "antes";
    Prompt().VNObjDsp(code, desc);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(desc, "");
    EXPECT_TRUE(host.closedByHost.empty());

    // A filter that matches nothing leaves the grid empty: the same.
    host.OnScreen("WSELRUBRO", [](Screen& s) {
        s.UserType("edtDesc", "zzz");
        s.UserFocus("grdVN");
        EXPECT_EQ(static_cast<WSELRUBRO&>(s).Grid().RowCount(), 0);
        s.UserDoubleClick("grdVN");
    });
    Prompt().VNObjDsp(code, desc);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(host.closedByHost.empty());
}

TEST_F(GridScreenTest, PromptReturnsTheCurrentRowByEnterDoubleClickOrButton) {
    sample.AddRubros(30);
    host.OnScreen("WSELRUBRO", [](Screen& s) {
        s.UserFocus("grdVN");  // the first row becomes current
        s.UserKey(keys::Enter);
    });
    int16_t code = 0;
    std::string desc;
    Prompt().VNObjDsp(code, desc);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(desc, "Rubro 0001");

    host.OnScreen("WSELRUBRO", [](Screen& s) {
        auto& p = static_cast<WSELRUBRO&>(s);
        s.UserFocus("grdVN");
        p.UserGridSelect("grdVN", 4);
        s.UserDoubleClick("grdVN");
    });
    Prompt().VNObjDsp(code, desc);
    EXPECT_EQ(code, 5);

    host.OnScreen("WSELRUBRO", [](Screen& s) {
        auto& p = static_cast<WSELRUBRO&>(s);
        p.UserGridSelect("grdVN", 2);
        s.UserClick("Btn_enter");
    });
    Prompt().VNObjDsp(code, desc);
    EXPECT_EQ(code, 3);

    host.OnScreen("WSELRUBRO", [](Screen& s) {
        static_cast<WSELRUBRO&>(s).UserGridSelect("grdVN", 2);
        s.UserClick("Btn_cancel");
    });
    Prompt().VNObjDsp(code, desc);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(desc, "");
}

TEST_F(GridScreenTest, PromptFiltersMatchAnywhereInCapitalsAndStartAtTheTypedKey) {
    sample.AddRubros(30);
    sample.AddRubro(31, "Ñandú [viejo]");
    sample.AddRubro(32, "O'Higgins");
    struct Case {
        const char* key;
        const char* text;
        std::vector<int64_t> codes;
    };
    const Case cases[] = {
        {"", "02", {2, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29}},
        {"", "rubro 001_", {10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
        {"", "ro%30", {30}},
        {"", "ñandú", {31}},
        {"", "[", {31}},
        {"", "o'h", {32}},
        {"", "'; DROP TABLE RUBRO", {}},
        {"25", "", {25, 26, 27, 28, 29, 30, 31, 32}},
        {"25", "2_", {25, 26, 27, 28, 29}},
    };
    for (const Case& c : cases) {
        host.OnScreen("WSELRUBRO", [&](Screen& s) {
            auto& p = static_cast<WSELRUBRO&>(s);
            s.UserType("edtCodigo", c.key);
            s.UserFocus("edtDesc");
            s.UserType("edtDesc", c.text);
            s.UserClick("Btnbuscar");
            EXPECT_EQ(Codes(p.Grid()), c.codes) << c.key << " / " << c.text;
            // Text filters are kept and shown in capitals.
            EXPECT_EQ(s.Text("edtDesc"), UpperTrimmed(c.text));
            EXPECT_EQ(p.FilterValue("edtDesc"), UpperTrimmed(c.text));
        });
        int16_t code = 0;
        std::string desc;
        Prompt().VNObjDsp(code, desc);
    }
    EXPECT_EQ(sample.Count("RUBRO"), 32);
}

TEST_F(GridScreenTest, LikeFiltersMatchTheirPatternExactlyAndALowerBoundKeepsTheValuesFromIt) {
    sample.AddRubros(30);                                   // amounts 10, 20 ... 300
    sample.AddRubro(31, "Ñandú [viejo]", Money::fromInt(-5));
    struct Case {
        const char* like;
        const char* holds;
        const char* monto;
        std::vector<int64_t> codes;
    };
    const Case cases[] = {
        {"Rubro 001?", "", "", {10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
        {"rubro*", "", "", {}},                 // exact case
        {"*[7]", "", "", {7, 17, 27}},          // the typed text is the pattern
        {"Rubro 002_", "", "", {}},             // "_" is a plain character in a raw pattern
        {"", "ub%3", "", {3, 13, 23, 30}},      // "%" and "_" work through LikeToPattern
        {"", "UB", "", {}},                     // ... still exact case
        {"", "", "250", {25, 26, 27, 28, 29, 30}},
        {"", "", "0", {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                       16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30}},
        {"", "", "-5", {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                        17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31}},
        {"*o 000*", "", "50", {5, 6, 7, 8, 9}},  // every filter must hold
    };
    for (const Case& c : cases) {
        host.OnScreen("WSELRUBROLIKE", [&](Screen& s) {
            auto& p = static_cast<WSELRUBROLIKE&>(s);
            s.UserFocus("edtLike");
            s.UserType("edtLike", c.like);
            s.UserFocus("edtHolds");
            s.UserType("edtHolds", c.holds);
            s.UserFocus("edtMonto");
            s.UserType("edtMonto", c.monto);
            s.UserFocus("grdVN");
            EXPECT_EQ(Codes(p.Grid()), c.codes) << c.like << " / " << c.holds << " / " << c.monto;
            // Like filters keep the typed text as it was typed.
            EXPECT_EQ(s.Text("edtLike"), c.like);
            EXPECT_EQ(p.FilterValue("edtLike"), c.like);
        });
        ScreenInstance<WSELRUBROLIKE>().VNObjDsp();
    }
}

// A grid takes a typed letter as text only on a cell that can be entered
// (the application's Shift+P leaves it alone there).
TEST_F(GridScreenTest, AGridTakesTypedTextOnAnEnterableCellOnly) {
    using testing::WCELDAS;
    host.OnScreen("WCELDAS", [&](Screen& s) {
        auto& w = static_cast<WCELDAS&>(s);
        s.UserFocus("grdCeldas");
        const struct {
            int row, column;
            bool takes;
        } cases[] = {{0, 0, false},  // a line key on a stored row
                     {2, 0, true},   // the same key on the new-row line
                     {0, 1, true},   // an amount
                     {0, 3, false},  // a check box
                     {-1, -1, false}};
        for (const auto& c : cases) {
            w.Grid().SetCurrent(c.row, c.column);
            EXPECT_EQ(s.TakesTypedText(), c.takes) << c.row << "," << c.column;
        }
        s.UserFocus("edtOtro");
        EXPECT_TRUE(s.TakesTypedText());
        s.UserFocus("Btn_cancel");
        EXPECT_FALSE(s.TakesTypedText());
    });
    ScreenInstance<WCELDAS>().VNObjDsp();
}

TEST_F(GridScreenTest, EditableCellsKeyCellsChecksAndTabInsideAGrid) {
    using testing::WCELDAS;
    host.OnScreen("WCELDAS", [&](Screen& s) {
        auto& w = static_cast<WCELDAS&>(s);
        SubfileGrid& g = w.Grid();
        // A line's key takes input on the new-row line only.
        EXPECT_TRUE(g.CellLocked(0, 0));
        EXPECT_FALSE(g.CellLocked(2, 0));
        EXPECT_FALSE(g.CellLocked(0, 1));
        EXPECT_FALSE(w.UserGridType("grdCeldas", 1, 0, "9"));
        EXPECT_EQ(g.RowValues(1)[0].toInt(), 2);
        EXPECT_TRUE(w.UserGridType("grdCeldas", 2, 0, "7"));
        EXPECT_EQ(g.NewRowValues()[0].toInt(), 7);

        // Ticks reach the screen on check-box cells only; a refused tick changes nothing.
        EXPECT_TRUE(w.UserGridCheck("grdCeldas", 0, 3, true));
        EXPECT_FALSE(w.UserGridCheck("grdCeldas", 0, 2, true));
        w.refuseTicks = true;
        EXPECT_FALSE(w.UserGridCheck("grdCeldas", 1, 3, false));
        w.refuseTicks = false;
        EXPECT_EQ(w.ticks, (std::vector<WCELDAS::Tick>{{0, 3, true}}));
        EXPECT_EQ(g.RowValues(0)[3].toInt(), 1);
        EXPECT_EQ(g.RowValues(1)[3].toInt(), 1);
        EXPECT_EQ(g.CurrentRow(), 1);

        // Tab sent to the grid walks its enterable cells, then leaves it from the box.
        s.UserFocus("grdCeldas");
        g.SetCurrent(0, 1);
        form_helpers::SendTab(s);
        EXPECT_EQ(g.CurrentColumn(), 2);
        form_helpers::SendTab(s);
        EXPECT_EQ(g.CurrentColumn(), 3);
        EXPECT_EQ(s.FocusedControl(), "grdCeldas");
        s.UserFocus("edtOtro");
        form_helpers::SendTab(s);
        EXPECT_EQ(s.FocusedControl(), "Btn_cancel");
    });
    ScreenInstance<WCELDAS>().VNObjDsp();
}

// The editable grid beside a box whose rule asks before it lets the box go.
// A right press on an amount puts a value picked for it in the cell, as a
// picker opened by the press does.
class AskingCells : public testing::WCELDAS {
protected:
    void OnLostFocus(const std::string& control) override {
        if (control == "edtOtro" && Text(control) == "X") AskYesNoDialog("¿Sigue?");
    }
    void OnGridMouseDown(const std::string&, int row, int column, int button) override {
        if (button == 2 && column == 1) Grid().SetCell(row, column, Value(Money::fromInt(99)));
    }
};

// What the user does in the grid while a rule of its screen runs, once the
// rule's question is answered and before the rule returns (typed ahead of a
// busy program), goes nowhere: no cell is typed into, ticked, pressed, moved
// to or stepped through, and the grid is not sorted. Once the rule has
// returned, the grid takes the clicks on its headers.
TEST_F(GridScreenTest, GridInputBehindARulesAnswerGoesNowhere) {
    const struct {
        const char* what;
        std::function<void(SubfileScreen&)> act;
    } cases[] = {
        {"typing into a cell", [](SubfileScreen& s) { s.UserGridType("grdCeldas", 0, 1, "99"); }},
        {"a tick", [](SubfileScreen& s) { s.UserGridCheck("grdCeldas", 0, 3, true); }},
        {"a click on another row", [](SubfileScreen& s) { s.UserGridClick("grdCeldas", 1, 1); }},
        {"another row chosen", [](SubfileScreen& s) { s.UserGridSelect("grdCeldas", 1, 1); }},
        {"Tab in the grid", [](SubfileScreen& s) { s.UserGridTab("grdCeldas"); }},
        {"a right press on a cell", [](SubfileScreen& s) { s.UserGridMouseDown("grdCeldas", 0, 1, 2); }},
        {"a click on a column header", [](SubfileScreen& s) { s.UserHeaderClick("grdCeldas", 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AskingCells w;
        host.ownQuestions = true;
        host.OnScreen("WDIALOGO", [&](Screen& d) {
            d.UserClick("Btn_enter");
            c.act(w);
        });
        host.OnScreen("WCELDAS", [&](Screen& s) {
            SubfileGrid& g = w.Grid();
            g.SetCurrent(0, 1);
            s.UserFocus("edtOtro");
            s.UserType("edtOtro", "X");
            s.UserFocus("grdCeldas");  // the box's rule asks
            EXPECT_EQ(g.RowValues(0)[1].toMoney(), Money::fromInt(10));
            EXPECT_EQ(g.RowValues(0)[3].toInt(), 0);
            EXPECT_TRUE(w.ticks.empty());
            EXPECT_EQ(g.CurrentRow(), 0);
            EXPECT_EQ(g.CurrentColumn(), 1);
            // The first sort of a column is ascending (after one made inside
            // the rule, it would be the second), the next one descending.
            w.UserHeaderClick("grdCeldas", 0);
            EXPECT_EQ(g.RowValues(0)[0].toInt(), 1);
            w.UserHeaderClick("grdCeldas", 0);
            EXPECT_EQ(g.RowValues(0)[0].toInt(), 2);
        });
        w.VNObjDsp();
    }
}

TEST_F(GridScreenTest, APromptReloadsOnlyWhenAFilterChangedOrF5AsksForIt) {
    sample.AddRubros(10);
    host.OnScreen("WSELRUBRO", [&](Screen& s) {
        auto& p = static_cast<WSELRUBRO&>(s);
        sample.db().Execute("DELETE FROM RUBRO WHERE RubCod = 1");
        s.UserFocus("grdVN");  // nothing changed: no reload
        EXPECT_EQ(p.Grid().RowCount(), 10);
        s.UserFocus("edtDesc");
        s.UserType("edtDesc", "rubro");
        s.UserFocus("grdVN");  // a changed filter reloads when the grid is entered
        EXPECT_EQ(p.Grid().RowCount(), 9);
        sample.db().Execute("DELETE FROM RUBRO WHERE RubCod = 2");
        s.UserKey(keys::F5);
        EXPECT_EQ(p.Grid().RowCount(), 8);
    });
    int16_t code = 0;
    std::string desc;
    Prompt().VNObjDsp(code, desc);
}

}  // namespace
}  // namespace kodavi
