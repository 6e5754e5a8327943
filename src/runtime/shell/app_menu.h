// BBARRAMENU_MOD — the application menu bar
#pragma once
// The application menu bar "BBARRAMENU", installed by almost every screen,
// its (empty) toolbar, the application dispatcher that carries out the
// commands whose identifiers begin with "Id_", and the application key
// handler (Shift+P opens the parameter import).
#include <functional>
#include <string>

#include "runtime/database/dao.h"
#include "runtime/values/money.h"
#include "runtime/menus/menu_bar_model.h"
#include "runtime/menus/tool_bar_model.h"

namespace kodavi {

class Screen;

// Which menu bar and toolbar the main window shows: "BBARRAMENU",
// "VNDefMenu" or empty.
std::string& InstalledMenu();
std::string& InstalledToolbar();

// Starts installing the menu definition `name` with `fixed` entries and room
// for `reserved` more. When it is installed already, only the previous
// screen's own entries are cleared and the room resized, and the answer is
// false; otherwise the bar is emptied and bound and the caller adds the
// entries.
bool BeginMenuInstall(MenuBarModel& mbr, MenuBarTarget* target, const std::string& name, int fixed,
                      int reserved);
// The same for a toolbar: false when `name` is installed already.
bool BeginToolbarInstall(ToolBarModel& tb, ToolBarTarget* tbar, const std::string& name);

}  // namespace kodavi

namespace kodavi::app_menu {

inline constexpr const char* kName = "BBARRAMENU";
inline constexpr int kFixedEntries = 52;

// Installs the application menu bar with room for `reserved` entries of the
// screen; when it is already installed only the previous screen's entries
// are removed and the reserved area resized. Each time the bar is built its
// entries take their states from the current login: "Parametros Generales"
// with "Tipos Documento" and "Parametros de Sistema" only for the
// administrator.
void BuildMenu(MenuBarModel& mbr, MenuBarTarget* target, int reserved);
// Installs the application toolbar (only its three grips).
void BuildToolBar(ToolBarModel& tb, ToolBarTarget* tbar);

// Carries out an application command; an id it does not know does nothing,
// and before a login has succeeded in this run no command does anything.
// Called by every screen for the ids it does not handle itself.
void DispatchMenu(const std::string& id);

// The key handler of the screens that use the application menu: Shift+P
// (key code x 10 + shift state = 801) becomes "Id_importar", except while
// the active screen's focus is in a control that takes typed text (the
// letter is then the control's); every key is
// handed to the active screen's VNDspMnu, which ignores an empty id. The
// key is an action of the screen that previewed it (`from`): when that
// screen is the active one the command runs inside that action; another
// screen takes it as an action of its own (UserMenu), refused while one of
// its rules runs. Before a login no key reaches anything.
void HandleKey(Screen& from, int keyCode, int shift);

// What the dispatcher needs of other parts of the program, wired at start-up.
struct Services {
    // The exit routine run by "Salir" before the program ends.
    std::function<void(Database&)> exitRoutine;
    // The active agent of the parameters record (left as passed when there
    // is none).
    std::function<void(Database&, Money&)> currentUser;
    // "Eliminar Agente": asks which agent and deletes it with its
    // declarations (the entry is never enabled).
    std::function<void(Database&)> deleteAgent;
};
Services& Hooks();

// The agent identifier read right before opening a screen that needs it.
Money& AgentId();

// The questions asked before the commands that end the program.
inline constexpr const char* kAskCompact =
    "El proceso de compactación de base de datos, necesita cerrar el programa, desea continuar?";
inline constexpr const char* kAskBackup =
    "Este procedimiento hace que tenga que salir del programa para realizar las copias, desea "
    "ejecutar el proceso de backup?";
inline constexpr const char* kAskRestore =
    "Este procedimiento hace que tenga que salir del programa para restaurar las copias, desea "
    "ejecutar el proceso de restauración?";

}  // namespace kodavi::app_menu
