#pragma once
// Screens with grids: the common base of every screen that shows subfiles,
// the list base with its refresh routine, and the two families built on it,
// work-with lists and selection prompts. A concrete list says which columns
// it shows, which table the rows come from and what its buttons open or
// return; everything else (loading by pages, sorting by a header click, the
// refresh that keeps the position, F5, the busy state while a called screen
// is open) is here.
//
// A work-with list (docs/architecture.md, "Adding a screen", has it whole):
//
//   class MaritalStatusList : public WorkListScreen {
//   public:
//       static constexpr const char* kCode = "WESTCIVILES";
//       MaritalStatusList() : WorkListScreen(kCode, "grdVN", {
//           {.field = "EstCod", .type = FieldType::Int16, .caption = "Código",
//            .picture = "###0;-##0"},
//           {.field = "EstDesc", .type = FieldType::Text, .size = 15,
//            .caption = "Descripción"}}) {}
//       const ViewDef& View() const override;   // AddWorkListControls(...)
//       int16_t VNObjDsp() { return Envelope(); }
//   protected:
//       BaseTable Base() const override { return {"ESTCIVIL", "IESTCIVIL", {"EstCod", "EstDesc"}}; }
//       void OpenEntry(Value& key, ScreenMode& mode) override {
//           OpenEntryScreen<MaritalStatusRecord>(key, mode);
//       }
//   };
//
// A selection prompt returns the chosen row through TakeRow; its filter
// fields are listed in the constructor.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/database/dao.h"
#include "runtime/screens/screen.h"
#include "runtime/screens/subfile.h"

namespace kodavi {

// A screen whose Grid controls show subfiles.
class SubfileScreen : public Screen {
public:
    // The subfile behind a grid control, or nullptr.
    SubfileGrid* GridFor(const std::string& control) const;

    // --- What the user does in a grid (the Qt grid view and test scripts) -----
    // Moves the current cell (row -1: none); no handler runs.
    void UserGridSelect(const std::string& grid, int row, int column = -1);
    // The view scrolled: `topRow` is the row now shown at the top.
    void UserGridScroll(const std::string& grid, int topRow);
    // A click on a cell: the cell becomes current, then the screen's cell
    // handler runs (inside the handler guard).
    void UserGridClick(const std::string& grid, int row, int column);
    // A mouse button pressed on a cell (1 left, 2 right, 4 middle), before
    // anything else the press does: the screen's cell mouse handler runs
    // (inside the handler guard); the current cell does not move.
    void UserGridMouseDown(const std::string& grid, int row, int column, int button);
    // A click on a column header: sorts the grid by that column (first
    // click ascending, each further click on it reverses the order).
    void UserHeaderClick(const std::string& grid, int column);
    // Text typed into a cell of an editable grid (the grid's write event);
    // false when the screen refused it.
    bool UserGridType(const std::string& grid, int row, int column, const std::string& text);
    // Tab (or Shift+Tab) in a grid: the next (previous) enterable cell.
    void UserGridTab(const std::string& grid, bool backward = false);
    // Also a focused grid whose current cell can be entered (a letter typed
    // there starts editing the cell).
    bool TakesTypedText() const override;

    // A check-box cell ticked or cleared (a click on it, Space): the cell
    // becomes current and the screen is told (OnGridCheck). False when the
    // cell is locked or the screen refused it.
    bool UserGridCheck(const std::string& grid, int row, int column, bool checked);

protected:
    SubfileScreen(std::string name, ScreenKind kind);
    // Makes `grid` the subfile of a Grid control of the view.
    void AddGrid(const std::string& control, SubfileGrid& grid);
    virtual void OnGridClick(const std::string& /*grid*/, int /*row*/, int /*column*/) {}
    virtual void OnGridMouseDown(const std::string& /*grid*/, int /*row*/, int /*column*/,
                                 int /*button*/) {}
    // The current cell of a grid is about to move to another row (or to
    // none, -1). Return false to keep it where it is.
    virtual bool OnGridMove(const std::string& /*grid*/, int /*fromRow*/, int /*toRow*/) {
        return true;
    }
    // A press on a cell, before the cell moves (line grids note the intent).
    virtual void OnGridPress(const std::string& /*grid*/, int /*row*/, int /*column*/) {}
    // Text typed into a cell; false when refused. By default grids are
    // read-only.
    virtual bool OnGridEdit(const std::string& /*grid*/, int /*row*/, int /*column*/,
                            const std::string& /*text*/) {
        return false;
    }
    // A check-box cell changed; false to refuse it. By default the cell
    // takes the new state (1 or 0); a screen that overrides this to act on
    // the change calls it first.
    virtual bool OnGridCheck(const std::string& grid, int row, int column, bool checked);
    // Tab in a grid; by default the next enterable cell (grid_tools::NextCell).
    virtual void OnGridTab(const std::string& grid, bool backward);
    // A Tab sent to a grid with enterable cells moves over its cells.
    bool TabWithin(const std::string& control, bool backward) override;
    // Moves a grid's current cell through OnGridMove; false when refused.
    bool MoveGridCell(const std::string& grid, int row, int column);
    // Writes the cell of a grid still being edited through OnGridEdit, as
    // if it were left; for a handler (a confirmation) that must see it.
    // Nothing happens when no cell is being edited.
    void WriteCellBeingEdited(const std::string& grid);
    // Reads the current row of a grid into the screen's row variables
    // before a sort or a button's work.
    virtual void ReadCurrentRow(const std::string& /*grid*/) {}
    // Whether a click on a column header sorts the grid (display lists whose
    // order is the order of entry say no).
    virtual bool SortsOnHeaderClick(const std::string& /*grid*/) const { return true; }

private:
    std::vector<std::pair<std::string, SubfileGrid*>> grids_;
};

// A screen built around one grid over one table, with the refresh routine.
class GridListScreen : public SubfileScreen {
public:
    SubfileGrid& Grid() { return grid_; }
    const SubfileGrid& Grid() const { return grid_; }
    const std::string& GridControl() const { return gridControl_; }

