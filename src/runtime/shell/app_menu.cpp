/*
 * Builds the main menu bar and an empty toolbar from a fixed table and runs the command behind
 * each menu id. BeginMenuInstall and BeginToolbarInstall keep the last installed name in
 * function-local statics, so a rebuild under the same name only resets options instead of
 * reinstalling. BuildMenu sets each row's enabled state from the current login. DispatchMenu and
 * HandleKey act only after a login. Compact, Backup and Restore confirm with the yes/no dialog,
 * pick a target and hand the work to a companion program before ending.
 */
#include "runtime/shell/app_menu.h"

#include <filesystem>
#include <vector>

#include "runtime/shell/companions.h"
#include "runtime/system/current_login.h"
#include "runtime/database/db_maintenance.h"
#include "runtime/system/msgbox.h"
#include "runtime/database/program_state.h"
#include "runtime/screens/screen_host.h"
#include "runtime/screens/screen_registry.h"
#include "runtime/shell/screen_dispatch.h"
#include "runtime/screens/yes_no_dialog.h"

namespace kodavi {

// Name of the installed menu, shared across calls; it is empty until the first install.
std::string& InstalledMenu() {
    static std::string name;
    return name;
}

std::string& InstalledToolbar() {
    static std::string name;
    return name;
}

bool BeginMenuInstall(MenuBarModel& mbr, MenuBarTarget* target, const std::string& name, int fixed,
                      int reserved) {
    // The same menu again keeps its entries, clears the options and resets the count; false tells
    // the caller not to add rows.
    if (InstalledMenu() == name) {
        mbr.ClearOptions();
        mbr.SetCount(fixed + reserved);
        return false;
    }
    // A different menu replaces the installed one; on the very first install there is nothing to
    // clear.
    if (!InstalledMenu().empty()) mbr.ClearMenu(false);
    InstalledMenu() = name;
    mbr.SetItemCount(fixed + reserved);
    mbr.SetItemTotal(fixed);
    mbr.SetTargetForm(target);
    return true;
}

bool BeginToolbarInstall(ToolBarModel& tb, ToolBarTarget* tbar, const std::string& name) {
    // Returns false when this toolbar is already installed, so a second build does nothing.
    if (InstalledToolbar() == name) return false;
    if (!InstalledToolbar().empty()) tb.ClearToolBar();
    InstalledToolbar() = name;
    tb.SetTBar(tbar);
    return true;
}

}  // namespace kodavi

