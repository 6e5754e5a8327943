#pragma once
// What the selection prompts over the tax tables share: their window around
// a grid and a description filter, and the description test.
#include <string>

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
