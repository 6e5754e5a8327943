#pragma once
// The main window as the menus and the program end see it. The Qt main
// window (runtime/qt/main_form.h) implements it; tests install a fake.
#include <string>

#include "runtime/menus/menu_bar_model.h"
#include "runtime/menus/tool_bar_model.h"

namespace kodavi {

enum class EditAction { Cut, Copy, Paste, Delete, SelectAll };

class MainWindow {
public:
    virtual ~MainWindow() = default;

    // What shows the menu bar and the toolbar.
    virtual MenuBarTarget* MenuTarget() = 0;
    virtual ToolBarTarget* ToolTarget() = 0;

    // The host menu: shown while a screen with a menu is active, hidden at login.
    virtual void SetMenuVisible(bool visible) = 0;
    virtual bool ToolbarVisible() const = 0;
    virtual void SetToolbarVisible(bool visible) = 0;
    virtual bool StatusBarVisible() const = 0;
    virtual void SetStatusBarVisible(bool visible) = 0;
    // The window's icon from a picture file; a file that cannot be read
    // leaves the icon as it was.
    virtual void SetIcon(const std::string& /*path*/) {}

    virtual void CascadeWindows() = 0;
    virtual void TileWindows() = 0;
    // Clipboard commands on the focused text box of the active screen; they
    // do nothing when the focus is on anything else.
    virtual void EditCommand(EditAction action) = 0;

    // Unloads the main window: every screen is closed, then the program ends.
    virtual void UnloadMainWindow() = 0;
    // Hides every window of the program (they stay loaded).
    virtual void HideAllWindows() = 0;
    // Waits up to `maxMs` milliseconds, returning early when an input or
    // window event arrives, then handles the pending events.
    virtual void WaitForEvents(int maxMs) = 0;
};

// The main window of the program (nullptr before it exists).
MainWindow* CurrentMainWindow();
// Returns the previous one.
MainWindow* SetMainWindow(MainWindow* window);

}  // namespace kodavi
