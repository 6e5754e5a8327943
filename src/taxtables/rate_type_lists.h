#pragma once
// What the act types list and the fee types list share: every type with a
// code below 900 in code order (the codes from 900 up carry the year's
// special values and are never listed), the compare code shown by its
// caption, and a view of one type in its entry screen. The add, delete and
// change buttons stay disabled: these lists never change their table.
// A view through Btn_ver reloads the list from its first row; a view from a
// click on a "Detalle" cell rewrites that row in capitals and reloads
// nothing.
#include <string>
#include <utility>
#include <vector>

#include "runtime/screens/lookup_combo.h"
#include "taxtables/tax_screens.h"

namespace kodavi::taxtables {

struct RateTypesListDef {
    std::string table;
    std::string index;
    std::vector<std::string> fields;  // code, detail, compare code [, with-fee flag]
    // The compare codes and their captions, in list order.
    std::vector<std::pair<std::string, std::string>> compareCodes;
    // The list's menu entries: add, delete, change, view.
    std::vector<std::string> menuIds;
};

class RateTypesList : public TaxWorkList {
public:
    // Codes from this one up are never listed.
    static constexpr int kFirstSpecialCode = 900;
    // The grid's columns, which are also the places of the row variables.
    static constexpr int kCodeColumn = 0, kDetailColumn = 1, kCompareColumn = 2;

    std::vector<std::string> OwnMenuEntries() const override { return def_.menuIds; }
    void VNDspMnu(const std::string& id) override;

    // Btn_ver: the current row in its entry screen, then a reload from the
    // first row.
    void ShowCurrent();
    // A click on a "Detalle" cell: the row in its entry screen, then the
    // row written back with its detail right-trimmed in capitals.
    void ShowFromDetail(int row);
    // The row variables: the current row as last read (blank after a reload).
    const std::vector<Value>& RowVariables() const { return rowVars_; }

protected:
    RateTypesList(std::string name, std::string gridControl, std::vector<GridColumn> columns,
                  RateTypesListDef def);

    BaseTable Base() const override;
    std::unique_ptr<GridRowSource> OpenSource() override;
    // The compare lookup on column 2 and the three disabled buttons.
    void StartSteps() override;
    void BlankRowVariables() override;
    bool OnClick(const std::string& control) override;
    void OnGridClick(const std::string& grid, int row, int column) override;

private:
    void ReadGridRow();
    void WriteGridRow(int row);
    // Opens the entry screen in display mode on a code; the list cannot be
    // closed meanwhile.
    void Display(int16_t code);

    RateTypesListDef def_;
    LookupCombo compare_;
    std::vector<Value> rowVars_;
};

// The controls of a list window: the grid, the three disabled buttons and
// Btn_ver at `buttonsLeft` from `buttonsTop` (with the given steps), the
// close button, the two hints and the background.
struct RateListPlace {
    std::string caption;
    int width, height;
    std::string grid;
    int gridLeft, gridTop, gridWidth, gridHeight;
    int buttonsLeft;
    std::vector<int> buttonsTop;  // add, delete, change, view
    int closeLeft, closeTop, closeWidth, closeHeight;
    std::string sortHint, refreshHint;
    int sortHintLeft, sortHintTop, refreshHintLeft, refreshHintTop;
};
ViewDef RateListView(const RateListPlace& place);

}  // namespace kodavi::taxtables
