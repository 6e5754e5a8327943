/*
 * Queries on a form's controls and on a grid's columns. The column walkers move the grid's current
 * cell within its current row and share the Enterable test: visible and not locked.
 */
#include "runtime/screens/form_helpers.h"

namespace kodavi::form_helpers {

namespace {
bool Enterable(const SubfileGrid& grid, int column) {
    const auto& c = grid.Columns()[column];
    return c.visible && !c.locked;
}
}  // namespace

bool IsLocked(const Screen& form, const std::string& control) {
    const ControlDef* def = form.View().Find(control);
    // A control missing from the view, or one that is neither a text box nor a combo box, is
    // reported as unlocked.
    if (!def || (def->kind != ControlKind::TextBox && def->kind != ControlKind::ComboBox)) return false;
    return form.Locked(control);
}

std::optional<int> FirstEditableColumn(const SubfileGrid& grid) {
    for (int c = 0; c < grid.ColumnCount(); ++c)
        if (Enterable(grid, c)) return c;
    return std::nullopt;
}

void PrevEditableColumn(SubfileGrid& grid, int column) {
    if (column < 0 || column >= grid.ColumnCount()) return;
    // Starts at the given column, so that column is the fallback when no column at or before it
    // can be entered.
    int target = column;
    for (int c = column; c >= 0; --c) {
        if (Enterable(grid, c)) {
            target = c;
            break;
        }
    }
    grid.SetCurrent(grid.CurrentRow(), target);
}

void NextEditableColumn(SubfileGrid& grid) {
    // A current column of -1 starts the search at 0. The current column itself counts, so an
    // enterable current column stays where it is.
    for (int c = std::max(grid.CurrentColumn(), 0); c < grid.ColumnCount(); ++c) {
        if (Enterable(grid, c)) {
            grid.SetCurrent(grid.CurrentRow(), c);
            return;
        }
    }
}

bool IsLastEditableColumn(const SubfileGrid& grid) {
    // With no current column (-1), every column is checked.
    for (int c = grid.CurrentColumn() + 1; c < grid.ColumnCount(); ++c)
        if (Enterable(grid, c)) return false;
    return true;
}

}  // namespace kodavi::form_helpers
