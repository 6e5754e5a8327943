/*
 * Binds the export and maintenance screen codes to their VNObjDsp entry points and installs the
 * menu's agent-deletion hook, which asks and then deletes on the given database.
 */
#include "export/export_screens.h"

#include "export/declarations_maintenance.h"
#include "export/temporary_files_panel.h"
#include "export/deed_status_list.h"
#include "export/export_panel.h"
#include "export/delete_all_panel.h"
#include "runtime/shell/app_menu.h"
#include "runtime/screens/screen_registry.h"

namespace kodavi {

void RegisterExportScreens() {
    // A caller opening a screen by this code reaches that class's VNObjDsp.
    RegisterScreenCall("WEXPORTAR", &ExportPanel::VNObjDsp);
    RegisterScreenCall("WESTADOS", &DeedStatusList::VNObjDsp);
    RegisterScreenCall("WBORRATEMP", &TemporaryFilesPanel::VNObjDsp);
    RegisterScreenCall("WRESET", &DeleteAllPanel::VNObjDsp);
    // "Eliminar Agente": its menu entry is never enabled.
    app_menu::Hooks().deleteAgent = [](Database& db) { agent_deletion::AskAndDelete(db); };
}

}  // namespace kodavi
