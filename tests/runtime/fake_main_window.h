/*
 * Stands in for the program's main window in tests. While an instance lives it is the registered
 * main window. Visibility setters only store flags, window commands append a word to `calls`, and
 * event waits append their limit to `waits`, so a test can check what menu code asked for and in
 * what order.
 */
#pragma once
// A main window for the shell tests: records what the menus ask of it.
#include <string>
#include <vector>

#include "runtime/shell/main_window.h"

namespace kodavi::testing {

class FakeMainWindow : public MainWindow {
public:
    class NullMenuTarget : public MenuBarTarget {
    public:
        void EntryAdded(const MenuBarModel&, int) override {}
        void EntryRemoved(const MenuBarModel&, int) override {}
        void EntryChanged(const MenuBarModel&, int) override {}
    };
    class NullToolTarget : public ToolBarTarget {
    public:
        void ButtonsChanged(const ToolBarModel&) override {}
    };

    // The window that SetMainWindow replaces is kept so the destructor can register it again.
    // Fakes that nest must therefore end in reverse order of creation.
    FakeMainWindow() : previous_(SetMainWindow(this)) {}
    ~FakeMainWindow() override { SetMainWindow(previous_); }

    MenuBarTarget* MenuTarget() override { return &menuTarget; }
    ToolBarTarget* ToolTarget() override { return &toolTarget; }
    void SetMenuVisible(bool visible) override { menuVisible = visible; }
    bool ToolbarVisible() const override { return toolbarVisible; }
    void SetToolbarVisible(bool visible) override { toolbarVisible = visible; }
    bool StatusBarVisible() const override { return statusBarVisible; }
    void SetStatusBarVisible(bool visible) override { statusBarVisible = visible; }
    void CascadeWindows() override { calls.push_back("cascade"); }
    void TileWindows() override { calls.push_back("tile"); }
    void EditCommand(EditAction action) override {
        // The action is recorded by its numeric enum value; an action whose value is 3 appears as
        // "edit 3".
        calls.push_back("edit " + std::to_string(static_cast<int>(action)));
    }
    void UnloadMainWindow() override { calls.push_back("unload"); }
    void HideAllWindows() override { calls.push_back("hide"); }
    void WaitForEvents(int maxMs) override { waits.push_back(maxMs); }

    NullMenuTarget menuTarget;
    NullToolTarget toolTarget;
    bool menuVisible = false;
    bool toolbarVisible = false;
    bool statusBarVisible = true;
    std::vector<std::string> calls;
    std::vector<int> waits;

private:
    MainWindow* previous_;
};

}  // namespace kodavi::testing
