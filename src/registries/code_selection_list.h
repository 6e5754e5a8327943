#pragma once
// A selection list over a code table whose first column is a small code:
// Confirmar reloads with the filters just typed and chooses the current (or
// first) row, Cerrar closes without a choice, and the caller gets the code
// of the row chosen, or 0.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/screens/grid_screen.h"

namespace kodavi {

class CodeSelectionList : public PromptScreen {
protected:
    using PromptScreen::PromptScreen;

    // Shows the list; `code` is out only (the value passed in is not read).
    int16_t ShowFor(int16_t& code);

    void TakeRow(const std::vector<Value>& row) override;
    bool OnClick(const std::string& control) override;

private:
    int16_t result_ = 0;
};

}  // namespace kodavi
