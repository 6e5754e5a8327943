#pragma once

namespace kodavi {

// Registers the screens over the exemptions, regimes, invested characters
// and procedure types, so that menus and panels open them by name.
void RegisterTaxTableScreens();

}  // namespace kodavi
