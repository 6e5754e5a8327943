// Grid subfiles: the work table, loading by pages, reading back by line,
// sorting by a column and reloading with the position kept.
#include <gtest/gtest.h>

#include <regex>

#include "grid_fixtures.h"
#include "runtime/screens/subfile.h"
#include "runtime/database/tempdb.h"

namespace kodavi {
namespace {

using testing::SampleDatabase;
using testing::RubroColumns;
using testing::ScriptedHost;

// Rows from memory, failing on request.
class VectorSource : public GridRowSource {
public:
    // Read throws DaoError 3146 when the position equals failAt; with the default -1 it never
    // matches.
    std::vector<std::vector<Value>> rows;
    size_t pos = 0;
    int failAt = -1;
    void First() override { pos = 0; }
    bool AtEnd() override { return pos >= rows.size(); }
    void Next() override { ++pos; }
    bool Read(std::vector<Value>& row) override {
        if (static_cast<int>(pos) == failAt) throw DaoError(3146, "lectura fallida");
        row = rows[pos];
        return true;
    }
};

// Codes reads up to count lines from line first and keeps column 0 as integers. ReadRows stops at
// the last line, so on 250 rows Codes(grid, 248, 5) gives only two codes.
std::vector<int64_t> Codes(const SubfileGrid& grid, int first, int count) {
    std::vector<int64_t> out;
    for (const auto& row : grid.ReadRows(first, count)) out.push_back(row[0].toInt());
    return out;
}

class SubfileTest : public ::testing::Test {
protected:
    SampleDatabase sample;
    ScriptedHost host;
};

// Each Create makes a separate work table in temporary database 1 named five digits plus "_vn".
// The table holds "VN SF LINE" first and then the three columns of RubroColumns, four fields in
// all. Close drops only that grid's table.
TEST_F(SubfileTest, WorkTableLivesInTheTemporaryDatabaseUnderItsOwnNameUntilClosed) {
    SubfileGrid a(RubroColumns());
    SubfileGrid b(RubroColumns());
    ASSERT_TRUE(a.Create());
    ASSERT_TRUE(b.Create());
    EXPECT_TRUE(std::regex_match(a.TableName(), std::regex("[0-9]{5}_vn")));
    EXPECT_NE(a.TableName(), b.TableName());

    Database* temp = temp_database::TempDatabase(1);
    ASSERT_NE(temp, &sample.db());
    EXPECT_TRUE(temp->HasTable(a.TableName()));
    // The line number comes first and is indexed (the index is not unique).
    const TableDef* def = temp->tableDef(a.TableName());
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->fields.front().name, "VN SF LINE");
    EXPECT_EQ(def->fields.size(), 4u);
    // The index definition is read from sqlite_master to check which columns it covers and that
    // UNIQUE is absent.
    auto ix = temp->Select("SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ?",
                           {Value(a.TableName())});
    ASSERT_FALSE(ix->Eof());
    const std::string sql = ix->Get(0).toText();
    EXPECT_NE(sql.find("VN KEY"), std::string::npos);
    EXPECT_NE(sql.find("\"VN SF LINE\""), std::string::npos);
    EXPECT_EQ(sql.find("UNIQUE"), std::string::npos);
    // The statement is released before Close drops the table it read about.
    ix.reset();

