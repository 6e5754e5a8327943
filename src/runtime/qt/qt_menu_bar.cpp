/*
 * Mirrors the menu and toolbar models into Qt widgets. QtMenuBinding hears of each entry added,
 * changed or removed by index. It keeps one map from index to the QMenu made for a popup and
 * another to the QAction made for an item or separator, and a child is placed only once its parent
 * popup is in the map. QtToolBarBinding rebuilds the whole toolbar from the model's button list on
 * every change. Both pass clicks on through the callbacks given at construction, and QPointer
 * makes a deleted widget read as null.
 */
#include "runtime/qt/qt_menu_bar.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QTimer>
#include <QMenuBar>
#include <QPoint>
#include <QToolBar>
#include <QWidget>
#include <algorithm>

#include "runtime/qt/screen_form.h"

namespace kodavi {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

QtMenuBinding::QtMenuBinding(QMenuBar* menuBar, ElementChosen chosen, IsMaximized maximized)
    : menuBar_(menuBar), chosen_(std::move(chosen)), maximized_(std::move(maximized)) {}

// An item's own action comes first; a popup answers with the action that shows it in its parent,
// so EntryChanged can update either kind.
QAction* QtMenuBinding::ActionOf(int index) const {
    if (auto it = actions_.find(index); it != actions_.end()) return it->second.data();
    if (auto it = menus_.find(index); it != menus_.end() && it->second)
        return it->second->menuAction();
    return nullptr;
}

QMenu* QtMenuBinding::MenuOf(int index) const {
    auto it = menus_.find(index);
    return it == menus_.end() ? nullptr : it->second.data();
}

void QtMenuBinding::Apply(const MenuEntry& e, QAction* action) {
    if (!action) return;
    if (!e.separator) action->setText(Q(e.caption));
    action->setEnabled(e.enabled);
    // Popups and separators get no check mark; an item is checkable only while checked, so
    // clearing the check also drops the indicator.
    if (!e.popup && !e.separator) {
        action->setCheckable(e.checked);
        action->setChecked(e.checked);
    }
}

void QtMenuBinding::EntryAdded(const MenuBarModel& bar, int index) {
    const MenuEntry& e = bar.Entry(index);
    if (e.popup) {
        // Parent 0 is the menu bar itself; a popup whose parent popup is not in the map is dropped
        // without a widget.
        QMenu* parentMenu = e.parent == 0 ? nullptr : MenuOf(e.parent);
        if (e.parent != 0 && !parentMenu) return;
        QWidget* owner = parentMenu ? static_cast<QWidget*>(parentMenu) : menuBar_;
        auto* menu = new QMenu(Q(e.caption), owner);
        if (parentMenu) {
            parentMenu->addMenu(menu);
        } else {
            menuBar_->addMenu(menu);
        }
        menus_[index] = menu;
        Apply(e, menu->menuAction());
        return;
    }
    // An item or separator whose parent has no popup in the map gets no action at all.
    QMenu* parentMenu = MenuOf(e.parent);
    if (!parentMenu) return;
    QAction* action = e.separator ? parentMenu->addSeparator() : parentMenu->addAction(Q(e.caption));
    action->setData(e.element);
    if (!e.separator) {
        const int element = e.element;
        // The command runs once the menu has finished handling the click: a
        // command opens its screen in a nested event loop, and a screen with
        // another menu bar replaces (and deletes) the very menu that is still
        // inside its click handler.
        QObject::connect(action, &QAction::triggered, menuBar_, [this, element] {
            // The zero-delay call is tied to the menu bar, so it is skipped if the menu bar is
            // destroyed first; the element is copied because the entry may be gone by then.
            QTimer::singleShot(0, menuBar_, [this, element] {
                if (chosen_) chosen_(element);
            });
        });
    }
    actions_[index] = action;
    Apply(e, action);
}

// The index is looked up in both maps; deleteLater keeps the object alive until control returns to
// the event loop.
void QtMenuBinding::EntryRemoved(const MenuBarModel&, int index) {
    if (auto it = actions_.find(index); it != actions_.end()) {
        if (QAction* action = it->second) {
            if (auto* w = qobject_cast<QWidget*>(action->parent())) w->removeAction(action);
            action->deleteLater();
        }
        actions_.erase(it);
    }
    if (auto it = menus_.find(index); it != menus_.end()) {
        if (QMenu* menu = it->second) {
            if (auto* w = qobject_cast<QWidget*>(menu->parent())) w->removeAction(menu->menuAction());
            menuBar_->removeAction(menu->menuAction());
            menu->deleteLater();
        }
        menus_.erase(it);
    }
}

bool QtMenuBinding::ShowPopup(const MenuBarModel&, int index, int x, int y) {
    QMenu* menu = MenuOf(index);
    if (!menu || !menuBar_) return false;
    QWidget* window = menuBar_->window();
    menu->exec(window ? window->mapToGlobal(QPoint(x, y)) : QPoint(x, y));
    return true;
}

void QtMenuBinding::EntryChanged(const MenuBarModel& bar, int index) {
    Apply(bar.Entry(index), ActionOf(index));
}

QtToolBarBinding::QtToolBarBinding(QToolBar* toolBar, ButtonClicked clicked)
    : toolBar_(toolBar), clicked_(std::move(clicked)) {}

QAction* QtToolBarBinding::ActionOf(const std::string& key) const {
    auto it = actions_.find(key);
    return it == actions_.end() ? nullptr : it->second.data();
}

void QtToolBarBinding::ButtonsChanged(const ToolBarModel& bar) {
    // The actions may be running their own click: they are let go later.
    const QList<QAction*> old = toolBar_->actions();
    toolBar_->clear();
    for (QAction* a : old)
        if (a->parent() == toolBar_) a->deleteLater();
    actions_.clear();
    for (const ToolButton& b : bar.Buttons()) {
        if (b.grip) {
            auto* grip = new QWidget(toolBar_);
            // The grip is an empty gap of the model's grip width (twips, at least one pixel) that
            // lets presses fall through to the toolbar itself, where a drag can start.
            grip->setFixedWidth(std::max(1, ScreenForm::Px(bar.GripWidth())));
            grip->setAttribute(Qt::WA_TransparentForMouseEvents);
            actions_[b.key] = toolBar_->addWidget(grip);
            continue;
        }
        if (b.separator) {
            actions_[b.key] = toolBar_->addSeparator();
            continue;
        }
        QString tip = Q(b.tooltip);
        // Ampersands are dropped so they do not show in the tip or in a text caption.
        tip.remove('&');
        // A button with a picture shows only its icon; without one its tooltip text becomes its
        // caption.
        QAction* action = b.picture.empty() ? toolBar_->addAction(tip)
                                            : toolBar_->addAction(QIcon(Q(b.picture)), QString());
        action->setToolTip(tip);
        action->setEnabled(b.enabled);
        const std::string key = b.key;
        QObject::connect(action, &QAction::triggered, action, [this, key] {
            if (clicked_) clicked_(key);
        });
        actions_[b.key] = action;
    }
}

}  // namespace kodavi
