// VN_AXFUN, VN_GRIDS — focus and selection helpers of forms and grids
#pragma once
// The screen helpers of form_helpers that work on a form or a grid: focus,
// locking, and walking the enterable columns of a line grid.
#include <optional>
#include <string>
#include <vector>

#include "runtime/screens/screen.h"
#include "runtime/screens/subfile.h"

namespace kodavi::form_helpers {

inline void SetFocusTo(Screen& form, const std::vector<std::string>& names) { form.SetFocusTo(names); }
inline void SetInitialFocus(Screen& form) { form.SetInitialFocus(); }
inline void FocusControl(Screen& form, const std::string& control) { form.FocusControl(control); }
inline void LockControls(Screen& form) { form.LockControls(); }
// Whether the form has a control with the focus.
inline bool HasActiveControl(const Screen& form) { return form.HasActiveControl(); }
// Moves the focus as the Tab key does (in a grid: to its next enterable cell).
inline void SendTab(Screen& form) { form.SendTab(); }
// The Locked setting of a text box or combo box; false for other controls.
bool IsLocked(const Screen& form, const std::string& control);

// A column can be entered when it is visible and not locked.
// The first such column, or nothing when there is none.
std::optional<int> FirstEditableColumn(const SubfileGrid& grid);
// Makes the nearest enterable column at or before `column` current; the
// given column itself when none at or before it can be entered.
void PrevEditableColumn(SubfileGrid& grid, int column);
// Makes the first enterable column at or after the current one current;
// nothing changes when none follows.
void NextEditableColumn(SubfileGrid& grid);
// Whether no enterable column follows the current one.
bool IsLastEditableColumn(const SubfileGrid& grid);
// Progress of table and index creation: shows nothing.
inline void ShowProgress(double, double, double) {}

}  // namespace kodavi::form_helpers

namespace kodavi::grid_tools {
// Selects the whole text of a control (of a grid: of its active cell).
inline void SelectAllText(Screen& form, const std::string& control) { form.SelectAllText(control); }
}  // namespace kodavi::grid_tools
