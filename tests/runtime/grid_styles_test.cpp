// A grid written out as an HTML page, and the fonts of its columns.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "grid_fixtures.h"
#include "runtime/screens/grid_styles.h"

namespace kodavi {
namespace {

using testing::RubroColumns;

// Counts every match, overlapping ones included, because each search restarts one byte past the
// previous match: Count("aaa", "aa") is 2.
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// 250 rows with only a page loaded, one hidden column and markup characters in both a cell and the
// title: the export must fetch the rest of the rows, leave the hidden column out and escape every
// text it writes.
TEST(GridExport, EveryRowAndVisibleColumnAsShownWithTheTextEscaped) {
    testing::SampleDatabase sample;
    testing::ScriptedHost host;
    sample.AddRubros(250);
    sample.db().Execute("UPDATE RUBRO SET RubDesc = ? WHERE RubCod = 1", {Value("Luz & <gas>")});
    auto columns = RubroColumns();
    columns.push_back({.field = "Oculta", .type = FieldType::Text, .size = 5, .caption = "Oculta",
                       .visible = false});
    SubfileGrid grid(columns);
    ASSERT_TRUE(grid.Create());
    testing::TempDir dir;
    TableRowSource rows(sample.db(), "RUBRO", "IRUBRO", {"RubCod", "RubDesc", "RubMonto"});
    // The reader turns each recordset row into one value per grid column, in column order, the
    // last one for the hidden column.
    rows.reader = [](Recordset& rs, std::vector<Value>& row) {
        row = {rs.Get("RubCod"), rs.Get("RubDesc"), rs.Get("RubMonto"), Value("nunca")};
    };
    grid.SetSource(&rows);
    grid.Load(SubfileGrid::kFullReload, -1);
    // If the first load already held all 250 rows, the row count below would not show that the
    // export loads the rest itself.
    ASSERT_LT(grid.RowCount(), 250);  // a page: the export loads the rest

    const std::string file = dir.file("rubros.htm");
    ASSERT_EQ(grid_tools::ExportGrid(grid, file, "Rubros <todos>"), 1);
    const std::string page = testing::ReadFile(file);
    EXPECT_NE(page.find("<title>Rubros &lt;todos&gt;</title>"), std::string::npos);
    EXPECT_NE(page.find("<th>Código</th><th>Descripción</th><th>Monto</th></tr>"), std::string::npos);
    // Header cells are written as <th>, so counting "<tr><td" counts only data rows: one per table
    // row.
    EXPECT_EQ(Count(page, "<tr><td"), 250u);
    // Numeric cells carry class "n" and two decimals, and text cells are escaped.
    EXPECT_NE(page.find("<tr><td class=\"n\">1</td><td>Luz &amp; &lt;gas&gt;</td><td class=\"n\">10.00</td></tr>"),
              std::string::npos);
    // Numbers are written with a thousands separator as well as two decimals.
    EXPECT_NE(page.find("<td class=\"n\">2,500.00</td>"), std::string::npos);
    EXPECT_EQ(page.find("nunca"), std::string::npos);

    // A folder that is not there: nothing written, nothing left behind.
    EXPECT_EQ(grid_tools::ExportGrid(grid, dir.file("falta/rubros.htm"), "x"), 0);
    // A failed export creates no folder either.
    EXPECT_FALSE(std::filesystem::exists(dir.file("falta")));
}

// Style sets are created on the first change to a column's font, start from the grid's font, and
// refuse bad values without leaving any change behind.
TEST(GridFonts, AColumnsOwnStyleSetIsMadeFromTheGridsFontAndChangedByAttribute) {
    SubfileGrid grid(RubroColumns());
    grid.Font().name = "Courier New";
    grid.Font().size = 9;
    // Before any change column 1 has no style set: the index is -1 and every attribute reads as an
    // empty string.
    EXPECT_EQ(grid_tools::StyleSetIndex(grid, "1SC"), -1);
    EXPECT_EQ(grid_tools::GetColumnFont(grid, 1, "Name"), "");

    // Each triple is attribute, value written, value read back: a flag accepts "-1", "True" or "1"
    // and always reads back as "-1" or "0".
    const std::vector<std::tuple<std::string, std::string, std::string>> set{
        {"Bold", "-1", "-1"}, {"Italic", "True", "-1"}, {"Underline", "0", "0"},
        {"Strikethrough", "1", "-1"}, {"Size", "11.5", "11.5"}, {"Name", "Arial", "Arial"},
        {"Charset", "238", "238"}};
    for (const auto& [attribute, value, read] : set) {
        EXPECT_TRUE(grid_tools::SetColumnFont(grid, 1, attribute, value)) << attribute;
        EXPECT_EQ(grid_tools::GetColumnFont(grid, 1, attribute), read) << attribute;
    }
    // All seven changes went into one set, the only one, at index 0.
    EXPECT_EQ(grid_tools::StyleSetIndex(grid, "1SC"), 0);
    EXPECT_EQ(grid.StyleSets().size(), 1u);
    EXPECT_TRUE(grid.ColumnFont(1).bold);
    EXPECT_EQ(grid.ColumnFont(0).name, "Courier New");  // no set of its own

    // Refused: nothing changes.
    for (const auto& [column, attribute, value] : std::vector<std::tuple<int, std::string, std::string>>{
             {1, "Size", "grande"}, {1, "Size", "0"}, {1, "Bold", "quizás"}, {1, "Color", "1"},
             {1, "Charset", "300"}, {3, "Bold", "-1"}, {-1, "Bold", "-1"}})
        EXPECT_FALSE(grid_tools::SetColumnFont(grid, column, attribute, value)) << attribute << value;
    // None of the refused calls changed the size or made a set: an unknown attribute, a value that
    // is not a number, a size of 0, a charset of 300 and the columns 3 and -1 are all rejected.
    EXPECT_EQ(grid_tools::GetColumnFont(grid, 1, "Size"), "11.5");
    EXPECT_EQ(grid.StyleSets().size(), 1u);

    // Column 2's new set is copied from the grid's font, so its name is Courier New even though
    // only italic was set.
    grid_tools::SetColumnFont(grid, 2, "Italic", "-1");
    EXPECT_EQ(grid_tools::GetColumnFont(grid, 2, "Name"), "Courier New");
    // SetFontCharset sets the charset of the grid font, the head font and every column set,
    // overriding the 238 given to column 1 above.
    grid_tools::SetFontCharset(grid, 204);
    EXPECT_EQ(grid.Font().charset, 204);
    EXPECT_EQ(grid.HeadFont().charset, 204);
    EXPECT_EQ(grid_tools::GetColumnFont(grid, 1, "Charset"), "204");
    EXPECT_EQ(grid_tools::GetColumnFont(grid, 2, "Charset"), "204");
}

}  // namespace
}  // namespace kodavi
