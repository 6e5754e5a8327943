#include "taxtables/rate_type_lists.h"

#include <algorithm>

#include "runtime/values/trim.h"

namespace kodavi::taxtables {

namespace {

constexpr const char* kAdd = "Btn_mas";
constexpr const char* kDelete = "Btn_menos";
constexpr const char* kEdit = "Btn_edit";
constexpr const char* kView = "Btn_ver";

// The types in code order up to the first special code. A compare code the
// list does not know is kept as stored (the column sorts by the letter) and
// shows no caption.
class BelowSpecialCodes : public TableRowSource {
public:
    BelowSpecialCodes(Database& db, const RateTypesListDef& def)
        : TableRowSource(db, def.table, def.index, def.fields), def_(def) {}
    // The load stops at the first special code instead of reading on.
    bool AtEnd() override {
        return TableRowSource::AtEnd() ||
               Cursor().Get(def_.fields.front()).toInt() >= RateTypesList::kFirstSpecialCode;
    }

private:
    const RateTypesListDef& def_;
};

std::vector<GridColumn> WithUnlistedBlank(std::vector<GridColumn> columns) {
    columns.at(RateTypesList::kCompareColumn).unlistedBlank = true;
    return columns;
}

}  // namespace

RateTypesList::RateTypesList(std::string name, std::string gridControl, std::vector<GridColumn> columns,
                             RateTypesListDef def)
    : TaxWorkList(std::move(name), WithUnlistedBlank(std::move(columns)), std::move(gridControl)),
      def_(std::move(def)) {}

GridListScreen::BaseTable RateTypesList::Base() const { return {def_.table, def_.index, def_.fields}; }

std::unique_ptr<GridRowSource> RateTypesList::OpenSource() {
    return std::make_unique<BelowSpecialCodes>(Data(), def_);
}

void RateTypesList::StartSteps() {
    compare_.SourceControl(Grid(), kCompareColumn);
    compare_.Clear();
    for (const auto& [code, caption] : def_.compareCodes) compare_.AddItem(Value(code), caption);
    // U17: the list only shows.
    SetEnabled(kAdd, false);
    SetEnabled(kEdit, false);
    SetEnabled(kDelete, false);
}

void RateTypesList::BlankRowVariables() {
    rowVars_.assign(def_.fields.size(), Value());
    rowVars_[kCodeColumn] = Value(0);
    rowVars_[kDetailColumn] = Value(std::string());
    rowVars_[kCompareColumn] = Value(std::string());
    if (rowVars_.size() > 3) rowVars_[3] = Value(0);
}

void RateTypesList::ReadGridRow() {
    const auto row = CurrentRowValues();
    if (row.empty()) return;  // no current row: the variables stay as they are
    rowVars_ = row;
    // The code of the lookup's entry: none for a code it does not list.
    if (compare_.GetOrd(rowVars_[kCompareColumn]) < 0)
        rowVars_[kCompareColumn] = Value(std::string());
}

void RateTypesList::WriteGridRow(int row) {
    std::vector<Value> values = rowVars_;
    const std::string detail = TrimTrailingBlanks(values[kDetailColumn].toText());
    values[kDetailColumn] = Value(Capitals(detail));
    if (compare_.GetOrd(values[kCompareColumn]) < 0) values[kCompareColumn] = Value(std::string());
    Grid().WriteRow(row, values);
}

void RateTypesList::Display(int16_t code) {
    Value key(static_cast<int64_t>(code));
    ScreenMode mode = Mode::Display;
    const bool wasBusy = IsBusy;
    IsBusy = true;  // the list refuses to close while its entry is open
    try {
        OpenEntry(key, mode);
    } catch (...) {
        IsBusy = wasBusy;
        throw;
    }
    IsBusy = wasBusy;
}

void RateTypesList::ShowCurrent() {  // U14
    ReadGridRow();
    RunEntry(Mode::Display, /*keepPosition=*/false);
}

void RateTypesList::ShowFromDetail(int row) {  // U16
    ReadGridRow();
    Display(static_cast<int16_t>(rowVars_[kCodeColumn].toInt()));
    if (row >= 0 && row < Grid().RowCount()) WriteGridRow(row);
}

bool RateTypesList::OnClick(const std::string& control) {
    if (control == kView) {
        ShowCurrent();
        return true;
    }
    // The add, delete and change buttons are never enabled.
    return control == kAdd || control == kDelete || control == kEdit;
}

void RateTypesList::OnGridClick(const std::string& grid, int row, int column) {
    if (grid == GridControl() && column == kDetailColumn && row >= 0 && row < Grid().RowCount())
        ShowFromDetail(row);
}

void RateTypesList::VNDspMnu(const std::string& id) {
    const auto& ids = def_.menuIds;
    const auto it = std::find(ids.begin(), ids.end(), id);
    if (it == ids.end()) {
        Screen::VNDspMnu(id);
        return;
    }
    // The add, delete and change entries belong to the disabled buttons.
    if (it - ids.begin() == 3) RunHandler([this] { ShowCurrent(); });
}

ViewDef RateListView(const RateListPlace& p) {
    ViewDef v{.caption = p.caption, .left = 45, .top = 420, .width = p.width, .height = p.height,
              .icon = "Imagenes\\Folder.ico", .background = kBackground, .backColor = kListBlue};
    ControlDef add = ListPictureButton(kAdd, "Imagenes\\BotonMas.jpg", "+", p.buttonsLeft, p.buttonsTop[0], 1);
    ControlDef del = ListPictureButton(kDelete, "Imagenes\\BotonMenos.jpg", "-", p.buttonsLeft, p.buttonsTop[1], 2);
    ControlDef edit = ListPictureButton(kEdit, "Imagenes\\BotonEdit.jpg", "E", p.buttonsLeft, p.buttonsTop[2], 3);
    add.enabled = del.enabled = edit.enabled = false;
    ControlDef view = ListPictureButton(kView, "Imagenes\\btnVer.jpg", "Ver", p.buttonsLeft, p.buttonsTop[3], 4);
    view.width = kViewButtonWidth;
    v.controls = {
        ListHint(p.sortHint, "(Click en cualquier columna) Para ordenar lista", p.sortHintLeft,
                 p.sortHintTop, 5800),
        ListGrid(p.gridLeft, p.gridTop, p.gridWidth, p.gridHeight, p.grid),
        add,
        del,
        edit,
        view,
        ListCloseButton(p.closeLeft, p.closeTop, p.closeWidth, p.closeHeight, 5),
        ListHint(p.refreshHint, "(F5) Para actualizar lista", p.refreshHintLeft, p.refreshHintTop, 3600),
    };
    return v;
}

}  // namespace kodavi::taxtables
