#include "export/export_screens.h"

#include "export/declarations_maintenance.h"
#include "export/wborratemp.h"
#include "export/westados.h"
#include "export/wexportar.h"
#include "export/wreset.h"
#include "runtime/shell/bbarramenu_mod.h"
#include "runtime/screens/screen_registry.h"

namespace kodavi {

void RegisterExportScreens() {
    RegisterScreenCall("WEXPORTAR", &WEXPORTAR::VNObjDsp);
    RegisterScreenCall("WESTADOS", &WESTADOS::VNObjDsp);
    RegisterScreenCall("WBORRATEMP", &WBORRATEMP::VNObjDsp);
    RegisterScreenCall("WRESET", &WRESET::VNObjDsp);
    // "Eliminar Agente": its menu entry is never enabled.
    BBARRAMENU_MOD::Hooks().deleteAgent = [](Database& db) { agent_deletion::AskAndDelete(db); };
}

}  // namespace kodavi
