// VNSUBOR, VN_GRIDS — grid subfiles, the grid sorter and the grid helpers
#pragma once
// Grid subfiles: every grid shows rows that its screen first copies from the
// database into a work table of its own in the temporary database. The work
// table has the line number "VN SF LINE" (0, 1, 2 ... in the order shown)
// followed by one field per grid column. The screen loads it a page of 100
// rows at a time as the user scrolls; the view reads it back by line number,
// a page at a time, and never touches the database tables themselves.
//
//   SubfileGrid grid({{.field = "EstCod", .type = FieldType::Int16,
//                      .caption = "Código", .picture = "###0;-##0"},
//                     {.field = "EstDesc", .type = FieldType::Text, .size = 15,
//                      .caption = "Descripción"}});
//   grid.Create();                                 // the work table
//   TableRowSource rows(db, "ESTCIVIL", "IESTCIVIL", {"EstCod", "EstDesc"});
//   grid.SetSource(&rows);
//   grid.Load(SubfileGrid::kFullReload, -1);       // about one page
//   grid.EnsureRows(firstVisible, visibleCount);   // more as the user scrolls
//   grid.Close();                                  // drops the work table
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/database/dao.h"
#include "runtime/database/schema.h"
#include "runtime/values/value.h"

namespace kodavi {

// One column of a grid and the field of the work table behind it.
struct GridColumn {
    std::string field{};                // work-table field (the attribute's name)
    FieldType type = FieldType::Text;   // AutoNumber is stored as Int32
    int size = 0;                       // text length; 0 on a text column: a memo (never sorted)
    std::string caption{};              // header text
    std::string picture{};              // display picture; empty: dates "dd/mm/yyyy", numbers plain
    int width = 0;                      // twips; 0: the view's default
    bool visible = true;
    bool locked = true;                 // work-with lists and prompts lock every column
    int digits = 0;                     // editable numbers: digits (whole length with decimals)
    int decimals = 0;
    // A lookup column's value list: the cell holds a key and shows its text;
    // the view offers the keys with their texts in a drop-down.
    std::vector<Value> listKeys{};
    std::vector<std::string> listTexts{};
    // A lookup column whose cell shows nothing for a key its list does not
    // hold; the key itself stays in the work table and sorts by its letter.
    bool unlistedBlank = false;
    // A check box: the cell holds 1 (ticked) or 0 and the view shows the box.
    bool checkBox = false;
    // A line's key: typed on the new-row line only, locked on every row that
    // exists.
    bool newRowOnly = false;
    // A text column's own order for a header click (negative, 0, positive
    // as a sorts before, with or after b), such as the order a reader
    // expects names in; unset: the work table's comparison.
    std::function<int(std::string_view a, std::string_view b)> textOrder{};
    // A number column shown under the regional settings (its picture's "."
    // as their decimal separator, "," as their thousands separator) instead
    // of the screens' fixed "." and ",".
    bool regional = false;
};

// Font attributes of a grid: its own, its header's, and named style sets
// that cells can be shown with (a column's own set is named by its number
// and "SC": "3SC"). The character set is kept for callers that ask for it;
// the views draw every font in Unicode.
struct GridFont {
    std::string name{};  // empty: the view's default
    double size = 0;     // points; 0: the view's default
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charset = 0;
};
struct GridStyleSet {
    std::string name;
    GridFont font;
};

// The column for a field of a table, with its type and size.
GridColumn ColumnOf(const TableDef& table, const std::string& field, std::string caption,
                    std::string picture = {}, int width = 0);

// Where a grid's rows come from: the screen's base-table cursor.
class GridRowSource {
public:
    virtual ~GridRowSource() = default;
    // Positions on the first row to load (a start-from filter seeks ">=").
    virtual void First() = 0;
    virtual bool AtEnd() = 0;
    virtual void Next() = 0;
    // Copies the current row into `row`, one value per grid column; false
    // when the row does not pass the screen's conditions.
    virtual bool Read(std::vector<Value>& row) = 0;
};

// The rows of one table along one of its indexes.
class TableRowSource : public GridRowSource {
public:
    // fields: one table field per grid column.
    TableRowSource(Database& db, const std::string& table, const std::string& index,
                   std::vector<std::string> fields);
    ~TableRowSource() override;

