#include "runtime/qt/main_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <cmath>

#include "runtime/shell/app_menu.h"
#include "runtime/database/program_state.h"
#include "runtime/qt/qt_menu_bar.h"
#include "runtime/qt/qt_screen_host.h"
#include "runtime/qt/screen_form.h"
#include "runtime/screens/screen_host.h"
#include "runtime/shell/screen_dispatch.h"
#include "runtime/menus/menu_bar_model.h"
#include "runtime/menus/tool_bar_model.h"
#include "runtime/reports/report_bridge.h"

namespace kodavi {

namespace {

// How close to its start the toolbar must be grabbed to be dragged.
constexpr int kGripTwips = 125;

// The child windows that take part in tiling and cascading: shown and not
// minimised, in the order they were opened.
QList<QMdiSubWindow*> ArrangedWindows(QMdiArea* area) {
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* w : area->subWindowList(QMdiArea::CreationOrder))
        if (w->isVisible() && !w->isMinimized()) windows << w;
    return windows;
}

bool FixedSize(const QWidget* w) { return w->minimumSize() == w->maximumSize(); }

// A position that keeps a window of `size` inside `room` as far as it fits,
// its top-left corner (the title bar) always in.
QPoint Inside(QPoint wanted, QSize size, QSize room) {
    return {std::max(0, std::min(wanted.x(), room.width() - size.width())),
            std::max(0, std::min(wanted.y(), room.height() - size.height()))};
}

template <class Edit>
void RunOnTextEdit(Edit* edit, EditAction action) {
    switch (action) {
        case EditAction::Cut:
            if (!edit->isReadOnly()) edit->cut();
            break;
        case EditAction::Copy: edit->copy(); break;
        case EditAction::Paste:
            if (!edit->isReadOnly()) edit->paste();
            break;
        case EditAction::Delete:
            if (!edit->isReadOnly()) edit->textCursor().removeSelectedText();
            break;
        case EditAction::SelectAll: edit->selectAll(); break;
    }
}

}  // namespace

MainForm::MainForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName("MainForm");
    setWindowTitle(QStringLiteral("Kodavi"));

    area_ = new QMdiArea(this);
    area_->setObjectName("MDIClient");
    // A main window smaller than a screen scrolls to reach all of it; the
    // child windows never make the main window grow.
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(area_);

    // The host menu is shown by the screens that install a menu.
    menuBar()->setObjectName("mnuVN");
    menuBar()->setVisible(false);

    toolBar_ = new QToolBar(QStringLiteral("Barra de Herramientas"), this);
    toolBar_->setObjectName("vntbr");
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    addToolBar(Qt::TopToolBarArea, toolBar_);
    toolBar_->hide();
    toolBar_->installEventFilter(this);

    QStatusBar* bar = statusBar();
    bar->setObjectName("VnStatusBar");
    bar->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setMinimumWidth(i < 2 ? 140 : 60);
        bar->addWidget(panel, i < 2 ? 0 : 1);
        panels_[i] = panel;
    }

    host_ = new QtScreenHost(area_, this);
    host_->SetStatusLabels(panels_[0], panels_[1], panels_[2]);
    host_->SetReportViewerAlive([] { return ReportBridge::Instance().IsAlive() > 0; });

    menuBinding_ = std::make_unique<QtMenuBinding>(
        menuBar(), [](int element) { screen_dispatch::MenuClick(element); },
        [this] {
            QMdiSubWindow* w = area_->activeSubWindow();
            return w && w->isMaximized();
        });
    toolBinding_ = std::make_unique<QtToolBarBinding>(
        toolBar_, [](const std::string& key) { screen_dispatch::ToolbarClick(key); });

    previousHost_ = SetScreenHost(host_);
    previousMain_ = SetMainWindow(this);
}

MainForm::~MainForm() {
    // The menu model outlives this window: take the menus down while the
    // bindings can still follow.
    MenuBarModel& mbr = AppMenuBar();
    if (mbr.TargetForm() == menuBinding_.get()) {
        mbr.ClearMenu(false);
        InstalledMenu().clear();
    }
    ToolBarModel& tb = AppToolBar();
    if (tb.TBar() == toolBinding_.get()) {
        tb.SetTBar(nullptr);
        InstalledToolbar().clear();
    }
    if (CurrentMainWindow() == this) SetMainWindow(previousMain_);
    if (CurrentScreenHost() == host_) SetScreenHost(previousHost_);
}

QLabel* MainForm::StatusPanel(int panel) const {
    return panel >= 1 && panel <= 3 ? panels_[panel - 1] : nullptr;
}

MenuBarTarget* MainForm::MenuTarget() { return menuBinding_.get(); }
ToolBarTarget* MainForm::ToolTarget() { return toolBinding_.get(); }

void MainForm::SetMenuVisible(bool visible) { menuBar()->setVisible(visible); }

bool MainForm::ToolbarVisible() const { return !toolBar_->isHidden(); }
void MainForm::SetToolbarVisible(bool visible) { toolBar_->setVisible(visible); }

