#pragma once
// Settings of the report viewer.
#include <string>

namespace kodavi::VN_RPRIN_MOD {

// Sets the viewer's language ("spa"); the text is lower-cased in place.
// Answers the report library's value.
int SetLanguage(std::string& language);

}  // namespace kodavi::VN_RPRIN_MOD