    const std::string name = a.TableName();
    a.Close();
    EXPECT_FALSE(a.IsOpen());
    EXPECT_FALSE(temp->HasTable(name));
    EXPECT_TRUE(temp->HasTable(b.TableName()));
}

// With 250 rows, a full reload reads one page of 100 or 101 rows. EnsureRows loads further pages
// when the asked-for rows come near the end of what is loaded. LoadAll reads the rest at once.
TEST_F(SubfileTest, LoadsAboutAPageAtOpeningMoreAsTheUserScrollsAndEverythingForTheEnd) {
    sample.AddRubros(250);
    SubfileGrid grid(RubroColumns());
    ASSERT_TRUE(grid.Create());
    TableRowSource rows(sample.db(), "RUBRO", "IRUBRO", {"RubCod", "RubDesc", "RubMonto"});
    grid.SetSource(&rows);

    grid.Load(SubfileGrid::kFullReload, -1);
    EXPECT_GE(grid.RowCount(), 100);
    EXPECT_LE(grid.RowCount(), 101);
    EXPECT_FALSE(grid.AllLoaded());
    EXPECT_EQ(Codes(grid, 0, 3), (std::vector<int64_t>{1, 2, 3}));

    const int opened = grid.RowCount();
    // Scrolling toward the end of the loaded rows loads the next ones.
    grid.EnsureRows(60, 20);
    EXPECT_GT(grid.RowCount(), opened);
    EXPECT_LT(grid.RowCount(), 250);
    grid.EnsureRows(grid.RowCount() - 20, 20);
    EXPECT_EQ(grid.RowCount(), 250);
    EXPECT_TRUE(grid.AllLoaded());
    EXPECT_EQ(Codes(grid, 248, 5), (std::vector<int64_t>{249, 250}));

    // Jumping to the end loads everything at once.
    grid.Load(SubfileGrid::kFullReload, -1);
    EXPECT_LE(grid.RowCount(), 101);
    grid.LoadAll();
    EXPECT_EQ(grid.RowCount(), 250);
    EXPECT_TRUE(grid.AllLoaded());
    grid.Close();
}

// A one-pass grid loads every matching row on the first load. The start key begins the read at
// code 100 and the condition keeps even codes: 100 to 250 in steps of 2 gives (250 − 100) / 2 + 1
// = 76 lines.
TEST_F(SubfileTest, ConditionsAndStartKeyChooseTheRowsAndOnePassGridsLoadThemAll) {
    sample.AddRubros(250);
    SubfileGrid grid(RubroColumns(), /*onePass=*/true);
    ASSERT_TRUE(grid.Create());
    TableRowSource rows(sample.db(), "RUBRO", "", {"RubCod", "RubDesc", "RubMonto"});
    rows.startKey = [] { return std::optional<std::vector<Value>>({Value(100)}); };
    rows.condition = [](const std::vector<Value>& r) { return r[0].toInt() % 2 == 0; };
    grid.SetSource(&rows);
    grid.Load(SubfileGrid::kFullReload, -1);
    EXPECT_TRUE(grid.AllLoaded());
    EXPECT_EQ(grid.RowCount(), 76);  // 100, 102 ... 250
    EXPECT_EQ(Codes(grid, 0, 2), (std::vector<int64_t>{100, 102}));
    EXPECT_EQ(grid.RowValues(75)[1].toText(), "Rubro 0250");
    // Asking for a line past the last one gives an empty vector rather than failing.
    EXPECT_TRUE(grid.RowValues(76).empty());
}

// Item i gets RubCod i % 10 + 1, so item 50000 (i = 49999) belongs to rubro 10. The source names
// "itemid" and "RubDesc" are matched to the query's columns, which come in the opposite order, and
// "itemid" still finds ItemId.
TEST_F(SubfileTest, AnSqlSourcePagesOverFiftyThousandJoinedRowsLikeTheTableSource) {
    sample.AddRubros(10);
    {
        Transaction tx(sample.db());
        for (int i = 0; i < 50000; ++i)
            sample.db().Execute("INSERT INTO RUBROITEM (RubCod) VALUES (?)", {Value(i % 10 + 1)});
        tx.Commit();
    }
    SubfileGrid grid({{.field = "ItemId", .type = FieldType::Int32},
                      {.field = "RubDesc", .type = FieldType::Text, .size = 20}});
    ASSERT_TRUE(grid.Create());
    SqlRowSource rows(sample.db(),
                      "SELECT R.RubDesc, I.ItemId FROM RUBROITEM I JOIN RUBRO R ON R.RubCod = I.RubCod "
                      "WHERE I.ItemId <= ? ORDER BY I.ItemId DESC",
                      {"itemid", "RubDesc"});
    int64_t upto = 50000;
    // parameters is called at each full reload and captures upto by reference, so a later change
    // to upto takes effect on the next load.
    rows.parameters = [&] { return std::vector<Value>{Value(upto)}; };
    grid.SetSource(&rows);

    // The first page only: the query is not read to its end.
    grid.Load(SubfileGrid::kFullReload, -1);
    EXPECT_GE(grid.RowCount(), 100);
    EXPECT_LE(grid.RowCount(), 101);
    // RowsReadLastLoad shows that at most one page was read from the query on opening.
    EXPECT_LE(grid.RowsReadLastLoad(), 101);
    EXPECT_FALSE(grid.AllLoaded());
    EXPECT_EQ(Codes(grid, 0, 2), (std::vector<int64_t>{50000, 49999}));
    EXPECT_EQ(grid.RowValues(0)[1].toText(), "Rubro 0010");

    // Scrolling loads the next pages; the end loads everything.
    const int opened = grid.RowCount();
    grid.EnsureRows(60, 20);
    EXPECT_GT(grid.RowCount(), opened);
    EXPECT_LT(grid.RowCount(), 1000);
    grid.LoadAll();
    EXPECT_EQ(grid.RowCount(), 50000);
    EXPECT_TRUE(grid.AllLoaded());
    EXPECT_EQ(Codes(grid, 49999, 1), (std::vector<int64_t>{1}));

    // A full reload runs the query again with the parameters of that moment,
    // and a condition leaves rows out.
    upto = 20;
    // After the reload with upto = 20, the items of rubro 3 are those with i % 10 == 2, that is
    // ItemId 3 and 13, and descending order gives 13, 3.
    rows.condition = [](const std::vector<Value>& r) { return r[1].toText() == "Rubro 0003"; };
    grid.Load(SubfileGrid::kFullReload, -1);
    EXPECT_TRUE(grid.AllLoaded());
    EXPECT_EQ(Codes(grid, 0, 10), (std::vector<int64_t>{13, 3}));

    // A column the query does not have is an error of the load, shown once;
    // the grid keeps what it showed.
    SqlRowSource wrong(sample.db(), "SELECT ItemId FROM RUBROITEM", {"ItemId", "Nada"});
    grid.SetSource(&wrong);
    grid.Load(SubfileGrid::kFullReload, -1);
    EXPECT_EQ(Codes(grid, 0, 10), (std::vector<int64_t>{13, 3}));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find("Nada"), std::string::npos);
    grid.Close();
}

