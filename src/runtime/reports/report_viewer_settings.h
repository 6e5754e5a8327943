// VN_RPRIN_MOD — the report viewer's settings
#pragma once
// Settings of the report viewer.
#include <string>

namespace kodavi::report_viewer_settings {

// Sets the viewer's language ("spa"); the text is lower-cased in place.
// Answers the report library's value.
int SetLanguage(std::string& language);

}  // namespace kodavi::report_viewer_settings
