#include "registries/code_selection_list.h"

namespace kodavi {

int16_t CodeSelectionList::ShowFor(int16_t& code) {
    return Envelope([&] { result_ = 0; }, [&] { code = result_; });
}

void CodeSelectionList::TakeRow(const std::vector<Value>& row) {
    result_ = static_cast<int16_t>(row.empty() ? 0 : row.front().toInt());
}

bool CodeSelectionList::OnClick(const std::string& control) {
    if (control == "Btn_enter1") {
        // The filter just typed reloads the list first; its first row is chosen.
        RefreshList();
        if (Grid().CurrentRow() < 0 && Grid().RowCount() > 0) Grid().EnsureCurrentCell();
        Choose();
        return true;
    }
    if (control == "Btn_cancel1") {
        CloseRequested = true;
        return true;
    }
    return PromptScreen::OnClick(control);
}

}  // namespace kodavi