// CellText formats by each column's picture. The negative section "-##0" gives "-5". An empty
// Int32 shows "0", while an empty date or text shows nothing. Dates come out as dd/mm/yyyy.
TEST_F(SubfileTest, CellsShowTheColumnsPictures) {
    SubfileGrid grid({{.field = "Cod", .type = FieldType::Int32, .picture = "###0;-##0"},
                      {.field = "Monto", .type = FieldType::Currency, .picture = "#,##0.00"},
                      {.field = "Fecha", .type = FieldType::Date},
                      {.field = "Nombre", .type = FieldType::Text, .size = 10}});
    EXPECT_EQ(grid.CellText(0, Value(-5)), "-5");
    EXPECT_EQ(grid.CellText(0, Value()), "0");
    EXPECT_EQ(grid.CellText(1, Value(Money::parse("1234.5").value())), "1,234.50");
    EXPECT_EQ(grid.CellText(2, Value(Date::empty())), "");
    EXPECT_EQ(grid.CellText(2, Value(*Date::fromYMD(2024, 3, 9))), "09/03/2024");
    EXPECT_EQ(grid.CellText(3, Value()), "");
}

TEST_F(SubfileTest, HeaderSortIsAscendingThenDescendingThenAscendingOverTheLoadedRows) {
    sample.AddRubros(250);
    SubfileGrid grid(RubroColumns());
    ASSERT_TRUE(grid.Create());
    TableRowSource rows(sample.db(), "RUBRO", "IRUBRO", {"RubCod", "RubDesc", "RubMonto"});
    grid.SetSource(&rows);
    grid.Load(SubfileGrid::kFullReload, -1);
    const int loaded = grid.RowCount();

    grid.Sort(2);  // amount: ascending
    EXPECT_TRUE(grid.Sorter().IndexCreated(2));
    EXPECT_EQ(Codes(grid, 0, 2), (std::vector<int64_t>{1, 2}));
    grid.Sort(2);  // descending
    EXPECT_EQ(Codes(grid, 0, 2), (std::vector<int64_t>{loaded, loaded - 1}));
    EXPECT_EQ(grid.CurrentRow(), 0);
    grid.Sort(2);  // ascending again
    EXPECT_EQ(Codes(grid, 0, 2), (std::vector<int64_t>{1, 2}));
    grid.Sort(2);  // descending

    // Only the loaded rows were sorted: later ones follow them.
    grid.EnsureRows(loaded - 20, 20);
    EXPECT_EQ(Codes(grid, loaded - 1, 2), (std::vector<int64_t>{1, loaded + 1}));
    // Line numbers stay 0, 1, 2 ... without gaps.
    EXPECT_EQ(grid.ReadRows(0, grid.RowCount()).size(), static_cast<size_t>(grid.RowCount()));

    // The order may be forced: 1 means "was ascending", so this one descends.
    grid.Sort(0, 1);
    EXPECT_EQ(Codes(grid, 0, 1).front(), grid.RowCount());
}