    // Asks the next refresh to reload (keepPosition: the current row's line
    // and height survive the reload).
    void RequestRefresh(bool keepPosition = false);
    bool RefreshRequested() const { return refreshRequested_; }
    // The refresh routine: reads the filters, and when a refresh was
    // requested reloads the grid; the screen is busy (cannot be closed)
    // meanwhile. A refresh inside a refresh does nothing.
    void RefreshList();
    // The values of the grid's current row; empty when it has none.
    std::vector<Value> CurrentRowValues() const;

    // Standard command 4 refreshes the list; 7 confirms.
    void VNMoveMnu(int index) override;

protected:
    GridListScreen(std::string name, ScreenKind kind, std::string gridControl,
                   std::vector<GridColumn> columns, bool onePass = false);

    // --- What a concrete list fills in ------------------------------------------
    // The database the rows come from (the program's database).
    virtual Database& Data();
    // The table, its index (empty: the primary) and one field per column.
    struct BaseTable {
        std::string table;
        std::string index;
        std::vector<std::string> fields;
    };
    virtual BaseTable Base() const { return {}; }
    // Or a bound SQL query (joins, an ordering of its own) with its
    // parameters, asked for at every reload, and the query's column of each
    // grid column (empty: the first columns in order). Used when Base()
    // names no table.
    struct BaseQuery {
        std::string sql;
        std::vector<std::string> columns;
    };
    virtual BaseQuery BaseSelect() const { return {}; }
    virtual std::vector<Value> QueryParameters() const { return {}; }
    // The row source; by default the table of Base() in index order, from
    // StartKey() on, or the rows of BaseSelect(); either keeps the rows
    // Condition() accepts.
    virtual std::unique_ptr<GridRowSource> OpenSource();
    virtual std::optional<std::vector<Value>> StartKey() const { return std::nullopt; }
    virtual bool Condition(const std::vector<Value>& /*row*/) const { return true; }
    // The screen's own start steps (parameters, filters), run after the
    // grid's work table exists and before the first load. Setting
    // CloseRequested closes the screen before it is shown. (UP)
    virtual void StartSteps() {}
    // Reads the filter fields at the start of every refresh.
    virtual void ReadFilters() {}
    // The Refresh event, run before every reload but the first. (SAV)
    virtual void BeforeRefresh() {}
    // Run after every reload, the first too (a count shown beside the list).
    virtual void AfterRefresh() {}
    // Whether the list's last load failed (its source could not be opened
    // or read): the list does not show what the database holds.
    bool LoadFailed() const { return sourceFailed_ || grid_.LoadFailed(); }
    // Blank and show the row variables after a reload.
    virtual void BlankRowVariables() {}  // BLV
    virtual void ShowRowVariables() {}   // DSV

    // --- The envelope's steps (derived screens call these when overriding) ----
    // Start creates the work table, runs StartSteps, opens the source and
    // loads the first page; concrete screens put their start steps in
    // StartSteps instead.
    void Start() override;
    void OnUnload() override;
    // F5 requests a refresh and runs it.
    bool OnKeyDown(int keyCode, int shift) override;
    // The grid's focus event: the refresh routine, then a current cell.
    void OnGotFocus(const std::string& control) override;

private:
    std::string gridControl_;
    SubfileGrid grid_;
    std::unique_ptr<GridRowSource> source_;
    bool refreshRequested_ = false;
    bool keepPosition_ = false;
    bool firstLoad_ = true;
    bool refreshing_ = false;
    bool sourceFailed_ = false;
    void OpenRowSource();
};

// Work-with lists: a grid over one table with the buttons Btn_mas (add),
// Btn_menos (delete) and Btn_edit (change) and the matching menu entries
// "Agregar", "Borrar", "Editar"; a click in the first column displays the
// row. Each opens the list's record-entry screen and waits for it, then
// reloads the list keeping the position. Enter, a double click on the grid
// and F5 refresh the list.
class WorkListScreen : public GridListScreen {
public:
    std::vector<std::string> OwnMenuEntries() const override;
    void VNDspMnu(const std::string& id) override;
    void Vn_Enter_exec() override;

