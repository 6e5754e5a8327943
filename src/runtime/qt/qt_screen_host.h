#pragma once
// The screen host of the real program: every screen is a child window of the
// main window's QMdiArea, built by ScreenForm from the screen's control table.
// The call-and-wait runs a nested QEventLoop per open screen; windows are
// deleted with deleteLater so a handler may close its own screen.
//
//   QtScreenHost host(mdiArea);            // the main window owns the area
//   host.SetStatusLabels(p1, p2, p3);       // its status bar panels
//   ScopedScreenHost installed(host);       // screens and MsgBox use it now
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <array>
#include <functional>
#include <map>
#include <optional>

#include "runtime/screens/screen.h"
#include "runtime/screens/screen_host.h"

class QEventLoop;
class QLabel;
class QMdiArea;
class QMdiSubWindow;

namespace kodavi {

class ScreenForm;

// The frame and title-bar buttons of a screen's window.
Qt::WindowFlags ScreenWindowFlags(const ViewDef& view);

class QtScreenHost : public QObject, public ScreenHost {
    Q_OBJECT
public:
    explicit QtScreenHost(QMdiArea* area, QObject* parent = nullptr);
    ~QtScreenHost() override;

    QMdiArea* Area() const { return area_; }
    void SetStatusLabels(QLabel* panel1, QLabel* panel2, QLabel* panel3);
    // Shows a finished report; by default the desktop's PDF viewer.
    using ReportViewer = std::function<void(const std::string& pdfPath, const std::string& title)>;
    void SetReportViewer(ReportViewer viewer) { reportViewer_ = std::move(viewer); }
    using ViewerAlive = std::function<bool()>;
    void SetReportViewerAlive(ViewerAlive alive) { viewerAlive_ = std::move(alive); }

    // The form of a loaded screen, or nullptr.
    ScreenForm* FormOf(const Screen& screen) const;
    QMdiSubWindow* WindowOf(const Screen& screen) const;
    // Unloads every open screen, the most recent first, as the main window
    // closes (busy screens too).
    void CloseAllScreens();

    // ScreenHost
    void LoadScreen(Screen& screen) override;
    void ShowScreen(Screen& screen) override;
    void UnloadScreen(Screen& screen) override;
    void WaitForScreen(Screen& screen) override;
    void SetScreenEnabled(Screen& screen, bool enabled) override;
    Screen* ActiveScreen() override;
    std::vector<Screen*> OpenScreens() const override { return order_; }
    void ActivateScreen(Screen& screen) override;
    void ControlChanged(Screen& screen, const std::string& control) override;
    void FocusControl(Screen& screen, const std::string& control) override;
    void SelectAllText(Screen& screen, const std::string& control) override;
    void RefreshScreen(Screen& screen) override;
    std::optional<CellEdit> TakeCellEdit(Screen& screen, const std::string& grid) override;
    MsgAnswer Message(const std::string& text, MsgButtons buttons, MsgIcon icon,
                      const std::string& title) override;
    std::optional<std::string> AskText(const std::string& prompt, const std::string& title,
                                       bool masked) override;
    std::optional<std::string> ChooseFile(const FileDialogRequest& request) override;
    std::optional<std::string> ChooseFolder(const std::string& initialFolder,
                                            const std::string& title) override;
    std::optional<uint32_t> ChooseColor(uint32_t initial) override;
    std::optional<FontChoice> ChooseFont() override;
    std::optional<PrinterChoice> ChoosePrinter() override;
    std::optional<Date> ShowCalendar(Screen& screen, const std::string& control,
                                     Date shown) override;
    void PreviewReport(const std::string& pdfPath, const std::string& title) override;
    bool ReportViewerOpen() override { return viewerAlive_ && viewerAlive_(); }
    void SetStatusText(int panel, const std::string& text) override;
    std::string StatusText(int panel) const override;
    void Beep() override;
    void ProcessEvents() override;
    void SetBusyPointer(bool busy) override;
    void ShowNormalPointer() override;

private:
    struct Entry {
        QPointer<QMdiSubWindow> window;
        QPointer<ScreenForm> form;
        QEventLoop* loop = nullptr;
        std::string pendingFocus;
        // Where the window was centred; while it stays there it is centred
        // again when the work area changes size.
        std::optional<QPoint> centredAt;
    };

    // Centres a screen's window in the work area, its top-left corner in view.
    void Centre(Entry& entry);

    void OnSubWindowActivated(QMdiSubWindow* window);
    Screen* ScreenOf(QMdiSubWindow* window) const;
    QWidget* DialogParent() const;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QMdiArea* area_;
    std::map<Screen*, Entry> screens_;
    std::vector<Screen*> order_;  // load order
    Screen* active_ = nullptr;
    std::array<QLabel*, 3> panels_{};
    std::array<std::string, 3> status_{};
    ReportViewer reportViewer_;
    ViewerAlive viewerAlive_;
};

}  // namespace kodavi