// Sorting an empty grid creates no index. Text sorts without regard to case, so "Alfa" precedes
// "beta". A text column without a size is a memo and is not sorted, so Sort(1) leaves the order as
// it was.
TEST_F(SubfileTest, TextSortIgnoresCaseAndMemoColumnsAndEmptyGridsAreNotSorted) {
    SubfileGrid grid({{.field = "Nombre", .type = FieldType::Text, .size = 10},
                      {.field = "Nota", .type = FieldType::Text}},  // no size: a memo
                     true);
    ASSERT_TRUE(grid.Create());
    VectorSource src;
    grid.SetSource(&src);
    grid.Sort(0);  // empty: nothing happens
    EXPECT_FALSE(grid.Sorter().IndexCreated(0));

    src.rows = {{Value("beta"), Value("2")}, {Value("Alfa"), Value("3")}, {Value("gamma"), Value("1")}};
    grid.Load(SubfileGrid::kFullReload, -1);
    grid.Sort(0);
    auto names = grid.ReadRows(0, 3);
    EXPECT_EQ(names[0][0].toText(), "Alfa");
    EXPECT_EQ(names[1][0].toText(), "beta");
    EXPECT_EQ(names[2][0].toText(), "gamma");
    grid.Sort(1);
    EXPECT_EQ(grid.ReadRows(0, 1)[0][0].toText(), "Alfa");  // unchanged
}

TEST_F(SubfileTest, AColumnWithItsOwnTextOrderSortsByItAndKeepsTiesInLineOrder) {
    // Longest first: an order the work table's comparison cannot give.
    auto byLength = [](std::string_view a, std::string_view b) {
        return static_cast<int>(b.size()) - static_cast<int>(a.size());
    };
    SubfileGrid grid({{.field = "Nombre", .type = FieldType::Text, .size = 10, .textOrder = byLength},
                      {.field = "Cod", .type = FieldType::Int32}},
                     true);
    ASSERT_TRUE(grid.Create());
    VectorSource src;
    src.rows = {{Value("bb"), Value(1)}, {Value("a"), Value(2)}, {Value("ccc"), Value(3)}, {Value("dd"), Value(4)}};
    grid.SetSource(&src);
    grid.Load(SubfileGrid::kFullReload, -1);
    auto codes = [&] {
        std::vector<int64_t> out;
        for (const auto& r : grid.ReadRows(0, 4)) out.push_back(r[1].toInt());
        return out;
    };
    grid.Sort(0);
    // Ascending by length gives "ccc" (3) first, then the ties "bb" (1) and "dd" (4) in line
    // order, then "a" (2).
    EXPECT_EQ(codes(), (std::vector<int64_t>{3, 1, 4, 2}));
    grid.Sort(0);  // descending: ties reversed too
    // Descending reverses the whole ascending order, ties included: 2, 4, 1, 3.
    EXPECT_EQ(codes(), (std::vector<int64_t>{2, 4, 1, 3}));
}