bool MainForm::StatusBarVisible() const { return !statusBar()->isHidden(); }
void MainForm::SetStatusBarVisible(bool visible) { statusBar()->setVisible(visible); }

// Qt's own arrangements resize the child windows to their tiles; most of
// ours have a fixed size, and forcing them made the main window grow beyond
// the screen. These move the windows inside the work area and resize only
// the ones that can be resized; the main window keeps its size.
void MainForm::CascadeWindows() {
    const QList<QMdiSubWindow*> windows = ArrangedWindows(area_);
    const QSize room = area_->viewport()->size();
    const int step = std::max(20, style()->pixelMetric(QStyle::PM_TitleBarHeight));
    int i = 0;
    for (QMdiSubWindow* w : windows) {
        if (!FixedSize(w)) {
            const QSize wanted(room.width() * 2 / 3, room.height() * 2 / 3);
            w->resize(wanted.expandedTo(w->minimumSize()).boundedTo(w->maximumSize()));
        }
        w->move(Inside(QPoint(i * step, i * step), w->size(), room));
        w->raise();
        ++i;
    }
    if (!windows.isEmpty()) area_->setActiveSubWindow(windows.back());
}

void MainForm::TileWindows() {
    const QList<QMdiSubWindow*> windows = ArrangedWindows(area_);
    if (windows.isEmpty()) return;
    const QSize room = area_->viewport()->size();
    const int n = static_cast<int>(windows.size());
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    const int rows = (n + columns - 1) / columns;
    const QSize cell(std::max(1, room.width() / columns), std::max(1, room.height() / rows));
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* w = windows[i];
        if (!FixedSize(w))
            w->resize(cell.expandedTo(w->minimumSize()).boundedTo(w->maximumSize()));
        const QPoint origin((i % columns) * cell.width(), (i / columns) * cell.height());
        w->move(Inside(origin, w->size(), room));
    }
}

void MainForm::EditCommand(EditAction action) {
    QWidget* w = QApplication::focusWidget();
    QMdiSubWindow* active = area_->activeSubWindow();
    if (!w || !active || !active->isAncestorOf(w)) return;
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        switch (action) {
            case EditAction::Cut:
                if (!line->isReadOnly()) line->cut();
                break;
            case EditAction::Copy: line->copy(); break;
            case EditAction::Paste:
                if (!line->isReadOnly()) line->paste();
                break;
            case EditAction::Delete:
                if (!line->isReadOnly() && line->hasSelectedText()) line->del();
                break;
            case EditAction::SelectAll: line->selectAll(); break;
        }
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        RunOnTextEdit(plain, action);
    } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
        RunOnTextEdit(rich, action);
    }
}

void MainForm::SetIcon(const std::string& path) {
    const QPixmap picture(QString::fromStdString(path));
    if (!picture.isNull()) setWindowIcon(QIcon(picture));
}

void MainForm::UnloadMainWindow() { close(); }

void MainForm::HideAllWindows() { hide(); }

void MainForm::WaitForEvents(int maxMs) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(maxMs);
    // Returns once something arrived: any event, or the timer at the latest.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
}

void MainForm::closeEvent(QCloseEvent* event) {
    if (closing_) {
        event->accept();
        return;
    }
    // A screen holding unsaved work may keep the program open.
    if (!screen_dispatch::OpenScreensAgreeToEnd()) {
        event->ignore();
        return;
    }
    closing_ = true;
    // Every screen runs its own unload; the main menu panel's ends the program.
    host_->CloseAllScreens();
    CloseProgramDatabases();
    event->accept();
    screen_dispatch::EndProcess(0);
}

void MainForm::DockToolbarAt(const QPoint& pos) {
    const int t = ScreenForm::kTwipsPerPixel;
    const int side = screen_dispatch::ToolbarDockSide(static_cast<float>(pos.x() * t),
                                                  static_cast<float>(pos.y() * t),
                                                  static_cast<float>(width() * t),
                                                  static_cast<float>(height() * t));
    Qt::ToolBarArea area;
    switch (side) {
        case 1: area = Qt::TopToolBarArea; break;
        case 2: area = Qt::BottomToolBarArea; break;
        case 3: area = Qt::LeftToolBarArea; break;
        case 4: area = Qt::RightToolBarArea; break;
        default: return;  // a toolbar cannot be left loose in the middle
    }
    const bool shown = ToolbarVisible();
    addToolBar(area, toolBar_);
    toolBar_->setVisible(shown);
}

bool MainForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == toolBar_) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* e = static_cast<QMouseEvent*>(event);
            const QPointF p = e->position();
            const double along = toolBar_->orientation() == Qt::Horizontal ? p.x() : p.y();
            if (e->button() == Qt::LeftButton && along < ScreenForm::Px(kGripTwips)) {
                draggingToolbar_ = true;
                toolBar_->setCursor(Qt::SizeAllCursor);
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonRelease && draggingToolbar_) {
            auto* e = static_cast<QMouseEvent*>(event);
            draggingToolbar_ = false;
            toolBar_->unsetCursor();
            DockToolbarAt(mapFromGlobal(e->globalPosition().toPoint()));
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace kodavi