    // When set and it gives a key, loading starts at the first row at or
    // after it (">=" on the index) instead of the first row.
    std::function<std::optional<std::vector<Value>>()> startKey;
    // When set, rows for which it answers false are left out.
    std::function<bool(const std::vector<Value>& row)> condition;
    // When set, fills a row instead of the plain copy of `fields`.
    std::function<void(Recordset& cursor, std::vector<Value>& row)> reader;

    Recordset& Cursor() { return *cursor_; }

    void First() override;
    bool AtEnd() override;
    void Next() override;
    bool Read(std::vector<Value>& row) override;

private:
    std::unique_ptr<Recordset> cursor_;
    std::vector<std::string> fields_;
};

// The rows of a bound SQL query (joins, an ordering of its own), read forward
// a page at a time like the table source. The query runs afresh at every
// full reload with the parameters of that moment; typed values reach it only
// as bound parameters, never as SQL text.
//
//   SqlRowSource rows(db, "SELECT A.ArtCod, A.ArtDesc, R.RubDesc FROM ARTICULO A "
//                         "JOIN RUBRO R ON R.RubCod = A.RubCod WHERE A.ArtCod >= ? "
//                         "ORDER BY A.ArtCod");
//   rows.parameters = [&] { return std::vector<Value>{Value(fromCode)}; };
//   grid.SetSource(&rows);
class SqlRowSource : public GridRowSource {
public:
    // columns: the query's column for each grid column, by name; empty: the
    // grid's columns are the query's first columns in order.
    SqlRowSource(Database& db, std::string sql, std::vector<std::string> columns = {});
    ~SqlRowSource() override;

    // The bound parameters, asked for at every full reload (unset: none).
    std::function<std::vector<Value>()> parameters;
    // When set, rows for which it answers false are left out.
    std::function<bool(const std::vector<Value>& row)> condition;

    void First() override;
    bool AtEnd() override;
    void Next() override;
    bool Read(std::vector<Value>& row) override;

private:
    Database& db_;
    std::string sql_;
    std::vector<std::string> names_;
    std::vector<int> positions_;  // the query's column of each grid column
    std::unique_ptr<Query> query_;
};

// The grid sorter: renumbers the loaded rows of a work table by one column.
// The first sort of a column is ascending, each further one reverses it.
class GridSorter {
public:
    Database* SubBase = nullptr;  // the temporary database
    std::string SubTName;         // the work table
    // The grid's columns (setting them resets the per-column flags).
    void SubControl(const std::vector<GridColumn>& columns);

    // Sorts by column ColIndex (0-based). Sord, when given, says how the
    // column was last sorted: 0 as if descending (this sort is ascending),
    // 1 as if ascending (this sort is descending). Does nothing on an empty
    // work table or a memo column. Returns whether the rows were renumbered.
    bool Reorder(int ColIndex, std::optional<int> Sord = std::nullopt);

    bool IndexCreated(int column) const;
    bool LastSortAscending(int column) const;

private:
    bool ReorderByTextOrder(const GridColumn& col, bool ascending);

    std::vector<GridColumn> columns_;
    std::vector<bool> indexCreated_;
    std::vector<bool> lastAscending_;
};

class SubfileGrid {
public:
    static constexpr int kPageSize = 100;
    static constexpr int kFullReload = 1;
    static constexpr int kNextPage = 2;
    static constexpr int kEverything = 3;
    // The line loading everything reads up to.
    static constexpr int kLoadAllLine = 100000;

    // onePass: every qualifying row is loaded at once, without the page stop.
    explicit SubfileGrid(std::vector<GridColumn> columns, bool onePass = false);
    ~SubfileGrid();
    SubfileGrid(const SubfileGrid&) = delete;
    SubfileGrid& operator=(const SubfileGrid&) = delete;

    const std::vector<GridColumn>& Columns() const { return columns_; }
    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    bool OnePass() const { return onePass_; }

    // --- The work table ---------------------------------------------------------
    // Creates it in the temporary database under a new name (five digits and
    // "_vn"). On failure the reason is shown (" Error creating SubFile" and the
    // error number, or "Serializer Error" after ten names in use) and the grid
    // stays without rows.
    bool Create();
    // Drops the work table and the sorter (the screen's unload).
    void Close();
    bool IsOpen() const { return open_; }
    const std::string& TableName() const { return table_; }

