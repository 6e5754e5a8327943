/*
 * Builds the six grid columns of a dated-line table and runs the screen shared by the rate-table
 * entries, where a header record carries its lines in a grid. The constructor binds the grid to
 * the lines table through SetLineGrid and ties the interest lookup to the interest column, which
 * StartSteps then fills. Cell edits pass through OnGridEdit, which refuses an unreadable date or a
 * line number already stored before handing over to the base class. LineRule checks the number
 * again when a line is written in insert mode. LineExists and LineDeleteAllowed each seek a table
 * with Var(1) and the line number. A right click on a date cell sends the calendar's pick back
 * through OnGridEdit.
 */
#include "taxtables/dated_lines.h"

#include "runtime/database/error_translation.h"
#include "runtime/screens/date_picker.h"
#include "runtime/system/msgbox.h"
#include "runtime/values/field_text.h"

namespace kodavi::taxtables {

// Missing entries never index out of range: a missing field or caption becomes an empty string and
// a missing width becomes 0. For example, five captions leave the check column with an empty
// caption. The column order matches kNumber to kCheck, and only the check column is locked.
std::vector<GridColumn> DatedLineColumns(const std::vector<std::string>& fields,
                                         const std::vector<std::string>& captions,
                                         const std::vector<int>& widths, FieldType checkType,
                                         int checkDigits, const std::string& checkPicture) {
    auto at = [](const std::vector<std::string>& v, size_t i) { return i < v.size() ? v[i] : std::string(); };
    auto width = [&](size_t i) { return i < widths.size() ? widths[i] : 0; };
    return {
        {.field = at(fields, 0), .type = FieldType::Int16, .caption = at(captions, 0),
         .picture = "###0;-##0", .width = width(0), .locked = false, .digits = 4},
        {.field = at(fields, 1), .type = FieldType::Currency, .caption = at(captions, 1),
         .picture = "#0.000;-0.000", .width = width(1), .locked = false, .digits = 6, .decimals = 3},
        {.field = at(fields, 2), .type = FieldType::Currency, .caption = at(captions, 2),
         .picture = "########0.00;-#######0.00", .width = width(2), .locked = false, .digits = 14,
         .decimals = 2},
        {.field = at(fields, 3), .type = FieldType::Date, .caption = at(captions, 3),
         .picture = DatedLinesScreen::kDatePicture, .width = width(3), .locked = false},
        {.field = at(fields, 4), .type = FieldType::Int16, .caption = at(captions, 4),
         .width = width(4), .locked = false, .digits = 1},
        {.field = at(fields, 5), .type = checkType, .caption = at(captions, 5), .picture = checkPicture,
         .width = width(5), .locked = true, .digits = checkDigits},
    };
}

// Members are built in their declared order (lines_, interest_, def_), so both lines_ and def_ are
// ready when the body uses them.
DatedLinesScreen::DatedLinesScreen(std::string name, std::string table, std::vector<EntryField> fields,
                                   std::vector<std::string> capitalControls,
                                   std::vector<GridColumn> columns, DatedLinesDef def)
    : TaxEntryScreen(std::move(name), std::move(table), std::move(fields), std::move(capitalControls),
                     /*keyAssigned=*/false),
      lines_(std::move(columns), /*onePass=*/true),
      def_(std::move(def)) {
    // Only one key column is declared, so the line number in column kNumber is the only grid value
    // in the line key besides the parent field.
    SetLineGrid(lines_, {.grid = def_.grid, .table = def_.table, .index = def_.index,
                         .parentField = def_.parentField, .fields = def_.fields, .keyColumns = 1});
    // interest_ supplies the values that the kInterest column offers.
    interest_.SourceControl(lines_, kInterest);
}

// Clearing first keeps a repeated start from adding the two items twice.
void DatedLinesScreen::StartSteps() {
    interest_.Clear();
    interest_.AddItem(Value(1), "Si");
    interest_.AddItem(Value(0), "No");
}

// Below level 2, Enter behaves as the base class defines it. In the grid, wasNew is read before
// ConfirmLine, because confirming may turn the new-row line into a stored row. A refused line, or
// a close requested during the confirm, stops the move.
void DatedLinesScreen::Vn_Enter_exec() {
    if (Level() != 2) {
        TaxEntryScreen::Vn_Enter_exec();
        return;
    }
    const int row = lines_.CurrentRow();
    const bool wasNew = lines_.IsNewRowLine(row);
    if (!ConfirmLine() || CloseRequested) return;
    // After a new line, the target is index RowCount, the new-row line. Otherwise it is the next
    // row. With 3 stored rows and row 1 current, next is 2.
    const int next = wasNew ? lines_.RowCount() : row + 1;
    // Beyond the last row there is nowhere to go. Landing on the new-row line (next equal to
    // RowCount) is allowed only when adding is allowed.
    if (next > lines_.RowCount() || (next == lines_.RowCount() && !lines_.AllowAddNew())) return;
    // The grid scrolls only if the cell move succeeded. A new line restarts at the number column;
    // otherwise the column is kept.
    if (MoveGridCell(def_.grid, next, wasNew ? kNumber : lines_.CurrentColumn()))
        lines_.MoveTo(next, lines_.TopRow());
}

// Any database error is reported and answered with true, so a caller treats it like a duplicate
// and writes nothing.
bool DatedLinesScreen::LineExists(const Value& number) {
    try {
        auto rs = Data().OpenTable(def_.table, def_.index);
        rs->Seek("=", {Var(1), number});
        Data().Idle();
        return !rs->NoMatch();
    } catch (const DaoError& e) {
        db_errors::HandleError(e);
        return true;
    }
}

bool DatedLinesScreen::LineRule(int column, std::vector<Value>& line) {
    const Value& v = line[static_cast<size_t>(column)];
    switch (column) {
        case kNumber:
            // The counter is reset so that a nonzero value after LineExists marks an answer caused
            // by an already reported error. Only a real match shows kMsgDuplicate.
            db_errors::LastErrorNumber() = 0;
            if (LineMode() == Mode::Insert && LineExists(v)) {
                if (db_errors::LastErrorNumber() == 0)
                    MsgBox(kMsgDuplicate, MsgButtons::Ok, MsgIcon::Exclamation);
                return false;
            }
            return true;
        case kDate:
            // The empty date (01/01/0100) is the earliest a date can be.
            if (!v.toDate().isEmpty() && v.toDate() < Date::serialOf(100, 1, 1)) {
                MsgBox(kMsgDateRange, MsgButtons::Ok, MsgIcon::Exclamation);
                return false;
            }
            return true;
        case kInterest:
            // Any value other than 0 or 1 is refused, for example 2 or -1.
            if (v.toInt() != 0 && v.toInt() != 1) {
                MsgBox(def_.interestRangeMessage, MsgButtons::Ok, MsgIcon::Exclamation);
                return false;
            }
            return true;
        default:
            return true;
    }
}

// A match in the acts table, or any database error, refuses the deletion. Only a clean NoMatch
// allows it.
bool DatedLinesScreen::LineDeleteAllowed(const std::vector<Value>& line) {
    try {
        auto rs = Data().OpenTable("DECJURESCRIBANOSSELLOSLINEAACT", def_.usageIndex);
        rs->Seek("=", {Var(1), line[kNumber]});
        Data().Idle();
        if (rs->NoMatch()) return true;
    } catch (const DaoError& e) {
        db_errors::HandleError(e);
        return false;
    }
    MsgBox(kMsgLineUsed, MsgButtons::Ok, MsgIcon::Exclamation);
    return false;
}

// A cell counts as edited only in this screen's grid, at level 2, with neither the current nor the
// initial mode set to display, and with the cell unlocked.
bool DatedLinesScreen::OnGridEdit(const std::string& grid, int row, int column, const std::string& text) {
    const bool editing = grid == def_.grid && Level() == 2 && Vn_mode != Mode::Display &&
                         InitialMode() != Mode::Display && !lines_.CellLocked(row, column);
    // CharToDate reports through the error flag. On failure, SetCurrent followed by MoveTo keeps
    // the refused cell current and visible.
    if (editing && column == kDate) {
        std::string picture = kDatePicture;
        bool error = false;
        field_text::CharToDate(text, picture, error);
        if (error) {
            MsgBox(kMsgBadDate, MsgButtons::Ok, MsgIcon::None, def_.dateTitle);
            lines_.SetCurrent(row, kDate);
            lines_.MoveTo(row, lines_.TopRow());
            return false;
        }
    }
    // Only the number typed on the new-row line is checked here. A stored line's number is left to
    // LineRule. CellValue converts the typed text to the column's value before the seek.
    if (editing && column == kNumber && lines_.IsNewRowLine(row)) {
        db_errors::LastErrorNumber() = 0;
        if (LineExists(lines_.CellValue(kNumber, text))) {
            if (db_errors::LastErrorNumber() == 0)
                MsgBox(kMsgDuplicate, MsgButtons::Ok, MsgIcon::Exclamation);
            lines_.SetCurrent(row, kNumber);
            lines_.MoveTo(row, lines_.TopRow());
            return false;
        }
    }
    // Any edit that passes, and any edit in another grid or column, reaches the base class.
    return TaxEntryScreen::OnGridEdit(grid, row, column, text);
}

void DatedLinesScreen::OnGridMouseDown(const std::string& grid, int row, int column, int button) {
    // Only button 2 on the date column of this grid opens the calendar, and only under the same
    // edit conditions as OnGridEdit.
    if (grid != def_.grid || button != 2 || column != kDate) return;
    if (Level() != 2 || Vn_mode == Mode::Display || InitialMode() == Mode::Display ||
        lines_.CellLocked(row, column))
        return;
    const bool newLine = lines_.IsNewRowLine(row);
    const std::vector<Value> values = newLine ? lines_.NewRowValues() : lines_.RowValues(row);
    // The row's values can be shorter than kDate + 1. A stored row like that is skipped, while a
    // new row opens the calendar with no date shown.
    const bool hasDate = values.size() > static_cast<size_t>(kDate);
    if (!hasDate && !newLine) return;
    const std::string shown = hasDate ? lines_.CellText(kDate, values[kDate]) : std::string();
    std::string picked;
    // The window refuses to close while the calendar is open.
    WhileBusy([&] { picked = date_picker::PickDate(shown, *this, grid, kDatePicture); });
    // An unchanged pick writes nothing. A changed pick goes through OnGridEdit and gets the same
    // date validation as typed text.
    if (picked != shown) OnGridEdit(grid, row, kDate, picked);
}

}  // namespace kodavi::taxtables