TEST_F(SubfileTest, ReloadKeepsTheLineAndItsHeightSoANeighbourIsSelectedAfterADeletion) {
    sample.AddRubros(250);
    SubfileGrid grid(RubroColumns());
    ASSERT_TRUE(grid.Create());
    TableRowSource rows(sample.db(), "RUBRO", "IRUBRO", {"RubCod", "RubDesc", "RubMonto"});
    grid.SetSource(&rows);
    grid.Load(SubfileGrid::kFullReload, -1);
    grid.EnsureRows(90, 20);
    grid.SetTopRow(140);
    grid.SetCurrent(150);
    ASSERT_EQ(grid.RowValues(150)[0].toInt(), 151);

    sample.db().Execute("DELETE FROM RUBRO WHERE RubCod = 151");
    grid.Reload(true);
    EXPECT_EQ(grid.CurrentRow(), 150);
    EXPECT_EQ(grid.TopRow(), 140);
    EXPECT_EQ(grid.RowValues(150)[0].toInt(), 152);

    // Without keeping, the reload starts with no current row at the top.
    grid.Reload(false);
    EXPECT_EQ(grid.CurrentRow(), -1);
    EXPECT_EQ(grid.TopRow(), 0);
    EXPECT_LE(grid.RowCount(), 101);

    // A line that no longer exists is not selected.
    grid.LoadAll();
    grid.SetCurrent(248);
    sample.db().Execute("DELETE FROM RUBRO WHERE RubCod > 200");
    grid.Reload(true);
    EXPECT_EQ(grid.CurrentRow(), -1);
}

// EnsureCurrentCell picks the first visible, unlocked column: A, with no locked value given, is
// passed over, B is hidden, so column 2 is chosen. A row becomes current only once there are rows.
TEST_F(SubfileTest, FocusRuleMakesTheFirstRowAndTheFirstEnterableColumnCurrent) {
    SubfileGrid grid({{.field = "A", .type = FieldType::Int32},
                      {.field = "B", .type = FieldType::Int32, .visible = false, .locked = false},
                      {.field = "C", .type = FieldType::Int32, .locked = false}},
                     true);
    ASSERT_TRUE(grid.Create());
    grid.EnsureCurrentCell();
    EXPECT_EQ(grid.CurrentRow(), -1);  // no rows
    EXPECT_EQ(grid.CurrentColumn(), 2);
    VectorSource src;
    src.rows = {{Value(1), Value(2), Value(3)}};
    grid.SetSource(&src);
    grid.Load(SubfileGrid::kFullReload, -1);
    grid.EnsureCurrentCell();
    EXPECT_EQ(grid.CurrentRow(), 0);
}