    // --- Loading -----------------------------------------------------------------
    void SetSource(GridRowSource* source) { source_ = source; }
    GridRowSource* Source() const { return source_; }
    // kFullReload empties the work table and loads from the source's first
    // row; kNextPage and kEverything go on where the last load stopped. A
    // paged load stops once line uptoLine + one page is written and more
    // than one page was read; a one-pass grid always reads to the end.
    void Load(int action, int uptoLine);
    void LoadAll() { Load(kEverything, kLoadAllLine); }
    // The view asks for `count` rows from `firstRow`: when they come within
    // a page of the last line written, the next rows are loaded.
    void EnsureRows(int firstRow, int count);
    bool AllLoaded() const { return allLoaded_; }
    // Whether the last load failed (the reason was shown): the grid does not
    // hold what its source has. A later full reload that succeeds clears it.
    bool LoadFailed() const { return loadFailed_; }
    bool IsEmpty() const { return lastLine_ < 0; }
    int LastLine() const { return lastLine_; }
    int RowCount() const { return lastLine_ + 1; }
    // Base rows read by the last load call (for tests and measurements).
    int RowsReadLastLoad() const { return readLastLoad_; }

    // --- Editable grids (the line grids of two-level entry screens) -------------
    // With add-new the grid shows an empty new-row line after the last row,
    // at line RowCount(); it may become current.
    void SetAllowAddNew(bool allow);
    bool AllowAddNew() const { return allowAddNew_; }
    bool IsNewRowLine(int row) const { return allowAddNew_ && row == RowCount(); }
    // What is typed on the new-row line before it is written.
    void SetNewRowValues(std::vector<Value> values);
    const std::vector<Value>& NewRowValues() const { return newRow_; }
    void SetColumnLocked(int column, bool locked);
    // Makes a column a line key: enterable on the new-row line only.
    void SetColumnNewRowOnly(int column, bool newRowOnly);
    // Whether a cell takes no input: its column is locked, or it is a line
    // key on a row that exists.
    bool CellLocked(int row, int column) const;
    // The value list of a lookup column (keys and the texts shown for them).
    void SetColumnList(int column, std::vector<Value> keys, std::vector<std::string> texts);
    // Sets one cell of a row (or of the new-row line).
    void SetCell(int row, int column, const Value& value);
    // Appends a row at the next line; returns its line.
    int AddRow(const std::vector<Value>& row);
    // The grid's write event: stores the values of a row that exists.
    bool WriteRow(int row, const std::vector<Value>& values);
    // Removes a row; the rows after it move one line up.
    bool DeleteRow(int row);

    // --- Reading rows back -------------------------------------------------------
    // The rows at lines firstRow .. firstRow + count - 1 that exist, in
    // order; loads nothing.
    std::vector<std::vector<Value>> ReadRows(int firstRow, int count) const;
    // One row's values; empty when there is no such line.
    std::vector<Value> RowValues(int row) const;
    // A value as the column shows it (its picture; null as 0 or empty).
    std::string CellText(int column, const Value& value) const;
    // A typed cell read as the column's type (a lookup column: the key of
    // the text, 0 when it is not listed): numbers through the bounded
    // readers with the column's digits (clamped with a beep, unreadable
    // text 0), dates by the column's picture (invalid text: the empty date).
    Value CellValue(int column, const std::string& text) const;

    // --- The current cell and the scroll position ----------------------------------
    int CurrentRow() const { return currentRow_; }
    int CurrentColumn() const { return currentColumn_; }
    int TopRow() const { return topRow_; }
    // The user moved (row -1: no current row); the views are not told.
    void SetCurrent(int row, int column = -1);
    void SetTopRow(int row) { topRow_ = row < 0 ? 0 : row; }
    // Moves to a row and scrolls it to the given top row; the views follow.
    void MoveTo(int row, int topRow);
    // The grid's focus rule: with no current column the first visible,
    // unlocked column (0 when all are locked); with no current row row 0.
    void EnsureCurrentCell();

