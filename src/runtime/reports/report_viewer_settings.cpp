/*
 * Passes the viewer language to ReportBridge's shared instance and answers its result unchanged.
 */
#include "runtime/reports/report_viewer_settings.h"

#include "runtime/reports/report_bridge.h"

namespace kodavi::report_viewer_settings {

int SetLanguage(std::string& language) {
    return ReportBridge::Instance().SetLang(language);
}

}  // namespace kodavi::report_viewer_settings
