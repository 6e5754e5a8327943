#pragma once

namespace kodavi {

// Registers the screens of the declarations: the deed panel WESCRITURAS
// (args: the declaration's key as an amount and the mode text "A", "M" or
// "V"; both come back).
void RegisterDeedsScreens();

}  // namespace kodavi