TEST_F(SubfileTest, AFailedLoadIsShownAndKeepsNothingOfIt) {
    SubfileGrid grid(RubroColumns(), true);
    ASSERT_TRUE(grid.Create());
    VectorSource src;
    for (int i = 1; i <= 5; ++i) src.rows.push_back({Value(i), Value("x"), Value(Money())});
    grid.SetSource(&src);
    grid.Load(SubfileGrid::kFullReload, -1);
    ASSERT_EQ(grid.RowCount(), 5);

    // failAt = 3 makes the fourth read throw. The error is shown once as "Error No.  3146 :
    // lectura fallida" and the whole reload is undone, keeping the five earlier rows and the
    // all-loaded state.
    src.failAt = 3;
    grid.Load(SubfileGrid::kFullReload, -1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Error No.  3146 : lectura fallida");
    // The reload was undone as a whole: the rows shown before are still there.
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(grid.ReadRows(0, 10).size(), 5u);
    EXPECT_TRUE(grid.AllLoaded());
}

// The full load is reported as one reset, the page loaded by EnsureRows as one addition and MoveTo
// as one move with its row and top. Create and Close report nothing here, and Close runs after the
// listener has been removed.
TEST_F(SubfileTest, ViewsAreToldOfResetsAdditionsAndMoves) {
    struct Recorder : SubfileGrid::Listener {
        std::vector<std::string> events;
        void GridReset() override { events.push_back("reset"); }
        void GridRowsAdded() override { events.push_back("added"); }
        void GridMoved(int row, int top) override {
            events.push_back("moved " + std::to_string(row) + " " + std::to_string(top));
        }
    } rec;
    sample.AddRubros(250);
    {
        SubfileGrid grid(RubroColumns());
        grid.AddListener(&rec);
        ASSERT_TRUE(grid.Create());
        TableRowSource rows(sample.db(), "RUBRO", "IRUBRO", {"RubCod", "RubDesc", "RubMonto"});
        grid.SetSource(&rows);
        grid.Load(SubfileGrid::kFullReload, -1);
        grid.EnsureRows(90, 20);
        grid.MoveTo(5, 2);
        grid.RemoveListener(&rec);
        grid.Close();
    }
    EXPECT_EQ(rec.events, (std::vector<std::string>{"reset", "added", "moved 5 2"}));
}


// Keys are compared as text, so 3 and "3" are the same key, and the counts do not matter while the
// new key has a value. An empty new key means the new-row line, which counts as a change only when
// the counts differ. When both keys are empty and both counts are 0, the result is the flag.
TEST(GridHelpersTest, KeyChangedComparesKeysAsTextAndCountsOnTheNewRowLine) {
    struct Case {
        Value oldKey, newKey;
        int oldCount, newCount;
        bool flag, changed;
    } cases[] = {
        {Value(3), Value(3), 5, 5, false, false},
        {Value(3), Value(4), 5, 5, false, true},
        {Value(3), Value(std::string("3")), 5, 6, false, false},  // same as text
        {Value(3), Value(), 5, 5, false, false},                 // new-row line, same count
        {Value(3), Value(), 5, 6, false, true},
        {Value(), Value(), 0, 0, true, true},                    // first line of an empty grid
        {Value(), Value(), 0, 0, false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(grid_tools::KeyChanged(c.oldKey, c.newKey, c.oldCount, c.newCount, c.flag), c.changed)
            << c.oldKey.toText() << " -> " << c.newKey.toText() << " " << c.oldCount << "/" << c.newCount;
}

// Each test starts with three rows in which A and D hold the line number.
class GridHelpersGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(grid.Create());
        for (int i = 0; i < 3; ++i) grid.AddRow({Value(i), Value("x"), Value(Money()), Value(i)});
    }
    SampleDatabase sample;
    ScriptedHost host;
    // Column 2 is locked, column 3 hidden: Tab skips both.
    SubfileGrid grid{{{.field = "A", .type = FieldType::Int16, .locked = false},
                      {.field = "B", .type = FieldType::Text, .size = 5, .locked = false},
                      {.field = "C", .type = FieldType::Currency, .locked = true},
                      {.field = "D", .type = FieldType::Int16, .visible = false, .locked = false}}};
};

// With (1, 1) current, HitTest sets kUp for a click on an earlier row and kBackward for an earlier
// column of the same row. It leaves any other click at kNone, and it never overwrites an intent
// that is already set.
TEST_F(GridHelpersGridTest, HitTestSetsAnIntentOnlyForEarlierRowsOrColumnsAndOnlyOnce) {
    grid.SetCurrent(1, 1);
    struct Case {
        int start, row, column, intent;
    } cases[] = {
        {0, 0, 3, grid_tools::kUp},        // an earlier row
        {0, 1, 0, grid_tools::kBackward},  // an earlier column of the row
        {0, 1, 1, grid_tools::kNone},      // the current cell
        {0, 2, 0, grid_tools::kNone},      // a later row
        {0, -1, 0, grid_tools::kNone},     // not on a row
        {grid_tools::kForward, 0, 0, grid_tools::kForward},  // an intent already set stays
    };
    for (const auto& c : cases) {
        int intent = c.start;
        grid_tools::HitTest(grid, intent, c.row, c.column);
        EXPECT_EQ(intent, c.intent) << c.row << "," << c.column;
    }
}

// Row and column start at -9 so that each case shows NextCell wrote both values. After each move
// the direction is reset to kNone.
TEST_F(GridHelpersGridTest, NextCellWalksTheEnterableColumnsAcrossRows) {
    struct Case {
        int row, column, direction, wantRow, wantColumn;
        bool addNew;
    } cases[] = {
        {1, 0, grid_tools::kForward, 1, 1, false},
        {1, 1, grid_tools::kForward, 2, 0, false},   // locked and hidden columns skipped
        {2, 1, grid_tools::kForward, 2, 1, false},   // last row, no new-row line: stays
        {1, 1, grid_tools::kBackward, 1, 0, false},
        {1, 0, grid_tools::kBackward, 0, 1, false},  // last enterable column of the row above
        {0, 0, grid_tools::kBackward, -1, 0, false}, // before the first row
        {2, 1, grid_tools::kForward, 3, 0, true},    // the new-row line (unlocks column 2)
    };
    for (const auto& c : cases) {
        grid.SetAllowAddNew(c.addNew);
        grid.SetCurrent(c.row, c.column);
        int direction = c.direction, column = -9, row = -9;
        // The list {2} names the columns to unlock when the move reaches the new-row line.
        grid_tools::NextCell(grid, direction, column, row, {2});
        EXPECT_EQ(row, c.wantRow) << c.row << "," << c.column << " dir " << c.direction;
        if (c.wantRow >= 0) {
            EXPECT_EQ(column, c.wantColumn) << c.row << "," << c.column;
        }
        EXPECT_EQ(direction, grid_tools::kNone);
    }
    // Reaching the new-row line unlocked the columns asked for.
    EXPECT_FALSE(grid.Columns()[2].locked);
}

// WriteRow cuts text to the column's size, so "cambio" becomes "cambi", and it returns false for a
// line that does not exist. DeleteRow moves the later lines up by one.
TEST_F(GridHelpersGridTest, RowsAreWrittenAndRemovedByLineAndShowBookmarkKeepsTheHeight) {
    EXPECT_TRUE(grid.WriteRow(1, {Value(10), Value("cambio"), Value(Money::fromInt(3)), Value(0)}));
    EXPECT_EQ(grid.RowValues(1)[1].toText(), "cambi");  // cut to the column's size
    EXPECT_FALSE(grid.WriteRow(7, {Value(1)}));
    EXPECT_TRUE(grid.DeleteRow(0));
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.RowValues(0)[0].toInt(), 10);  // the later rows moved up a line
    EXPECT_EQ(grid.RowValues(1)[0].toInt(), 2);

    // ShowBookmark makes the given line current. A position of 1 sets the scroll, while -1 leaves
    // the top line where it was.
    grid_tools::ShowBookmark(grid, 1, 1);
    EXPECT_EQ(grid.CurrentRow(), 1);
    EXPECT_EQ(grid.TopRow(), 0);
    grid.SetTopRow(1);
    grid_tools::ShowBookmark(grid, 0, -1);  // no position: the scroll stays
    EXPECT_EQ(grid.CurrentRow(), 0);
    EXPECT_EQ(grid.TopRow(), 1);
}

