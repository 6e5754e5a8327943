#pragma once
// A prompt list with one name filter, typed in capitals: the filter is taken
// when its box is left or the list reloads while it has the focus, and a new
// filter puts the cursor back on the first row. How a typed filter is taken
// is each list's own rule.
#include <string>

#include "runtime/screens/grid_screen.h"

namespace kodavi {

class OneFilterPrompt : public PromptScreen {
protected:
    using PromptScreen::PromptScreen;

    virtual const char* FilterBox() const = 0;
    // Takes what the filter box holds; sets toFirstRow_ and asks for a
    // reload when the filter changed.
    virtual void StoreFilter() = 0;

    void ReadFilters() override;
    void ShowRowVariables() override;
    void OnLostFocus(const std::string& control) override;
    void OnChange(const std::string& control) override;

    bool toFirstRow_ = false;
};

}  // namespace kodavi
