#include "export/export_screens.h"

#include "export/wexportar.h"
#include "runtime/screen_registry.h"

namespace kodavi {

void RegisterExportScreens() { RegisterScreenCall("WEXPORTAR", &WEXPORTAR::VNObjDsp); }

}  // namespace kodavi
