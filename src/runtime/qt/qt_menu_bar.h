#pragma once
// Shows the menu bar and toolbar models (runtime/menus/menu_bar_model.h,
// runtime/menus/tool_bar_model.h) in a QMenuBar and a QToolBar. A chosen menu item
// reports the element it is bound to, a clicked button its key.
#include <QPointer>
#include <functional>
#include <map>

#include "runtime/menus/menu_bar_model.h"
#include "runtime/menus/tool_bar_model.h"

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;

namespace kodavi {

class QtMenuBinding : public MenuBarTarget {
public:
    using ElementChosen = std::function<void(int element)>;
    using IsMaximized = std::function<bool()>;

    QtMenuBinding(QMenuBar* menuBar, ElementChosen chosen, IsMaximized maximized = {});

    void EntryAdded(const MenuBarModel& bar, int index) override;
    void EntryRemoved(const MenuBarModel& bar, int index) override;
    void EntryChanged(const MenuBarModel& bar, int index) override;
    bool UserFormMaximized() const override { return maximized_ && maximized_(); }
    // Runs the popup's menu at the point of the menu bar's window and returns
    // once it is closed (a choice, Escape or a click elsewhere).
    bool ShowPopup(const MenuBarModel& bar, int index, int x, int y) override;

    // The action that shows the entry at an index (a popup's menu action), or
    // nullptr.
    QAction* ActionOf(int index) const;
    QMenu* MenuOf(int index) const;

private:
    void Apply(const MenuEntry& e, QAction* action);

    QMenuBar* menuBar_;
    ElementChosen chosen_;
    IsMaximized maximized_;
    std::map<int, QPointer<QMenu>> menus_;
    std::map<int, QPointer<QAction>> actions_;
};

class QtToolBarBinding : public ToolBarTarget {
public:
    using ButtonClicked = std::function<void(const std::string& key)>;

    QtToolBarBinding(QToolBar* toolBar, ButtonClicked clicked);

    void ButtonsChanged(const ToolBarModel& bar) override;

    // The action of a button, or nullptr.
    QAction* ActionOf(const std::string& key) const;

private:
    QToolBar* toolBar_;
    ButtonClicked clicked_;
    std::map<std::string, QPointer<QAction>> actions_;
};

}  // namespace kodavi
