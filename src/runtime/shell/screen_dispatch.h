// VN_DISP_MOD — the program's entry and end
#pragma once
// The program's entry and end: the count of open screens that ends the
// program when it returns to zero, the final wait for the report viewer, the
// route every menu and toolbar command travels, and the toolbar docking rule.
#include <cstdint>
#include <functional>
#include <string>

namespace kodavi::screen_dispatch {

// Adds `delta` to the count of open screens. At zero the databases are
// closed (the temporary one deleted), every window is hidden and the process
// ends once the report viewer is closed.
void AddObjectRef(int16_t& delta);
// Hides every window, then waits (at least one step of up to 800 ms) until
// the report viewer window is closed.
void CloseAllForms();

// The docking side for a toolbar dropped at (x, y) on a main window of that
// width and height, all in twips: 0 none, 1 top, 2 bottom, 3 left, 4 right.
int ToolbarDockSide(float x, float y, float width, float height);

// A chosen menu entry (its element) or toolbar button (its key): ids whose
// first two letters are "VN" in any case are standard commands; every other
// id goes to the active screen's VNDspMnu. Errors are dropped, and so is
// every command before a login has succeeded in this run.
void RouteCommand(const std::string& id);
void MenuClick(int element);
void ToolbarClick(const std::string& key);

// Ends the process at once: no close handling of any screen runs. Tests put
// a recorder in its place (an empty one restores the default).
using ProcessEnder = std::function<void(int code)>;
ProcessEnder SetProcessEnder(ProcessEnder ender);
void EndProcess(int code = 0);
// Closes the databases (deleting the temporary one), then EndProcess.
void EndAtOnce();
// Asks every open screen, newest first, whether the program may end now
// (Screen::MayClose); false as soon as one says no. The roads that end the
// program ("Salir", the main window's close, the companions) ask first.
bool OpenScreensAgreeToEnd();

// Fills the screens' shell hooks: the object count, the menu contribution of
// every screen when it is loaded and activated, the application dispatcher
// and the application key handler.
void InstallShellHooks();

}  // namespace kodavi::screen_dispatch