    // Reloads from the first row. With keepPosition the current row's line
    // and its height in the view survive: the row now at that line becomes
    // current at the same height (after an addition or deletion above it, a
    // neighbouring record).
    void Reload(bool keepPosition);

    // --- Sorting -----------------------------------------------------------------
    // Sorts the loaded rows by a column (see GridSorter) and moves to the first.
    void Sort(int column, std::optional<int> order = std::nullopt);
    const GridSorter& Sorter() const { return sorter_; }

    // --- Fonts ---------------------------------------------------------------------
    GridFont& Font() { return font_; }
    const GridFont& Font() const { return font_; }
    GridFont& HeadFont() { return headFont_; }
    const GridFont& HeadFont() const { return headFont_; }
    std::vector<GridStyleSet>& StyleSets() { return styleSets_; }
    const std::vector<GridStyleSet>& StyleSets() const { return styleSets_; }
    // The font a column's cells are shown with: its own style set, else
    // the grid's font.
    const GridFont& ColumnFont(int column) const;
    // The views redraw after a change of fonts.
    void FontsChanged() { NotifyReset(); }

    // --- Views -------------------------------------------------------------------
    class Listener {
    public:
        virtual ~Listener() = default;
        // The rows were replaced (reload, sort, close).
        virtual void GridReset() = 0;
        // Rows were added at the end.
        virtual void GridRowsAdded() = 0;
        // The grid moved its current row and scroll position.
        virtual void GridMoved(int row, int topRow) = 0;
        // One row's values changed.
        virtual void GridRowChanged(int /*row*/) {}
        // The grid is being destroyed.
        virtual void GridGone() {}
    };
    void AddListener(Listener* listener);
    void RemoveListener(Listener* listener);

private:
    void Append(const std::vector<Value>& row);
    void NotifyReset();
    void NotifyAdded();
    void NotifyMoved();
    void NotifyChanged(int row);

    std::vector<GridColumn> columns_;
    bool onePass_;
    bool allowAddNew_ = false;
    std::vector<Value> newRow_;
    bool open_ = false;
    std::string table_;
    Database* base_ = nullptr;
    GridRowSource* source_ = nullptr;
    GridSorter sorter_;
    int lastLine_ = -1;
    bool allLoaded_ = true;
    bool loadFailed_ = false;
    bool loading_ = false;
    int readLastLoad_ = 0;
    int currentRow_ = -1;
    int currentColumn_ = -1;
    int topRow_ = 0;
    std::vector<Listener*> listeners_;
    GridFont font_;
    GridFont headFont_;
    std::vector<GridStyleSet> styleSets_;
    struct Statements;
    std::unique_ptr<Statements> stmts_;
};

// The grid helpers of the screens: positions, Tab over the enterable cells,
// and what a mouse press on a line grid means for the row being left.
namespace grid_tools {
// Move intents of a line grid: none, forward (Tab, Down, Enter), backward
// (Shift+Tab, a press on an earlier column) and up (a press on an earlier row).
inline constexpr int kNone = 0, kForward = 1, kBackward = 2, kUp = 3;

// Makes `row` current; with a position that is not negative, scrolls the
// grid so that the row shows that many rows below the top, as it did before.
void ShowBookmark(SubfileGrid& grid, int row, int position);
// Whether a line grid moved to another line. With a null new key (the
// new-row line): whether the counts differ, or the old count is 0 and
// `flag` is set; otherwise whether the keys differ as text.
bool KeyChanged(const Value& oldKey, const Value& newKey, int oldCount, int newCount, bool flag);
// A press on the cell (row, column) of a line grid: with no intent yet and
// a press on a row, up (3) for an earlier row and backward (2) for an
// earlier column of the current row; otherwise the intent stays.
void HitTest(const SubfileGrid& grid, int& direction, int row, int column);
// Tab over the visible, unlocked columns. direction 1: the next such column
// of the current row, else the first of the next row; after the last row
// the new-row line, with the columns `unlock` unlocked. direction 2: the
// previous such column, else the last of the row above, or row -1 at the
// first row. The direction is reset to 0.
void NextCell(SubfileGrid& grid, int& direction, int& column, int& row,
              const std::vector<int>& unlock = {});
}  // namespace grid_tools

}  // namespace kodavi
