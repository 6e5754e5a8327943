/*
 * Wires the filter box into the prompt's events: leaving it stores the filter, and typing
 * uppercases it.
 */
#include "registries/one_filter_prompt.h"

#include "registries/person_checks.h"

namespace kodavi {

void OneFilterPrompt::ReadFilters() {
    if (FocusedControl() == FilterBox()) StoreFilter();
}

void OneFilterPrompt::ShowRowVariables() {
    if (toFirstRow_ && !Grid().IsEmpty()) Grid().MoveTo(0, 0);
    // The flag clears even on an empty grid, so only the display after a new filter jumps.
    toFirstRow_ = false;
}

void OneFilterPrompt::OnLostFocus(const std::string& control) {
    if (control == FilterBox()) StoreFilter();
}

void OneFilterPrompt::OnChange(const std::string& control) {
    if (control != FilterBox()) return;
    const std::string upper = person_checks::Upper(Text(control));
    if (upper != Text(control)) SetText(control, upper);
}

}  // namespace kodavi
