#pragma once
// What the act types screen and the fee types screen share: a header row of
// a rate table with its dated lines in a grid ("Historico"). Each line has
// a number typed on the new-row line, a rate, a fixed amount, a date, an
// interest flag chosen as "Si" or "No", and a check number nobody types.
// A line number already used under the header is refused as soon as it is
// typed; a date that cannot be read is refused in its cell; a line that an
// act of a stored declaration uses cannot be deleted.
#include <string>
#include <vector>

#include "runtime/screens/subfile.h"
#include "runtime/screens/lookup_combo.h"
#include "taxtables/tax_screens.h"

namespace kodavi::taxtables {

// Where the lines of one of the two rate tables live and how their
// messages read.
struct DatedLinesDef {
    std::string grid;         // the grid control
    std::string table;        // the lines' table
    std::string index;        // (header key, line number)
    std::string parentField;  // the lines' field holding the header key
    std::vector<std::string> fields;  // number, rate, fixed, date, interest, check
    std::string usageIndex;   // index of the declarations' acts on (header key, line number)
    std::string dateTitle;    // title of the box "Fecha inválida"
    std::string interestRangeMessage;
};

class DatedLinesScreen : public TaxEntryScreen {
public:
    static constexpr int kNumber = 0, kRate = 1, kFixed = 2, kDate = 3, kInterest = 4, kCheck = 5;
    static constexpr const char* kDatePicture = "dd/mm/yyyy";
    static constexpr const char* kMsgDuplicate = "Ya existe el registro";
    static constexpr const char* kMsgBadDate = "Fecha inválida";
    static constexpr const char* kMsgDateRange = "Campo Fecha fuera de rango";
    static constexpr const char* kMsgLineUsed = "Eliminación no válida, hay información en \"Linea Actos\"";

    SubfileGrid& Lines() { return lines_; }
    // At the lines, Enter writes the current line and goes on to the next
    // one (after a line added, a fresh new-row line at its first column);
    // at the header it is the record entry's confirm.
    void Vn_Enter_exec() override;
    const LookupCombo& InterestLookup() const { return interest_; }

protected:
    // columns: the six grid columns, in the order of def.fields.
    DatedLinesScreen(std::string name, std::string table, std::vector<EntryField> fields,
                     std::vector<std::string> capitalControls, std::vector<GridColumn> columns,
                     DatedLinesDef def);

    // The interest lookup of the grid: 1 "Si", then 0 "No".
    void StartSteps() override;
    // The line number must be new under the header when a line is added;
    // the date not before 01/01/0100; the interest 1 or 0.
    bool LineRule(int column, std::vector<Value>& line) override;
    // A line that an act of a stored declaration uses stays.
    bool LineDeleteAllowed(const std::vector<Value>& line) override;
    // A date that cannot be read, or a line number already used, is refused
    // in its cell, which stays current.
    bool OnGridEdit(const std::string& grid, int row, int column, const std::string& text) override;
    // A right click on a date cell, unless the screen only displays: the
    // calendar opens on the cell's date and the day chosen goes into the
    // cell as if typed.
    void OnGridMouseDown(const std::string& grid, int row, int column, int button) override;

private:
    // Whether the header on screen has a line with that number; errors are
    // reported and count as "yes", so nothing is written on a guess.
    bool LineExists(const Value& number);

    SubfileGrid lines_;
    LookupCombo interest_;
    DatedLinesDef def_;
};

// The six grid columns of a line, with the check column's type and picture.
std::vector<GridColumn> DatedLineColumns(const std::vector<std::string>& fields,
                                         const std::vector<std::string>& captions,
                                         const std::vector<int>& widths, FieldType checkType,
                                         int checkDigits, const std::string& checkPicture);

}  // namespace kodavi::taxtables
