#pragma once
// What the selection prompts over the tax tables share: their window around
// a grid and a description filter, the description test, and the choice of
// a code.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/screens/grid_screen.h"
#include "runtime/screens/screen.h"

namespace kodavi::tax_prompts {

// The window of a prompt: the filter (when filterControl is not empty) with
// its label, the grid, and the buttons Btn_enter, Btnbuscar (when
// withSearch) and Btn_cancel.
ViewDef PromptView(const std::string& caption, int width, int height,
                   const std::string& filterControl, const std::string& filterLabel,
                   int filterLength, const std::string& gridControl, bool withSearch);

// The description test: the description without trailing blanks, in
// capitals, matches "*" + the filter in capitals, as typed, + "*" (blanks
// of the filter count; "*", "?", "#" and lists keep their meaning).
bool DescriptionMatches(const std::string& description, const std::string& filter);

}  // namespace kodavi::tax_prompts

namespace kodavi {

// A prompt that hands back the code in its list's first column, or 0 when it
// is closed without a choice: Confirmar reloads with the filter just typed
// and chooses the current (or first) row; the search button reloads even
// when the filter did not change (rows added meanwhile).
class CodePrompt : public PromptScreen {
protected:
    CodePrompt(std::string name, std::string gridControl, std::vector<GridColumn> columns,
                  std::vector<PromptFilter> filters, std::string searchButton,
                  bool onePass = false);

    void TakeRow(const std::vector<Value>& row) override;
    bool OnClick(const std::string& control) override;

    int16_t result_ = 0;

private:
    std::string searchButton_;
};

}  // namespace kodavi
