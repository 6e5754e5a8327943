// The line level of a two-level record-entry screen: the grid of the lines
// that belong to the row on screen, each line validated and written on its
// own as the user leaves it.
#include "runtime/screens/record_entry.h"

#include <algorithm>

#include "runtime/database/error_translation.h"
#include "runtime/system/msgbox.h"
#include "runtime/screens/record_entry_support.h"
#include "runtime/screens/screen_host.h"
#include "runtime/screens/form_values.h"

namespace kodavi {

using namespace record_entry_detail;

namespace {

// The lines of one row, read along the lines' index from the row's key on.
class LinesSource : public GridRowSource {
public:
    // The source keeps references to the recordset and the grid definition, so both must outlive
    // it; LoadLines builds it on the stack and unsets it from the grid before the source goes out
    // of scope.
    LinesSource(Recordset& rs, Value key, const LineGridDef& def) : rs_(rs), key_(std::move(key)), def_(def) {}
    // Seeks ">=" on the parent key alone, so the cursor lands on the first line at or after the
    // row's key; AtEnd then decides whether that line belongs to the row.
    void First() override { rs_.Seek(">=", {key_}); }
    bool AtEnd() override {
        // Stops when the cursor runs off the recordset or reaches a line whose parent field
        // differs from the key; SameKeyValue lets a key held as a double match one held as money
        // or an integer, e.g. 12.0 against 12.
        return !rs_.HasCurrent() || !SameKeyValue(rs_.Get(def_.parentField), key_);
    }
    void Next() override { rs_.MoveNext(); }
    bool Read(std::vector<Value>& row) override {
        // One cell per field of the definition, in field order; SeekLine and ProcessLine also pair
        // grid column c with field c, so columns and fields must follow the same order.
        row.resize(def_.fields.size());
        for (size_t i = 0; i < def_.fields.size(); ++i) row[i] = rs_.Get(def_.fields[i]);
        return true;
    }

private:
    Recordset& rs_;
    Value key_;
    const LineGridDef& def_;
};

}  // namespace

// --- The line level of a two-level screen ------------------------------------------------

void RecordEntryScreen::SetLineGrid(SubfileGrid& grid, LineGridDef def) {
    lineGrid_ = &grid;
    lineDef_ = std::move(def);
    // A line's key cells take input on the new-row line only, in the view too.
    for (int c = 0; c < lineDef_.keyColumns; ++c) grid.SetColumnNewRowOnly(c, true);
    // lineLocks_ records each column's lock as designed, before LockKeyColumns changes them, so
    // that lock can be applied again whenever a line is taken.
    lineLocks_.clear();
    for (const auto& c : grid.Columns()) lineLocks_.push_back(c.locked);
    AddGrid(lineDef_.grid, grid);
    // lineVars_ holds the line as typed and lineKept_ the line as read; a typed value that differs
    // from the kept one sets lineChanged_. Both start blank.
    lineVars_ = BlankLine();
    lineKept_ = lineVars_;
}

// One value per grid column, each an empty Value converted to the column's type, so later
// comparisons with typed values compare like kinds. Empty when no grid is set.
std::vector<Value> RecordEntryScreen::BlankLine() const {
    std::vector<Value> line;
    if (!lineGrid_) return line;
    for (const auto& c : lineGrid_->Columns()) line.push_back(AsType(c.type, Value()));
    return line;
}

void RecordEntryScreen::LockKeyColumns() {
    if (!lineGrid_) return;
    const bool newLine = lineGrid_->IsNewRowLine(lineRow_);
    for (int c = 0; c < lineGrid_->ColumnCount(); ++c) {
        // A column is locked when it is locked by design, or when the screen is in display mode
        // now or was opened in display mode. With keyColumns 2 on an existing row, columns 0 and 1
        // are also locked even if they are unlocked by design.
        bool locked = lineLocks_[static_cast<size_t>(c)] || Vn_mode == Mode::Display || initialMode_ == Mode::Display;
        // A line's key is typed on the new-row line only.
        if (c < lineDef_.keyColumns && !newLine) locked = true;
        lineGrid_->SetColumnLocked(c, locked);
    }
}

void RecordEntryScreen::TakeLine(int row) {
    if (!lineGrid_) return;
    lineRow_ = row;
    // An existing row is read back from the grid and edited in update mode; any other index,
    // including -1 and the new-row line past the last row, starts a blank insert.
    if (row >= 0 && row < lineGrid_->RowCount()) {
        lineVars_ = lineGrid_->RowValues(row);
        lineMode_ = Mode::Update;
    } else {
        lineVars_ = BlankLine();
        lineMode_ = Mode::Insert;
        // Clears whatever the new-row line was showing.
        if (lineGrid_->AllowAddNew()) lineGrid_->SetNewRowValues({});
    }
    lineKept_ = lineVars_;
    lineChanged_ = false;
    LockKeyColumns();
    // Only at level 2 do the screen's mode, its status panel and the delete button follow the
    // line; at level 1, Vn_mode stays the row's mode.
    if (level_ == 2) {
        Vn_mode = lineMode_;
        Host().SetStatusText(1, form_helpers::ModeText(2, Vn_mode));
        // At the lines Btn_delete deletes the current line, when it exists.
        if (HasControl("Btn_delete"))
            SetEnabled("Btn_delete", lineMode_ == Mode::Update && initialMode_ != Mode::Display);
    }
}

void RecordEntryScreen::LoadLines() {
    // Does nothing until the grid is open and a line cursor is set; the lines are those of the row
    // whose key is vars_.front().
    if (!lineGrid_ || !lineGrid_->IsOpen() || !lineCursor_) return;
    LinesSource source(*lineCursor_, vars_.front(), lineDef_);
    lineGrid_->SetSource(&source);
    lineGrid_->Load(SubfileGrid::kFullReload, SubfileGrid::kLoadAllLine);
    lineGrid_->SetSource(nullptr);
    // An error while idling after the load is ignored; the grid is already filled.
    try {
        Data().Idle();
    } catch (const DaoError&) {
    }
    // Lands on the first row, which is the new-row line when the grid is empty but can add.
    // Otherwise -1, which TakeLine treats as a blank insert.
    lineGrid_->MoveTo(lineGrid_->RowCount() > 0 || lineGrid_->AllowAddNew() ? 0 : -1, 0);
    TakeLine(lineGrid_->CurrentRow());
}

bool RecordEntryScreen::SeekLine(const std::vector<Value>& line, std::vector<Value>& stored) {
    // The key is the parent key followed by the line's key columns; for parent 7 and one key
    // column holding 3, it seeks "=" on {7, 3}.
    std::vector<Value> key{vars_.front()};
    for (int c = 0; c < lineDef_.keyColumns && c < static_cast<int>(line.size()); ++c)
        key.push_back(line[static_cast<size_t>(c)]);
    lineCursor_->Seek("=", key);
    // Idle may throw DaoError; ProcessLine, the caller, catches it.
    Data().Idle();
    // On no match, stored is left as it was.
    if (lineCursor_->NoMatch()) return false;
    stored.clear();
    const auto& cols = lineGrid_->Columns();
    for (size_t c = 0; c < lineDef_.fields.size(); ++c)
        stored.push_back(AsType(cols[c].type, lineCursor_->Get(lineDef_.fields[c])));
    return true;
}

bool RecordEntryScreen::OnGridMove(const std::string& grid, int /*fromRow*/, int toRow) {
    if (!lineGrid_ || grid != lineDef_.grid) return true;
    // The intent left by a press or a tab is used once and cleared, so it cannot steer a later
    // move.
    const int intent = intent_;
    intent_ = grid_tools::kNone;
    // Only an edited line at level 2 is checked. A backward or upward move drops it; any other
    // move must pass ConfirmLine, and returning false keeps the grid on the line being left.
    if (level_ == 2 && lineChanged_) {
        if (intent == grid_tools::kBackward || intent == grid_tools::kUp) {
            // Moving back over the lines validates nothing: what was typed
            // on the line left is dropped.
            lineVars_ = lineKept_;
            // The grid is restored too: the new-row line is blanked, and an existing row gets its
            // read values back.
            if (lineGrid_->IsNewRowLine(lineRow_))
                lineGrid_->SetNewRowValues({});
            else
                lineGrid_->WriteRow(lineRow_, lineVars_);
        } else if (!ConfirmLine()) {
            return false;
        }
    }
    TakeLine(toRow);
    return true;
}

void RecordEntryScreen::OnGridPress(const std::string& grid, int row, int column) {
    // HitTest records in intent_ where the press landed; the next OnGridMove consumes it.
    if (lineGrid_ && grid == lineDef_.grid) grid_tools::HitTest(*lineGrid_, intent_, row, column);
}

void RecordEntryScreen::OnGridTab(const std::string& grid, bool backward) {
    // Tabs in any other grid go to the base screen.
    if (!lineGrid_ || grid != lineDef_.grid) {
        SubfileScreen::OnGridTab(grid, backward);
        return;
    }
    int direction = backward ? grid_tools::kBackward : grid_tools::kForward;
    int column = 0, row = 0;
    std::vector<int> keys;
    // Only key columns that are not locked by design are passed to NextCell.
    for (int c = 0; c < lineDef_.keyColumns; ++c)
        if (!lineLocks_[static_cast<size_t>(c)]) keys.push_back(c);
    const int fromRow = lineGrid_->CurrentRow();
    const int fromColumn = lineGrid_->CurrentColumn();
    // NextCell fills column and row with the target cell for the direction.
    grid_tools::NextCell(*lineGrid_, direction, column, row, keys);
    intent_ = backward ? grid_tools::kBackward : grid_tools::kForward;
    // A forward tab on the new-row line whose target lands on the same row, at or before the
    // current column, has wrapped around the line, e.g. from the last column back to column 0.
    if (!backward && row == fromRow && column <= fromColumn && lineGrid_->IsNewRowLine(fromRow)) {
        // Tab past the end of the new-row line writes it; a new one follows.
        intent_ = grid_tools::kNone;
        // An unchanged new-row line, or one that fails its rules, keeps the focus where it is.
        if (!lineChanged_ || !ConfirmLine()) return;
        // After the insert, RowCount() is the index just past the stored rows, which TakeLine
        // treats as a fresh insert.
        const int next = lineGrid_->RowCount();
        lineGrid_->SetCurrent(next, column);
        lineGrid_->MoveTo(next, lineGrid_->TopRow());
        TakeLine(next);
        return;
    }
    // Staying on the same row only moves the cell, with no line validation.
    if (row == lineGrid_->CurrentRow()) {
        intent_ = grid_tools::kNone;
        lineGrid_->SetCurrent(row, column);
        lineGrid_->MoveTo(row, lineGrid_->TopRow());
        return;
    }
    // A move to another row goes through MoveGridCell, which may refuse it; intent_ is cleared
    // either way.
    if (MoveGridCell(grid, row, column)) lineGrid_->MoveTo(lineGrid_->CurrentRow(), lineGrid_->TopRow());
    intent_ = grid_tools::kNone;
}

bool RecordEntryScreen::OnGridEdit(const std::string& grid, int row, int column, const std::string& text) {
    // Returning false rejects the typed text; only level 2 outside display mode takes edits.
    if (!lineGrid_ || grid != lineDef_.grid || level_ != 2 || Vn_mode == Mode::Display) return false;
    // Editing a cell on another row first moves there, which runs OnGridMove's checks on the line
    // left.
    if (row != lineGrid_->CurrentRow() && !MoveGridCell(grid, row, column)) return false;
    if (lineRow_ != row) TakeLine(row);
    // The cell's lock as it is on this line (a line's key only on the new-row line).
    if (lineGrid_->Columns()[static_cast<size_t>(column)].locked) return false;
    lineVars_[static_cast<size_t>(column)] = lineGrid_->CellValue(column, text);
    // lineChanged_ is only ever set here, so typing a value back to its stored one does not clear
    // it.
    if (!SameValue(lineVars_[static_cast<size_t>(column)], lineKept_[static_cast<size_t>(column)]))
        lineChanged_ = true;
    // The grid shows what was typed until the line is written or dropped.
    if (lineGrid_->IsNewRowLine(row))
        lineGrid_->SetNewRowValues(lineVars_);
    else
        lineGrid_->WriteRow(row, lineVars_);
    return true;
}

bool RecordEntryScreen::ConfirmLine() {
    if (!lineGrid_ || level_ != 2 || Vn_mode == Mode::Display || initialMode_ == Mode::Display) return false;
    // With no current line or nothing changed there is nothing to write, and the move may go on.
    if (lineRow_ < 0 || !lineChanged_) return true;
    for (int c = 0; c < lineGrid_->ColumnCount(); ++c) {
        // Columns are checked in order. At the first rule that fails, the typed values are shown
        // in the grid and the current cell moves to that column, so the user sees the typed line
        // and the cell to correct.
        if (!LineRule(c, lineVars_)) {
            if (lineGrid_->IsNewRowLine(lineRow_))
                lineGrid_->SetNewRowValues(lineVars_);
            else
                lineGrid_->WriteRow(lineRow_, lineVars_);
            lineGrid_->SetCurrent(lineRow_, c);
            lineGrid_->MoveTo(lineRow_, lineGrid_->TopRow());
            return false;
        }
    }
    // The line is written in its own mode: insert for the new-row line, update for an existing
    // row.
    return ProcessLine(lineMode_.Kind());
}

bool RecordEntryScreen::DeleteLine() {
    if (!lineGrid_ || level_ != 2 || Vn_mode == Mode::Display || initialMode_ == Mode::Display) return false;
    // Only an existing row can be deleted, not the new-row line.
    if (lineRow_ < 0 || lineRow_ >= lineGrid_->RowCount()) return false;
    // What was typed on the line does not count: the stored line goes.
    lineVars_ = lineKept_;
    lineGrid_->WriteRow(lineRow_, lineVars_);
    return ProcessLine(Mode::Delete);
}

bool RecordEntryScreen::ProcessLine(Mode mode) {
    Vn_mode = mode;
    Host().SetStatusText(1, form_helpers::ModeText(2, Vn_mode));
    // Back restores the line's own mode and status text on every way out, including exceptions.
    struct Back {
        RecordEntryScreen& s;
        ~Back() {
            s.Vn_mode = s.lineMode_;
            s.Host().SetStatusText(1, form_helpers::ModeText(2, s.Vn_mode));
        }
    } back{*this};
    if (mode == Mode::Delete) {
        if (!LineDeleteAllowed(lineVars_)) return false;
        // A yes deletes: the box opens on "No", so a stray Enter keeps the line.
        if (Host().Message("Realmente desea eliminar estos datos?", MsgButtons::YesNoDefaultNo,
                           MsgIcon::Question, kAppTitle) != MsgAnswer::Yes)
            return false;
    }
    try {
        // For update and delete, the line is sought by its key as read. LockUnchanged puts it in
        // edit mode only if every field still equals lineKept_; otherwise nothing is written.
        if (mode != Mode::Insert) {
            std::vector<Value> stored;
            const bool found = SeekLine(lineKept_, stored);
            const auto unchanged = [&] {
                for (size_t c = 0; c < stored.size(); ++c)
                    if (!SameValue(stored[c], lineKept_[c])) return false;
                return true;
            };
            if (!LockUnchanged(*lineCursor_, found, unchanged, lineDef_.table)) return false;
        }
        if (mode == Mode::Insert) {
            // The parent field is set from the row's key. Autonumber fields are skipped so the
            // database fills them.
            lineCursor_->AddNew();
            Transaction tx(Data());
            lineCursor_->Set(lineDef_.parentField, vars_.front());
            const TableDef& def = lineCursor_->def();
            for (size_t c = 0; c < lineDef_.fields.size(); ++c) {
                const FieldDef* f = def.field(lineDef_.fields[c]);
                if (f && f->type == FieldType::AutoNumber) continue;
                lineCursor_->Set(lineDef_.fields[c], lineVars_[c]);
            }
            lineCursor_->Update();
            tx.Commit();
            // The cursor moves to the added record and lineVars_ is read back from it, which picks
            // up the values the database filled in.
            if (auto b = lineCursor_->LastModified()) {
                lineCursor_->SetBookmark(*b);
                const auto& cols = lineGrid_->Columns();
                for (size_t c = 0; c < lineDef_.fields.size(); ++c)
                    lineVars_[c] = AsType(cols[c].type, lineCursor_->Get(lineDef_.fields[c]));
            }
        } else if (mode == Mode::Update) {
            Transaction tx(Data());
            // Only non-key fields are written; key cells are locked on existing lines.
            for (size_t c = static_cast<size_t>(lineDef_.keyColumns); c < lineDef_.fields.size(); ++c)
                lineCursor_->Set(lineDef_.fields[c], lineVars_[c]);
            lineCursor_->Update();
            tx.Commit();
        } else {
            // Leaves the edit mode that LockUnchanged entered before deleting.
            if (lineCursor_->editMode() != Recordset::EditMode::None) lineCursor_->CancelUpdate();
            lineCursor_->Delete();
        }
        Data().Idle();
    } catch (const DaoError& e) {
        // A pending edit is cancelled and the error is reported; the grid and the change state are
        // kept, so the user can correct the line and try again.
        if (lineCursor_->editMode() != Recordset::EditMode::None) lineCursor_->CancelUpdate();
        db_errors::HandleError(e);
        return false;
    }
    // The error number is cleared after a successful write.
    db_errors::LastErrorNumber() = 0;

    // The grid mirrors what was written.
    const int row = lineRow_;
    if (mode == Mode::Insert) {
        lineGrid_->SetNewRowValues({});
        lineGrid_->AddRow(lineVars_);
    } else if (mode == Mode::Update) {
        lineGrid_->WriteRow(row, lineVars_);
    } else {
        lineGrid_->DeleteRow(row);
    }
    Host().SetStatusText(2, "Done");
    lineChanged_ = false;
    lineKept_ = lineVars_;
    if (mode == Mode::Insert) {
        lineMode_ = Mode::Update;  // the line now exists
        LockKeyColumns();
    } else if (mode == Mode::Delete) {
        // The current row keeps its index, or becomes the last row when the last one was deleted;
        // deleting row 4 of 5 leaves 4 rows and lands on row 3. With no rows left, now is -1.
        const int now = std::min(row, lineGrid_->RowCount() - 1);
        lineGrid_->MoveTo(now, lineGrid_->TopRow());
        TakeLine(lineGrid_->CurrentRow());
    }
    return true;
}

}  // namespace kodavi
