#pragma once
// The main window "Kodavi": the multiple-document parent of every screen,
// with the menu bar built from the program's menu model, the toolbar
// (hidden until asked for) and the status bar with its three panels. It
// installs its screen host and itself as the program's main window for as
// long as it lives.
#include <QMainWindow>
#include <array>
#include <memory>

#include "runtime/shell/main_window.h"

class QLabel;
class QMdiArea;
class QToolBar;

namespace kodavi {

class QtMenuBinding;
class QtScreenHost;
class QtToolBarBinding;
class ScreenHost;

class MainForm : public QMainWindow, public MainWindow {
    Q_OBJECT
public:
    explicit MainForm(QWidget* parent = nullptr);
    ~MainForm() override;

    QMdiArea* Area() const { return area_; }
    QtScreenHost& Host() const { return *host_; }
    QToolBar* ToolBar() const { return toolBar_; }
    // Status bar panels 1 to 3.
    QLabel* StatusPanel(int panel) const;
    QtMenuBinding& MenuBinding() const { return *menuBinding_; }
    QtToolBarBinding& ToolBarBinding() const { return *toolBinding_; }

    // Docks the toolbar at the side for a drop at `pos` (main window
    // coordinates); a drop in the middle leaves it where it was.
    void DockToolbarAt(const QPoint& pos);

    // MainWindow
    MenuBarTarget* MenuTarget() override;
    ToolBarTarget* ToolTarget() override;
    void SetMenuVisible(bool visible) override;
    bool ToolbarVisible() const override;
    void SetToolbarVisible(bool visible) override;
    bool StatusBarVisible() const override;
    void SetStatusBarVisible(bool visible) override;
    void SetIcon(const std::string& path) override;
    void CascadeWindows() override;
    void TileWindows() override;
    void EditCommand(EditAction action) override;
    void UnloadMainWindow() override;
    void HideAllWindows() override;
    void WaitForEvents(int maxMs) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMdiArea* area_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    std::array<QLabel*, 3> panels_{};
    QtScreenHost* host_ = nullptr;
    std::unique_ptr<QtMenuBinding> menuBinding_;
    std::unique_ptr<QtToolBarBinding> toolBinding_;
    ScreenHost* previousHost_ = nullptr;
    MainWindow* previousMain_ = nullptr;
    bool draggingToolbar_ = false;
    bool closing_ = false;
};

}  // namespace kodavi
