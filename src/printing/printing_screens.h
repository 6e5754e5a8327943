#pragma once
// The screens of the documents, opened by name.

namespace kodavi {

// WBOLETADEPOSITO (args: the declaration's key), WBOLETADEPOSITOESCR (args:
// the key, given back unchanged), WCALCINT and WEVALFECHAS (no args; both
// show themselves and return at once).
void RegisterPrintingScreens();

}  // namespace kodavi
