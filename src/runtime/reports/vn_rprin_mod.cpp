/*
 * Hands the viewer language to VNRView's shared instance, answering its result unchanged.
 */
#include "runtime/reports/vn_rprin_mod.h"

#include "runtime/reports/vnrview.h"

namespace kodavi::VN_RPRIN_MOD {

int SetLanguage(std::string& language) {
    return VNRView::Instance().SetLang(language);
}

}  // namespace kodavi::VN_RPRIN_MOD