// CellValue parses typed text by the column's type. Two digits cap N at 99, so "123" becomes 99
// with one beep. Text that is not a number gives 0. Two decimals cut "12.345" to 12.34 without
// rounding. An impossible date such as 31/02 gives an empty date.
TEST_F(GridHelpersGridTest, TypedCellsAreReadByTheColumnsType) {
    SubfileGrid typed({{.field = "N", .type = FieldType::Int16, .digits = 2},
                       {.field = "M", .type = FieldType::Currency, .digits = 6, .decimals = 2},
                       {.field = "F", .type = FieldType::Date}});
    EXPECT_EQ(typed.CellValue(0, "7").toInt(), 7);
    EXPECT_EQ(typed.CellValue(0, "123").toInt(), 99);  // clamped with a beep
    EXPECT_EQ(host.beeps, 1);
    EXPECT_EQ(typed.CellValue(0, "abc").toInt(), 0);
    EXPECT_EQ(typed.CellValue(1, "12.345").toMoney(), Money::parse("12.34").value());
    EXPECT_EQ(typed.CellValue(2, "31/12/2020").toDate(), Date::serialOf(2020, 12, 31));
    EXPECT_TRUE(typed.CellValue(2, "31/02/2020").toDate().isEmpty());
}

}  // namespace
}  // namespace kodavi
