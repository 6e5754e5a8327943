#pragma once
// The screens of the documents, opened by name.

namespace kodavi {

// CertificatePanel (args: the declaration's key), CollegeSlipPanel (args:
// the key, given back unchanged), InterestCalculatorPanel and WorkingDaysCheckPanel (no args; both
// show themselves and return at once).
void RegisterPrintingScreens();

}  // namespace kodavi