namespace kodavi::app_menu {

namespace {

// BuildMenu passes kind == P and kind == S as two of AddMnu's flags; rows of kind S have empty
// captions and ids.
enum Kind { P, C, S };

// Who may use an entry. The state follows the login of this run and is set
// whenever the bar is built from this table.
enum Access {
    Everyone,
    Nobody,         // greyed for good
    Administrator,  // enabled only after an administrator login
    NotAdministrator  // greyed after an administrator login
};

// One menu entry: parent holds another row's index, or 0 for a top-level entry, and id is what
// DispatchMenu receives.
struct Row {
    int index;
    int parent;
    const char* caption;
    const char* id;
    Kind kind;
    // access defaults to Everyone and shortcut to none; only the import row sets a shortcut.
    Access access = Everyone;
    const char* shortcut = "";
};

// Every entry is visible. The administrator reaches the document types and
// the system parameters under "Parametros Generales": a new database has no
// document type and no filing periods, and no other screen sets them. The
// rest of that group stays greyed.
const std::vector<Row>& Rows() {
    // Indexes run from 2 to 52 without gaps, and every parent index names an earlier row.
    static const std::vector<Row> rows = {
        {2, 0, "&Archivo", "Id_archivo", P},
        {3, 2, "Importar Parámetros", "Id_importar", C, Everyone, "Shift+P"},
        {4, 2, "Exportar DDJJ", "Id_exportar_escrituras", C},
        {5, 2, "", "", S},
        {6, 2, "Sistema", "Id_sistema", P},
        {7, 6, "Limpiar Temporales", "Id_limpiar_temporales", C},
        {8, 6, "Limpiar Base de Datos", "Id_limpiar_base_de_datos", C},
        {9, 6, "Compactar Base de Datos", "Id_compactar_base_de_datos", C},
        {10, 6, "Copia Seguridad", "Id_copia", P},
        {11, 10, "Realizar Copia", "Id_bak", C},
        {12, 10, "Restaurar Copia", "Id_restaurar", C},
        {13, 2, "", "", S},
        {14, 2, "Salir", "Id_salir", C},
        {15, 0, "Tablas Maestras", "Id_tablas_maestras", P},
        {16, 15, "Personas", "Id_personas", P},
        {17, 16, "Agentes", "Id_agentes", C, Nobody},
        {18, 16, "Eliminar Agente", "Id_eliminar_agente", C, Nobody},
        {19, 16, "Personas", "Id_personas", C, Nobody},
        {20, 16, "", "", S},
        {21, 16, "Caracter Investido", "Id_caracter_investido", C},
        {22, 15, "Regímenes", "Id_regimenes", C},
        {23, 15, "", "", S},
        {24, 15, "Impuestos y Tasas", "Id_impuestos_y_tasas", P, Nobody},
        {25, 24, "Impuestos", "Id_alcuotas", C},
        {26, 24, "Tasas", "Id_tasas", C},
        {27, 24, "Exenciones", "Id_exenciones", C},
        {28, 15, "Moneda", "Id_moneda", C},
        {29, 15, "Tipos Trámite", "Id_tipos_trm", C, Nobody},
        {30, 15, "", "", S},
        {31, 15, "Parametros Generales", "Id_parametros_generales", P, Administrator},
        {32, 31, "Tipos Documento", "Id_tipos_documento", C},
        {33, 31, "Estado Civil", "Id_estado_civil", C, NotAdministrator},
        {34, 31, "", "", S},
        {35, 31, "Paises", "Id_paises", C, NotAdministrator},
        {36, 31, "Provincias", "Id_ciudades", C, NotAdministrator},
        {37, 31, "Localidades", "Id_localidades", C, NotAdministrator},
        {38, 31, "", "", S},
        {39, 31, "Parametros de Sistema", "Id_parm_sistema", C},
        {40, 0, "Dec. Juradas", "Id_escrituras", P},
        {41, 40, "Declaraciones Juradas", "Id_escrituras", C},
        {42, 40, "Estado DDJJ", "Id_esctado_escrituras", C},
        {43, 40, "", "", S},
        {44, 40, "Eliminar Todas", "Id_eliminar_todas", C},
        {45, 0, "Ve&ntana", "Vn_window", P},
        {46, 45, "&Mosaico", "Vn_arrange", C},
        {47, 45, "&Cascada", "Vn_cascade", C},
        {48, 0, "&Ayuda", "Vn_help", P},
        {49, 48, "&Contenido", "Vn_index", C},
        {50, 48, "&Buscar...", "Vn_search", C},
        {51, 48, "", "", S},
        {52, 48, "&Acerca de", "Id_acerca", C},
    };
    return rows;
}

void OpenWith(const char* screen, std::vector<Value> args) { OpenScreen(screen, args); }

// The active agent of the parameters record, into the module's identifier.
Money ReadAgent() {
    auto& db = Program().database;
    // Refreshes AgentId through the currentUser hook only when both a database and the hook exist;
    // otherwise the stored value is returned unchanged.
    if (db && Hooks().currentUser) Hooks().currentUser(*db, AgentId());
    return AgentId();
}

std::string DatabasePath() {
    auto& db = Program().database;
    // An open database gives its own path; without one, the expected file in the data folder, made
    // absolute.
    if (db) return std::filesystem::absolute(db->path()).string();
    return std::filesystem::absolute(Program().DataFolder + kDatabaseFileName).string();
}

// Starts a companion and ends the program. When the companion cannot be
// started the user is told and the program stays: ending it would pretend
// the work was done.
void StartAndEnd(const char* companion, const std::vector<std::string>& args) {
    // Returns when OpenScreensAgreeToEnd is false, so nothing is started and the program stays
    // open.
    if (!screen_dispatch::OpenScreensAgreeToEnd()) return;
    if (!StartCompanion(companion, args)) {
        MsgBox("No se pudo iniciar el programa " + CompanionPath(companion) +
                   ". El programa sigue abierto.",
               MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    screen_dispatch::EndAtOnce();
}

void Compact() {
    // Only an answer of "T" goes on; Escape or the close box gives an empty answer, which counts
    // as no.
    if (!AskYesNoDialog(kAskCompact)) return;
    StartAndEnd(kCompactCompanion, {DatabasePath()});
}

void Backup() {
    if (!AskYesNoDialog(kAskBackup)) return;
    ScreenHost* host = CurrentScreenHost();
    // Without a screen host there is no folder dialog, so the backup stops without a message.
    if (!host) return;
    auto folder = host->ChooseFolder(Program().DataFolder, "Seleccione el destino");
    // A cancelled or empty choice ends here; the companion gets the folder first, then the
    // database path.
    if (!folder || folder->empty()) return;
    StartAndEnd(kSecurityCopyCompanion, {*folder, DatabasePath()});
}

void Restore() {
    // Opens with the focus on cancel, because a restore replaces the data and a stray Enter must
    // not confirm it.
    if (!AskYesNoDialog(kAskRestore, YesNoFocus::Cancel)) return;
    ScreenHost* host = CurrentScreenHost();
    if (!host) return;
    FileDialogRequest request;
    request.title = "Seleccione la copia a restaurar";
    // The dialog starts in the copies folder derived from the current database path.
    request.initialFolder = db_maintenance::CopiesFolder(DatabasePath());
    request.filters = {{"Copias de la base de datos", {"*.MDB", "*.mdb"}},
                       {"Todos los archivos", {"*"}}};
    request.mustExist = true;
    auto file = host->ChooseFile(request);
    if (!file || file->empty()) return;
    StartAndEnd(kRestoreCompanion, {*file, DatabasePath()});
}

void Leave() {
    if (!screen_dispatch::OpenScreensAgreeToEnd()) return;
    auto& db = Program().database;
    // The exit routine runs only with an open database and a set hook, and only after every open
    // screen agreed to end.
    if (db && Hooks().exitRoutine) Hooks().exitRoutine(*db);
    screen_dispatch::EndAtOnce();
}

}  // namespace

// Hooks are set from outside; each use checks its hook first, so an unset hook skips that step.
Services& Hooks() {
    static Services services;
    return services;
}

// Agent id shared by the module; ReadAgent refreshes it before opening any screen that takes the
// agent.
Money& AgentId() {
    static Money id;
    return id;
}

namespace {

bool EnabledForLogin(Access access) {
    switch (access) {
        case Everyone: return true;
        case Nobody: return false;
        case Administrator: return CurrentLogin::IsAdministrator();
        case NotAdministrator: return !CurrentLogin::IsAdministrator();
    }
    return false;
}

}  // namespace

void BuildMenu(MenuBarModel& mbr, MenuBarTarget* target, int reserved) {
    if (!BeginMenuInstall(mbr, target, kName, kFixedEntries, reserved)) return;
    for (const Row& r : Rows()) {
        // Every row is added visible; the login at the time of this build decides each enabled
        // flag.
        mbr.AddMnu(r.parent, r.index, r.caption, r.id, r.kind == P, true, EnabledForLogin(r.access),
                   false, r.kind == S, r.shortcut);
    }
    mbr.Refresh();
}

void BuildToolBar(ToolBarModel& tb, ToolBarTarget* tbar) {
    if (!BeginToolbarInstall(tb, tbar, kName)) return;
    tb.SetItemCount(0);
    tb.ChangeToolbar();
}

void DispatchMenu(const std::string& id) {
    // Nothing here may run before a login: importing, copying, restoring or
    // compacting would replace or hand out the data without a password.
    if (!CurrentLogin::LoggedIn()) return;
    if (id == "Id_importar") {
        OpenWith("WPARAMETROS", {Value(std::string())});
    } else if (id == "Id_exportar_escrituras") {
        // Screens that take the agent get the value freshly read through ReadAgent, not the stored
        // one.
        Money agent = ReadAgent();
        OpenWith("WEXPORTAR", {Value(agent), Value(1)});
    } else if (id == "Id_limpiar_temporales") {
        OpenWith("WBORRATEMP", {});
    } else if (id == "Id_limpiar_base_de_datos") {
        // Both entries open WRESET; they differ only in its argument, 1 here and 0 for
        // Id_eliminar_todas.
        OpenWith("WRESET", {Value(1)});
    } else if (id == "Id_eliminar_todas") {
        OpenWith("WRESET", {Value(0)});
    } else if (id == "Id_compactar_base_de_datos") {
        Compact();
    } else if (id == "Id_bak") {
        Backup();
    } else if (id == "Id_restaurar") {
        Restore();
    } else if (id == "Id_salir") {
        Leave();
    } else if (id == "Id_caracter_investido") {
        OpenWith("WTCCARACTERINV", {});
    } else if (id == "Id_regimenes") {
        OpenWith("WREGIMENES", {});
    } else if (id == "Id_moneda") {
        OpenWith("WMONEDA", {});
    } else if (id == "Id_escrituras") {
        Money agent = ReadAgent();
        OpenWith("WTCDECLARACIONES", {Value(agent)});
    } else if (id == "Id_esctado_escrituras") {
        Money agent = ReadAgent();
        OpenWith("WESTADOS", {Value(agent)});
    } else if (id == "Id_eliminar_agente") {
        // Reached only if its entry were enabled.
        auto& db = Program().database;
        if (db && Hooks().deleteAgent) Hooks().deleteAgent(*db);
    } else if (id == "Id_parm_sistema") {
        // Checked here as well as by the greyed parent, so reaching this id without an
        // administrator login does nothing.
        if (CurrentLogin::IsAdministrator()) OpenWith("TPARAMETROS", {});
    } else if (id == "Id_personas") {
        OpenWith("WTCCONTRIBUYENTES", {});
    } else if (id == "Id_tipos_documento") {
        // The same administrator check; the screen opens with 0 and the text "TRC".
        if (CurrentLogin::IsAdministrator()) OpenWith("WTCTIPOSDOCUMENTO", {Value(0), Value(std::string("TRC"))});
    } else if (id == "Id_acerca") {
        OpenWith("WSPLASH", {});
    }
}

void HandleKey(Screen& from, int keyCode, int shift) {
    if (!CurrentLogin::LoggedIn()) return;
    // Only keyCode*10+shift equal to 801 maps to the import, e.g. key code 80 with shift 1 gives
    // 80*10+1 = 801; every other key leaves the id empty.
    std::string id = keyCode * 10 + shift == 801 ? "Id_importar" : "";
    ScreenHost* host = CurrentScreenHost();
    Screen* active = host ? host->ActiveScreen() : nullptr;
    // A capital P typed into a box is a letter of a name ("Pérez"), not the
    // import: opening it there would lose the rest of the typing.
    if (active && active->TakesTypedText()) id.clear();
    // An active screen that is the sender gets the id through VNDspMnu, and any other active
    // screen through UserMenu. Without a host or an active screen the key is dropped. An empty id
    // is still passed on.
    if (active == &from) {
        from.VNDspMnu(id);
    } else if (active) {
        active->UserMenu(id);
    }
}

}  // namespace kodavi::app_menu
