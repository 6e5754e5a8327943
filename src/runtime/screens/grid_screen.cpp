/*
 * Implements the grid screens: SubfileScreen maps grid control names to subfiles and turns what
 * the user does in a cell into guarded handler calls. GridListScreen owns one grid and its row
 * source, and runs the refresh routine that reads filters and reloads. WorkListScreen opens a
 * record-entry screen for each button or menu entry, then reloads keeping the position.
 * PromptScreen turns stored filter text into a start key and a row condition, and returns the
 * chosen row. Most user entry points first take a UserAction and give up when it is not taken,
 * then check the grid, Loaded() and FormEnabled(), and run their handler through RunHandler. A
 * refresh has two steps: RequestRefresh marks it, and RefreshList performs it.
 */
#include "runtime/screens/grid_screen.h"

#include "runtime/database/error_translation.h"
#include "runtime/values/like_pattern.h"
#include "runtime/database/program_state.h"
#include "runtime/screens/form_values.h"
#include "runtime/screens/screen_host.h"
#include "runtime/values/field_text.h"
#include "runtime/values/trim.h"

namespace kodavi {

namespace {

// A typed key filter read as the type of the key's column.
// A typed number as its box shows it: "," only separates thousands.
std::string WithoutThousands(const std::string& text) {
    // Drops every comma before Money::parse, so "1,234.50" becomes "1234.50".
    std::string out;
    for (char c : text)
        if (c != ',') out += c;
    return out;
}

Value KeyValue(const std::string& text, FieldType type) {
    switch (type) {
        case FieldType::Text: return Value(text);
        case FieldType::Currency: return Value(Money::parse(WithoutThousands(text)).value_or(Money()));
        case FieldType::Double:
            return Value(Money::parse(WithoutThousands(text)).value_or(Money()).toDouble());
        case FieldType::Date: {
            std::string picture = "dd/mm/yyyy";
            bool error = false;
            return Value(field_text::CharToDate(text, picture, error));
        }
        // With 9 digits, ValLong accepts -99999999 to 999999999; a larger typed value is clamped
        // with a beep, and text that is not a number gives 0.
        default: return Value(form_helpers::ValLong(text, 9));
    }
}

// A value at or above a bound, compared as the column's type.
bool AtLeast(const Value& value, const Value& bound, FieldType type) {
    // Text compares lexicographically after trimming trailing blanks, so "AB  " is at least "AB".
    // Types not listed compare as whole numbers through toInt.
    switch (type) {
        case FieldType::Text: return TrimTrailingBlanks(value.toText()) >= TrimTrailingBlanks(bound.toText());
        case FieldType::Currency: return value.toMoney() >= bound.toMoney();
        case FieldType::Double: return value.toDouble() >= bound.toDouble();
        case FieldType::Date: return value.toDate() >= bound.toDate();
        default: return value.toInt() >= bound.toInt();
    }
}

}  // namespace

// --- SubfileScreen ------------------------------------------------------------------

SubfileScreen::SubfileScreen(std::string name, ScreenKind kind) : Screen(std::move(name), kind) {}

// Registering a control name again replaces its subfile pointer instead of adding a second entry,
// so each control has at most one subfile. Only the pointer is kept, so the grid must outlive the
// screen's use of it.
void SubfileScreen::AddGrid(const std::string& control, SubfileGrid& grid) {
    for (auto& [name, g] : grids_) {
        if (name == control) {
            g = &grid;
            return;
        }
    }
    grids_.emplace_back(control, &grid);
}

// Linear search; a control that is not a registered grid gives nullptr, which the user entry
// points treat as nothing to do.
SubfileGrid* SubfileScreen::GridFor(const std::string& control) const {
    for (const auto& [name, g] : grids_)
        if (name == control) return g;
    return nullptr;
}

// Beyond the base screen's answer, the focused control must be an enabled grid with a current cell
// inside its column range. That column must be visible and not a check box, and the cell must not
// be locked; a row or column of -1 means no current cell.
bool SubfileScreen::TakesTypedText() const {
    if (Screen::TakesTypedText()) return true;
    const SubfileGrid* g = GridFor(FocusedControl());
    if (!g || !Enabled(FocusedControl())) return false;
    const int row = g->CurrentRow(), column = g->CurrentColumn();
    if (row < 0 || column < 0 || column >= g->ColumnCount()) return false;
    const GridColumn& c = g->Columns()[static_cast<size_t>(column)];
    return c.visible && !c.checkBox && !g->CellLocked(row, column);
}

// Only a change of row asks OnGridMove; a move within the same row is never refused. On refusal,
// MoveTo gets the kept row and the top row, and neither row nor column changes.
bool SubfileScreen::MoveGridCell(const std::string& grid, int row, int column) {
    SubfileGrid* g = GridFor(grid);
    if (!g) return false;
    if (row != g->CurrentRow() && !OnGridMove(grid, g->CurrentRow(), row)) {
        g->MoveTo(g->CurrentRow(), g->TopRow());  // the view goes back to the row kept
        return false;
    }
    g->SetCurrent(row, column);
    return true;
}

// A click within the current row only changes the column and runs no handler. A move to another
// row goes through MoveGridCell inside RunHandler, so OnGridMove may refuse it.
void SubfileScreen::UserGridSelect(const std::string& grid, int row, int column) {
    UserAction action(*this);
    if (!action.Taken()) return;
    SubfileGrid* g = GridFor(grid);
    if (!g || !Loaded() || !FormEnabled()) return;
    if (row == g->CurrentRow()) {
        g->SetCurrent(row, column);
        return;
    }
    RunHandler([&] { MoveGridCell(grid, row, column); });
}

// Locked cells are refused before any handler runs. The result is what OnGridEdit returned, which
// is false unless a screen overrides it.
bool SubfileScreen::UserGridType(const std::string& grid, int row, int column,
                                 const std::string& text) {
    UserAction action(*this);
    if (!action.Taken()) return false;
    SubfileGrid* g = GridFor(grid);
    if (!g || !Loaded() || !FormEnabled()) return false;
    if (g->CellLocked(row, column)) return false;
    ForgetPress();
    bool accepted = false;
    RunHandler([&] { accepted = OnGridEdit(grid, row, column, text); });
    return accepted;
}

// The host hands over this grid's pending edit. Nothing is written when there is none or when its
// cell is locked. There is no UserAction or FormEnabled check, so a handler already running can
// call this.
void SubfileScreen::WriteCellBeingEdited(const std::string& grid) {
    SubfileGrid* g = GridFor(grid);
    if (!g || !Loaded()) return;
    const auto edit = Host().TakeCellEdit(*this, grid);
    if (!edit || g->CellLocked(edit->row, edit->column)) return;
    OnGridEdit(grid, edit->row, edit->column, edit->text);
}

// Only columns flagged checkBox take a check. Inside the handler, a change of row must first pass
// MoveGridCell; when OnGridMove refuses it, the tick is dropped and false is returned.
bool SubfileScreen::UserGridCheck(const std::string& grid, int row, int column, bool checked) {
    UserAction action(*this);
    if (!action.Taken()) return false;
    SubfileGrid* g = GridFor(grid);
    if (!g || !Loaded() || !FormEnabled()) return false;
    if (column < 0 || column >= g->ColumnCount() || !g->Columns()[column].checkBox) return false;
    if (g->CellLocked(row, column)) return false;
    ForgetPress();
    bool accepted = false;
    RunHandler([&] {
        if (row != g->CurrentRow() && !MoveGridCell(grid, row, column)) return;
        g->SetCurrent(row, column);
        accepted = OnGridCheck(grid, row, column, checked);
    });
    return accepted;
}

// Stores 1 for ticked and 0 for cleared, always accepting the change.
bool SubfileScreen::OnGridCheck(const std::string& grid, int row, int column, bool checked) {
    SubfileGrid* g = GridFor(grid);
    if (!g) return false;
    g->SetCell(row, column, Value(checked ? 1 : 0));
    return true;
}

void SubfileScreen::UserGridTab(const std::string& grid, bool backward) {
    UserAction action(*this);
    if (!action.Taken()) return;
    if (!GridFor(grid) || !Loaded() || !FormEnabled()) return;
    ForgetPress();
    RunHandler([&] { OnGridTab(grid, backward); });
}

// NextCell fills column and row from the grid's current cell in the given direction. The move goes
// through MoveGridCell so OnGridMove may refuse it; after a successful move, MoveTo gets the new
// current row and the top row.
void SubfileScreen::OnGridTab(const std::string& grid, bool backward) {
    SubfileGrid* g = GridFor(grid);
    if (!g) return;
    int direction = backward ? grid_tools::kBackward : grid_tools::kForward;
    int column = 0, row = 0;
    grid_tools::NextCell(*g, direction, column, row);
    if (MoveGridCell(grid, row, column)) g->MoveTo(g->CurrentRow(), g->TopRow());
}

// The Tab stays inside the grid only when some column is both visible and not locked (the column
// flag, not per-cell locks). Otherwise false leaves the Tab to the caller.
bool SubfileScreen::TabWithin(const std::string& control, bool backward) {
    SubfileGrid* g = GridFor(control);
    if (!g) return false;
    for (const auto& c : g->Columns()) {
        if (c.visible && !c.locked) {
            OnGridTab(control, backward);
            return true;
        }
    }
    return false;
}

// Scrolling takes no UserAction, checks neither Loaded nor the form state, and runs no handler;
// only the top row is recorded.
void SubfileScreen::UserGridScroll(const std::string& grid, int topRow) {
    if (SubfileGrid* g = GridFor(grid)) g->SetTopRow(topRow);
}

// The order matters. OnGridPress sees the cell before it moves. MoveGridCell may then be refused
// by OnGridMove, which ends the click. OnGridClick gets the row that is now current.
void SubfileScreen::UserGridClick(const std::string& grid, int row, int column) {
    UserAction action(*this);
    if (!action.Taken()) return;
    SubfileGrid* g = GridFor(grid);
    if (!g || !Loaded() || !FormEnabled()) return;
    RunHandler([&] {
        OnGridPress(grid, row, column);
        if (!MoveGridCell(grid, row, column)) return;
        OnGridClick(grid, g->CurrentRow(), column);
    });
}

// The column is checked against the grid, but the row is passed as given, so -1 or a row past the
// end can reach OnGridMouseDown.
void SubfileScreen::UserGridMouseDown(const std::string& grid, int row, int column, int button) {
    UserAction action(*this);
    if (!action.Taken()) return;
    SubfileGrid* g = GridFor(grid);
    if (!g || !Loaded() || !FormEnabled() || column < 0 || column >= g->ColumnCount()) return;
    RunHandler([&] { OnGridMouseDown(grid, row, column, button); });
}

// ReadCurrentRow runs before Sort, so the row variables hold the row being left before the rows
// are reordered.
void SubfileScreen::UserHeaderClick(const std::string& grid, int column) {
    UserAction action(*this);
    if (!action.Taken()) return;
    SubfileGrid* g = GridFor(grid);
    if (!g || !Loaded() || !FormEnabled() || !SortsOnHeaderClick(grid)) return;
    RunHandler([&] {
        ReadCurrentRow(grid);
        g->Sort(column);
    });
}

// --- GridListScreen --------------------------------------------------------------------

GridListScreen::GridListScreen(std::string name, ScreenKind kind, std::string gridControl,
                               std::vector<GridColumn> columns, bool onePass)
    : SubfileScreen(std::move(name), kind),
      gridControl_(std::move(gridControl)),
      grid_(std::move(columns), onePass) {
    // The base class keeps a pointer to grid_, a member of this same object, so the registration
    // lasts exactly as long as the screen.
    AddGrid(gridControl_, grid_);
}

Database& GridListScreen::Data() { return ProgramDatabase(); }

// A table named in Base() wins. BaseSelect is used only when Base() names no table, and an empty
// SQL gives a nullptr source, which leaves the grid without rows. The lambdas capture this, so
// QueryParameters, StartKey and Condition are asked by the source whenever it calls them. OnUnload
// drops the source before the screen goes.
std::unique_ptr<GridRowSource> GridListScreen::OpenSource() {
    BaseTable base = Base();
    if (base.table.empty()) {
        BaseQuery query = BaseSelect();
        if (query.sql.empty()) return nullptr;
        auto source = std::make_unique<SqlRowSource>(Data(), query.sql, query.columns);
        source->parameters = [this] { return QueryParameters(); };
        source->condition = [this](const std::vector<Value>& row) { return Condition(row); };
        return source;
    }
    auto source = std::make_unique<TableRowSource>(Data(), base.table, base.index, base.fields);
    source->startKey = [this] { return StartKey(); };
    source->condition = [this](const std::vector<Value>& row) { return Condition(row); };
    return source;
}

// Every flag is reset so that a screen started again behaves as on its first start. If StartSteps
// sets CloseRequested, the source is never opened. Because firstLoad_ is true, the first
// RefreshList skips BeforeRefresh.
void GridListScreen::Start() {
    refreshRequested_ = false;
    keepPosition_ = false;
    firstLoad_ = true;
    refreshing_ = false;
    source_.reset();
    sourceFailed_ = false;
    grid_.Create();  // on failure the reason was shown and the grid stays empty
    StartSteps();
    if (CloseRequested) return;
    OpenRowSource();
    RequestRefresh();
    RefreshList();
}

// If OpenSource throws DaoError, source_ keeps what it held (nothing right after Start), and
// sourceFailed_ makes the next RefreshList try again. The grid is given source_ in either case;
// other exceptions propagate.
void GridListScreen::OpenRowSource() {
    sourceFailed_ = false;
    try {
        source_ = OpenSource();
    } catch (const DaoError& e) {
        // Shown; the next refresh (F5) tries again.
        sourceFailed_ = true;
        db_errors::HandleError(e);
    }
    grid_.SetSource(source_.get());
}

// The grid is detached before the source is destroyed, so it never points at a freed source; then
// the grid is closed.
void GridListScreen::OnUnload() {
    grid_.SetSource(nullptr);
    source_.reset();
    grid_.Close();
}

// keepPosition only accumulates. For example, RequestRefresh(true) followed by RequestRefresh()
// still keeps the position until RefreshList consumes it.
void GridListScreen::RequestRefresh(bool keepPosition) {
    refreshRequested_ = true;
    keepPosition_ = keepPosition_ || keepPosition;
}

// The refreshing_ guard makes a nested call, such as one from a handler fired during the reload,
// return at once.
void GridListScreen::RefreshList() {
    if (refreshing_) return;
    refreshing_ = true;
    const bool wasBusy = IsBusy;
    IsBusy = true;
    // Restore puts IsBusy back to its earlier value and clears refreshing_ on every exit,
    // including early returns and exceptions.
    struct Restore {
        GridListScreen& s;
        bool busy;
        ~Restore() {
            s.IsBusy = busy;
            s.refreshing_ = false;
        }
    } restore{*this, wasBusy};

    // Filters are read even when no refresh is pending, because ReadFilters itself requests one
    // when a filter changed.
    ReadFilters();
    if (!refreshRequested_) return;
    // The flags are consumed before the reload, so a request made during BeforeRefresh or the
    // reload stays pending for the next call.
    const bool keep = keepPosition_;
    refreshRequested_ = false;
    keepPosition_ = false;
    if (!firstLoad_) BeforeRefresh();
    firstLoad_ = false;
    if (sourceFailed_) OpenRowSource();
    grid_.Reload(keep);
    BlankRowVariables();
    ShowRowVariables();
    AfterRefresh();
}

std::vector<Value> GridListScreen::CurrentRowValues() const {
    return grid_.RowValues(grid_.CurrentRow());
}

// F5 is always consumed; it requests a refresh and runs it. Other keys go to the base screen.
bool GridListScreen::OnKeyDown(int keyCode, int shift) {
    if (keyCode == keys::F5) {
        RequestRefresh();
        RefreshList();
        return true;
    }
    return SubfileScreen::OnKeyDown(keyCode, shift);
}

// Only the grid's own focus runs the refresh routine, picking up filters changed while another
// control had the focus. EnsureCurrentCell then gives the grid a current cell.
void GridListScreen::OnGotFocus(const std::string& control) {
    if (control != gridControl_) return;
    RefreshList();
    grid_.EnsureCurrentCell();
}

// Command 4 refreshes inside the handler guard; every other index goes to the base class.
void GridListScreen::VNMoveMnu(int index) {
    if (index == 4) {
        RunHandler([this] {
            RequestRefresh();
            RefreshList();
        });
        return;
    }
    SubfileScreen::VNMoveMnu(index);
}

// --- WorkListScreen ---------------------------------------------------------------------

WorkListScreen::WorkListScreen(std::string name, std::string gridControl,
                               std::vector<GridColumn> columns, bool onePass)
    : GridListScreen(std::move(name), ScreenKind::List, std::move(gridControl),
                     std::move(columns), onePass) {}

// These captions are also the ids that VNDspMnu matches.
std::vector<std::string> WorkListScreen::OwnMenuEntries() const {
    return {"Agregar", "Borrar", "Editar"};
}

// An empty row gives an empty Value, although the events only pass non-empty rows.
Value WorkListScreen::RowKey(const std::vector<Value>& row) const {
    return row.empty() ? Value() : row.front();
}

// ReadCurrentRow runs first, so the row variables hold the row the entry screen opens from. IsBusy
// stays set while the entry screen is open and is cleared on return and on exception, which is
// rethrown without a reload. Afterwards the list reloads keeping the position.
void WorkListScreen::CallEntry(Value key, Mode mode) {
    ReadCurrentRow(GridControl());
    ScreenMode m = mode;
    IsBusy = true;
    try {
        OpenEntry(key, m);
    } catch (...) {
        IsBusy = false;
        throw;
    }
    IsBusy = false;
    RequestRefresh(true);
    RefreshList();
}

// NewKey is 0 by default; OpenEntryScreen writes back the key the entry screen settled on.
void WorkListScreen::AddEvent() { CallEntry(NewKey(), Mode::Insert); }

// Without a current row, delete, edit and display open nothing.
void WorkListScreen::DeleteEvent() {
    auto row = CurrentRowValues();
    if (!row.empty()) CallEntry(RowKey(row), Mode::Delete);
}

void WorkListScreen::EditEvent() {
    auto row = CurrentRowValues();
    if (!row.empty()) CallEntry(RowKey(row), Mode::Update);
}

void WorkListScreen::DisplayEvent() {
    auto row = CurrentRowValues();
    if (!row.empty()) CallEntry(RowKey(row), Mode::Display);
}

// An unknown control returns false, meaning not handled here.
bool WorkListScreen::OnClick(const std::string& control) {
    if (control == "Btn_mas") {
        AddEvent();
    } else if (control == "Btn_menos") {
        DeleteEvent();
    } else if (control == "Btn_edit") {
        EditEvent();
    } else {
        return false;
    }
    return true;
}

// Each menu id is tied to its button. When the view has that button and it is disabled, the entry
// does nothing; when the view lacks the button, the entry runs.
void WorkListScreen::VNDspMnu(const std::string& id) {
    if (id == "Agregar" || id == "Borrar" || id == "Editar") {
        // A menu entry does only what its button may do.
        const char* button = id == "Agregar" ? "Btn_mas" : id == "Borrar" ? "Btn_menos" : "Btn_edit";
        if (HasControl(button) && !Enabled(button)) return;
        RunHandler([&] {
            if (id == "Agregar") AddEvent();
            else if (id == "Borrar") DeleteEvent();
            else EditEvent();
        });
        return;
    }
    GridListScreen::VNDspMnu(id);
}

// Enter reloads the list rather than opening the row.
void WorkListScreen::Vn_Enter_exec() {
    RequestRefresh();
    RefreshList();
}

void WorkListScreen::OnDoubleClick(const std::string& control) {
    if (control != GridControl()) return;
    RequestRefresh();
    RefreshList();
}

// Only column 0 of a real row (row >= 0) opens display mode.
void WorkListScreen::OnGridClick(const std::string& grid, int row, int column) {
    if (grid == GridControl() && column == 0 && row >= 0) DisplayEvent();
}

// Buttons are 375 square with 60 gaps, right-aligned to the grid. For example, left 120 and width
// 6000 give buttonsLeft = 120 + 6000 - 1125 - 120 = 4875, so the last button ends at 6120, the
// grid's right edge. The buttons sit one button height plus a gap above the grid.
void AddWorkListControls(ViewDef& view, const std::string& gridControl, int left, int top,
                         int width, int height) {
    constexpr int kButton = 375;
    constexpr int kGap = 60;
    const int buttonsLeft = left + width - 3 * kButton - 2 * kGap;
    const int buttonsTop = top - kButton - kGap;
    if (view.icon.empty()) view.icon = "Imagenes\\Usuario.ico";
    view.controls.push_back({.name = gridControl, .kind = ControlKind::Grid, .left = left,
                             .top = top, .width = width, .height = height, .tabIndex = 0});
    view.controls.push_back({.name = "Btn_mas", .kind = ControlKind::Button, .caption = "+",
                             .left = buttonsLeft,
                             .top = buttonsTop, .width = kButton, .height = kButton,
                             .tabIndex = 1, .image = "Imagenes\\BotonMas.jpg",
                             .tooltip = "Agregar un ítem"});
    view.controls.push_back({.name = "Btn_menos", .kind = ControlKind::Button, .caption = "-",
                             .left = buttonsLeft + kButton + kGap, .top = buttonsTop,
                             .width = kButton, .height = kButton, .tabIndex = 2,
                             .image = "Imagenes\\BotonMenos.jpg", .tooltip = "Elimina un ítem"});
    view.controls.push_back({.name = "Btn_edit", .kind = ControlKind::Button, .caption = "E",
                             .left = buttonsLeft + 2 * (kButton + kGap), .top = buttonsTop,
                             .width = kButton, .height = kButton, .tabIndex = 3,
                             .image = "Imagenes\\BotonEdit.jpg", .tooltip = "Modificar ítem"});
    // The two hint labels split the grid's width in half, one gap below it.
    view.controls.push_back({.name = "lblActualizar", .kind = ControlKind::Label,
                             .caption = "(F5) Para actualizar lista", .left = left,
                             .top = top + height + kGap, .width = width / 2, .height = 240});
    // Two lines of room: a narrow list wraps the hint.
    view.controls.push_back({.name = "lblOrdenar", .kind = ControlKind::Label,
                             .caption = "(Click en cualquier columna) Para ordenar lista",
                             .left = left + width / 2, .top = top + height + kGap,
                             .width = width / 2, .height = 420, .align = Align::Right});
}

// --- PromptScreen ---------------------------------------------------------------------------

PromptScreen::PromptScreen(std::string name, std::string gridControl,
                           std::vector<GridColumn> columns, std::vector<PromptFilter> filters,
                           bool onePass)
    : GridListScreen(std::move(name), ScreenKind::Prompt, std::move(gridControl),
                     std::move(columns), onePass),
      filters_(std::move(filters)),
      values_(filters_.size()) {}

// Stored values are cleared before the base Start, so the first RefreshList stores whatever the
// boxes hold before loading.
void PromptScreen::Start() {
    values_.assign(filters_.size(), std::string());
    GridListScreen::Start();
}

const PromptFilter* PromptScreen::FilterOf(const std::string& control) const {
    for (const auto& f : filters_)
        if (f.control == control) return &f;
    return nullptr;
}

std::string PromptScreen::FilterValue(const std::string& control) const {
    for (size_t i = 0; i < filters_.size(); ++i)
        if (filters_[i].control == control) return values_[i];
    return {};
}

// i comes from pointer difference, so filter must be an element of filters_. Key and AtLeast
// filters are trimmed, Like filters are kept as typed, and Contains filters are upper-cased and
// trimmed. A box missing from the view is never stored. Returns true only on change, so retyping
// the same text requests no refresh.
bool PromptScreen::StoreFilter(const PromptFilter& filter) {
    const size_t i = static_cast<size_t>(&filter - filters_.data());
    if (!HasControl(filter.control)) return false;
    const std::string& typed = Text(filter.control);
    std::string value = filter.isKey || filter.match == FilterMatch::AtLeast ? TrimBlanks(typed)
                        : filter.match == FilterMatch::Like                ? typed
                                                                           : UpperTrimmed(typed);
    if (value == values_[i]) return false;
    values_[i] = value;
    return true;
}

// Only the first key filter with a value counts. Its text becomes a one-value key read as its grid
// column's type, or as Text when the column index is out of range. For example, "1,200" for an
// Int16 column becomes 1200 through ValLong.
std::optional<std::vector<Value>> PromptScreen::StartKey() const {
    for (size_t i = 0; i < filters_.size(); ++i) {
        const PromptFilter& f = filters_[i];
        if (!f.isKey || values_[i].empty()) continue;
        const auto& cols = Grid().Columns();
        const FieldType type = f.column >= 0 && f.column < static_cast<int>(cols.size())
                                   ? cols[f.column].type
                                   : FieldType::Text;
        return std::vector<Value>{KeyValue(values_[i], type)};
    }
    return std::nullopt;
}

// Key filters, empty filters and filters whose column lies outside the row are skipped. Every
// remaining filter must keep the row, and the first one that rejects it returns false.
bool PromptScreen::Condition(const std::vector<Value>& row) const {
    const auto& cols = Grid().Columns();
    for (size_t i = 0; i < filters_.size(); ++i) {
        const PromptFilter& f = filters_[i];
        if (f.isKey || values_[i].empty()) continue;
        if (f.column < 0 || f.column >= static_cast<int>(row.size())) continue;
        const Value& cell = row[static_cast<size_t>(f.column)];
        switch (f.match) {
            // The cell is upper-cased and trimmed to match the capitals the filter stored.
            case FilterMatch::Contains:
                if (!LikeMatch(UpperTrimmed(cell.toText()), field_text::LikeToPattern(values_[i])))
                    return false;
                break;
            case FilterMatch::Like:
                if (!LikeMatch(TrimTrailingBlanks(cell.toText()), f.pattern ? f.pattern(values_[i]) : values_[i]))
                    return false;
                break;
            // The type comes from the grid columns, or whole numbers when the index is past them.
            // The typed bound is converted through KeyValue for each row tested.
            case FilterMatch::AtLeast: {
                const FieldType type = f.column < static_cast<int>(cols.size())
                                           ? cols[static_cast<size_t>(f.column)].type
                                           : FieldType::Int32;
                if (!AtLeast(cell, KeyValue(values_[i], type), type)) return false;
                break;
            }
        }
    }
    return true;
}

// Every filter is stored, not only the first that changed; any change requests a refresh, which
// the RefreshList calling this performs.
void PromptScreen::ReadFilters() {
    for (const auto& f : filters_)
        if (StoreFilter(f)) RequestRefresh();
}

// Leaving a box only requests a refresh; the reload waits for the next RefreshList (grid focus,
// F5, Btn_refresh).
void PromptScreen::OnLostFocus(const std::string& control) {
    const PromptFilter* f = FilterOf(control);
    if (!f) return;
    if (StoreFilter(*f)) RequestRefresh();
    // Contains filters are shown as they are matched: in capitals.
    if (!f->isKey && f->match == FilterMatch::Contains) SetText(control, UpperTrimmed(Text(control)));
}

// Only everyKeystroke filters react to typing, and they reload at once; the others wait until
// their box is left.
void PromptScreen::OnChange(const std::string& control) {
    const PromptFilter* f = FilterOf(control);
    if (!f || !f->everyKeystroke) return;
    if (StoreFilter(*f)) {
        RequestRefresh();
        RefreshList();
    }
}

// The screen is asked to close whether or not a row was taken.
void PromptScreen::Choose() {
    auto row = CurrentRowValues();
    // Without a current row nothing is chosen: the results stay as the call
    // began, exactly as with Btn_cancel.
    if (!row.empty()) TakeRow(row);
    CloseRequested = true;
}

// Btn_refresh and Btnbuscar call RefreshList without requesting a refresh, so the list reloads
// only when ReadFilters finds a changed filter.
bool PromptScreen::OnClick(const std::string& control) {
    if (control == "Btn_enter") {
        Choose();
        return true;
    }
    if (control == "Btn_refresh" || control == "Btnbuscar") {
        RefreshList();
        return true;
    }
    return false;
}

void PromptScreen::OnDoubleClick(const std::string& control) {
    if (control == GridControl()) Choose();
}

// Enter chooses the current row, just as Btn_enter does.
void PromptScreen::Vn_Enter_exec() { Choose(); }

}  // namespace kodavi
