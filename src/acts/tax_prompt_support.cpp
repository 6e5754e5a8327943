/*
 * Builds the shared window of the tax-table selection prompts, tests a description against the
 * typed filter, and provides CodePrompt, which turns the chosen grid row into a 16-bit code.
 * PromptView stacks the optional filter, the grid and the buttons, and sizes the grid to the space
 * the filter and the button row leave. CodePrompt's Confirmar reloads the list before choosing,
 * and its search button forces a reload.
 */
#include "acts/tax_prompt_support.h"

#include <QString>

#include <utility>

#include "runtime/values/like_pattern.h"
#include "runtime/values/trim.h"

namespace kodavi::tax_prompts {

namespace {
// Case is folded through QString, so letters outside ASCII are capitalised as well.
std::string Upper(const std::string& s) { return QString::fromStdString(s).toUpper().toStdString(); }
}  // namespace

ViewDef PromptView(const std::string& caption, int width, int height,
                   const std::string& filterControl, const std::string& filterLabel,
                   int filterLength, const std::string& gridControl, bool withSearch) {
    constexpr uint32_t kWhite = Rgb(255, 255, 255);
    ViewDef v{.caption = caption, .width = width, .height = height,
              .icon = "Imagenes\\Folder.ico", .background = "imagenes\\Maestros.jpg",
              .backColor = Rgb(48, 105, 139)};
    // The buttons sit 600 units above the bottom and the grid ends 150 above them. A height of
    // 5000 with a filter gives a grid top of 720 and a grid height of 4400 - 720 - 150 = 3530.
    const int buttonsTop = height - 600;
    int tab = 0;
    int gridTop = 240;
    if (!filterControl.empty()) {
        v.controls.push_back({.name = "lbl" + filterControl, .kind = ControlKind::Label,
                              .caption = filterLabel, .left = 240, .top = 285, .width = 1500,
                              .height = 240, .transparent = true, .wordWrap = false,
                              .bold = true, .foreColor = kWhite});
        v.controls.push_back({.name = filterControl, .kind = ControlKind::TextBox, .left = 1800,
                              .top = 240, .width = width - 2100, .height = 315,
                              .tabIndex = tab++, .maxLength = filterLength,
                              .font = "Courier New", .fontSize = 9});
        gridTop = 720;
    }
    v.controls.push_back({.name = gridControl, .kind = ControlKind::Grid, .left = 240,
                          .top = gridTop, .width = width - 480,
                          .height = buttonsTop - gridTop - 150, .tabIndex = tab++});
    // Buttons are returned rather than pushed so that isDefault or isCancel can be set first.
    // Their tab indices follow the call order, after the filter and the grid.
    const auto button = [&](const char* name, const char* cap, const char* picture, int left) {
        return ControlDef{.name = name, .kind = ControlKind::Button, .caption = cap,
                          .left = left, .top = buttonsTop, .width = 1335, .height = 345,
                          .tabIndex = tab++, .image = picture};
    };
    ControlDef enter = button("Btn_enter", "Confirmar", "Imagenes\\btnConfirmar.jpg", 240);
    enter.isDefault = true;
    v.controls.push_back(enter);
    if (withSearch) v.controls.push_back(button("Btnbuscar", "Buscar", "Imagenes\\btnBuscar.jpg", 1700));
    // width - 1575 puts the right edge of this 1335-wide button at width - 240, the grid's right
    // margin.
    ControlDef cancel = button("Btn_cancel", "Cerrar", "Imagenes\\btnCerrar.jpg", width - 1575);
    cancel.isCancel = true;
    v.controls.push_back(cancel);
    return v;
}

bool DescriptionMatches(const std::string& description, const std::string& filter) {
    // For example, the description "Compraventa   " with the filter "venta" compares "COMPRAVENTA"
    // against "*VENTA*", which matches.
    return LikeMatch(Upper(TrimTrailingBlanks(description)), "*" + Upper(filter) + "*");
}

}  // namespace kodavi::tax_prompts

namespace kodavi {

CodePrompt::CodePrompt(std::string name, std::string gridControl,
                             std::vector<GridColumn> columns, std::vector<PromptFilter> filters,
                             std::string searchButton, bool onePass)
    : PromptScreen(std::move(name), std::move(gridControl), std::move(columns),
                   std::move(filters), onePass),
      searchButton_(std::move(searchButton)) {}

void CodePrompt::TakeRow(const std::vector<Value>& row) {
    // An empty row gives 0, the same code as closing without a choice; the first column is
    // narrowed to int16_t.
    result_ = static_cast<int16_t>(row.empty() ? 0 : row.front().toInt());
}

bool CodePrompt::OnClick(const std::string& control) {
    if (control == "Btn_enter") {
        // A filter just typed reloads the list first: its first row is chosen.
        RefreshList();
        // When rows exist but none is current, the grid is given a current cell so Choose has a
        // row; on an empty list Choose runs with none.
        if (Grid().CurrentRow() < 0 && Grid().RowCount() > 0) Grid().EnsureCurrentCell();
        Choose();
        return true;
    }
    if (control == searchButton_) {
        // RequestRefresh makes the following RefreshList reread even though the filter text has
        // not changed.
        RequestRefresh();
        RefreshList();
        return true;
    }
    return PromptScreen::OnClick(control);
}

}  // namespace kodavi