    // The add, delete, change and display events (buttons, menu entries and
    // the first column). Delete, change and display need a current row.
    void AddEvent();
    void DeleteEvent();
    void EditEvent();
    void DisplayEvent();

protected:
    WorkListScreen(std::string name, std::string gridControl, std::vector<GridColumn> columns,
                   bool onePass = false);
    // Opens the record-entry screen with a key and a mode ("INS", "DLT",
    // "UPD", "DSP") and returns once it has closed.
    virtual void OpenEntry(Value& key, ScreenMode& mode) = 0;
    // What OpenEntry usually does: opens the record-entry screen `Entry`
    // with the key in the type its VNObjDsp takes (a whole number or an
    // amount) and the mode, and takes the key back (an addition's new key).
    template <class Entry>
    static void OpenEntryScreen(Value& key, ScreenMode& mode);
    // The key of a row: its first column unless the screen says otherwise.
    virtual Value RowKey(const std::vector<Value>& row) const;
    // The key an addition starts from.
    virtual Value NewKey() const { return Value(0); }

    bool OnClick(const std::string& control) override;
    void OnDoubleClick(const std::string& control) override;
    void OnGridClick(const std::string& grid, int row, int column) override;

private:
    void CallEntry(Value key, Mode mode);
};

namespace work_list_detail {
template <class S, class K>
K KeyTypeOf(int16_t (S::*)(K&, ScreenMode&));
}  // namespace work_list_detail

template <class Entry>
void WorkListScreen::OpenEntryScreen(Value& key, ScreenMode& mode) {
    using Key = decltype(work_list_detail::KeyTypeOf(&Entry::VNObjDsp));
    if constexpr (std::is_integral_v<Key>) {
        Key k = static_cast<Key>(key.toInt());
        ScreenInstance<Entry>().VNObjDsp(k, mode);
        key = Value(static_cast<int64_t>(k));
    } else {
        Key k = key.toMoney();
        ScreenInstance<Entry>().VNObjDsp(k, mode);
        key = Value(k);
    }
}

// The standard controls of a work-with list around its grid: the grid
// itself (first in tab order), the three buttons with their tooltips and
// pictures above its right edge (captions "+", "-", "E" where a picture is
// missing), and the two hint labels below it; the
// window icon of the lists when the view has none.
void AddWorkListControls(ViewDef& view, const std::string& gridControl, int left, int top,
                         int width, int height);

// How a filter that is not a key filter keeps a row.
enum class FilterMatch {
    // The column's text holds the typed text anywhere, ignoring case; "%"
    // stands for any text and "_" for one character (LikeToPattern).
    Contains,
    // The column's text without trailing blanks matches a Like pattern,
    // exact case (LikeMatch): the typed text itself, or the pattern the
    // filter's `pattern` makes of it. The typed text is kept as typed.
    Like,
    // The column's value is at or above the typed value, read as the
    // column's type (a numeric lower bound; 0 keeps the values from 0 up).
    AtLeast,
};

// A filter field of a selection prompt. A filter left empty keeps every row.
struct PromptFilter {
    std::string control;          // the text box
    bool isKey = false;           // key filter: the load starts at the first key at or above it
    int column = 0;               // the grid column it applies to (a key filter reads the
                                  // typed value as that column's type)
    bool everyKeystroke = false;  // refresh at every keystroke, not only on leaving the field
    FilterMatch match = FilterMatch::Contains;
    // Like filters: the pattern made of the typed text ("*" + typed + "*",
    // field_text::LikeToPattern ...); unset: the typed text is the pattern.
    std::function<std::string(const std::string& typed)> pattern{};
};

// Selection prompts: a grid over one table with filter fields above it. A
// key filter positions the load at the first key at or above the typed
// value; the other filters keep the rows as their FilterMatch says. Enter, a
// double click on the grid and Btn_enter return the current row through
// TakeRow and close; without a current row nothing is returned, as with
// Btn_cancel.
class PromptScreen : public GridListScreen {
public:
    void Vn_Enter_exec() override;
    // A filter's value as stored (text filters in capitals).
    std::string FilterValue(const std::string& control) const;

protected:
    PromptScreen(std::string name, std::string gridControl, std::vector<GridColumn> columns,
                 std::vector<PromptFilter> filters, bool onePass = false);
    // The chosen row: set the screen's result parameters from it.
    virtual void TakeRow(const std::vector<Value>& row) = 0;
    // Returns the current row through TakeRow (when there is one) and closes.
    void Choose();

    void Start() override;
    std::optional<std::vector<Value>> StartKey() const override;
    bool Condition(const std::vector<Value>& row) const override;
    void ReadFilters() override;
    void OnLostFocus(const std::string& control) override;
    void OnChange(const std::string& control) override;
    bool OnClick(const std::string& control) override;
    void OnDoubleClick(const std::string& control) override;

private:
    const PromptFilter* FilterOf(const std::string& control) const;
    // Stores a filter field's text; true when it changed.
    bool StoreFilter(const PromptFilter& filter);

    std::vector<PromptFilter> filters_;
    std::vector<std::string> values_;  // stored values, one per filter
};

}  // namespace kodavi
