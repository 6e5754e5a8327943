#pragma once
// The one door through which screens reach the user. A screen never touches a
// widget: it asks its host to show or close its window, to wait until it is
// unloaded, to put up a message or a file dialog, and so on. The Qt host
// (runtime/qt/qt_screen_host.h) draws real windows; the scripted host of the
// tests answers from queues, so every screen runs without a display.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/values/date.h"
#include "runtime/system/msgbox.h"

namespace kodavi {

class Screen;

// One entry of a file dialog's type list: the label shown and its patterns
// ("*.xml", "*.zip").
struct FileFilter {
    std::string label;
    std::vector<std::string> patterns;
};

struct FileDialogRequest {
    std::string title;
    std::string initialFolder;        // empty: the current folder
    std::vector<FileFilter> filters;  // in the order offered; the first is selected
    bool mustExist = true;
    // A file-save dialog: proposes `proposedName` and asks before an
    // existing file is overwritten.
    bool save = false;
    std::string proposedName;
};

// A font chosen in the font dialog.
struct FontChoice {
    std::string name;
    double size = 0;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

// A printer chosen in the print dialog, with the settings taken there. Each
// setting comes with what the printer takes of it: a value the printer does
// not take is not carried over.
struct PrinterChoice {
    std::string name;
    int copies = 1;
    bool landscape = false;
    bool color = true;
    int duplex = 1;     // the Windows code: 1 one side, 2 both on the long edge, 3 on the short
    int paperSize = 0;  // the Windows paper code (9 is A4); 0 for none
    int paperBin = 0;   // the Windows bin code (1 upper, 7 automatic ...); 0 for none
    int quality = 0;    // dots per inch; 0 for none
    std::vector<int> paperSizes = {};
    std::vector<int> paperBins = {};
    std::vector<int> qualities = {};
    bool takesOrientation = true;
    bool takesCopies = true;             // more than one copy in one job
    std::vector<int> colorModes = {};   // 1 monochrome, 2 colour
    std::vector<int> duplexModes = {};  // Windows codes, as duplex
};

class ScreenHost {
public:
    virtual ~ScreenHost() = default;

    // --- The window of a screen (called by the Screen envelope) ---------------
    // Creates the screen's window, hidden, from its view table.
    virtual void LoadScreen(Screen& screen) = 0;
    // Makes the window visible, centred in the main window, and active.
    virtual void ShowScreen(Screen& screen) = 0;
    // Destroys the window (the screen has already run its unload steps).
    virtual void UnloadScreen(Screen& screen) = 0;
    // The call-and-wait: returns once screen.DoneEvent is set. Everything the
    // user does meanwhile runs inside this call; a screen opened from it nests
    // a further wait.
    virtual void WaitForScreen(Screen& screen) = 0;
    // Enables or disables a whole window (the caller while it waits).
    virtual void SetScreenEnabled(Screen& screen, bool enabled) = 0;
    // The active child window of the main window, or nullptr.
    virtual Screen* ActiveScreen() = 0;
    // Every screen whose window is loaded, in load order.
    virtual std::vector<Screen*> OpenScreens() const { return {}; }
    // Brings a window to the front and gives it the focus.
    virtual void ActivateScreen(Screen& screen) = 0;
    // A control's state changed in the screen: refresh its widget.
    virtual void ControlChanged(Screen& screen, const std::string& control) = 0;
    // Moves the keyboard focus to a control's widget.
    virtual void FocusControl(Screen& screen, const std::string& control) = 0;
    // Selects the whole text of a control's widget (a grid: of the cell
    // being edited).
    virtual void SelectAllText(Screen& /*screen*/, const std::string& /*control*/) {}
    // Repaints the window at once.
    virtual void RefreshScreen(Screen& /*screen*/) {}
    // A cell of a grid whose editor is still open, and the text typed in it.
    struct CellEdit {
        int row = -1;
        int column = -1;
        std::string text;
    };
    // Takes what is typed into the open cell editor of a screen's grid and
    // closes the editor without writing it: the screen writes and checks it
    // itself (a confirmation must see the cell being edited). nullopt when
    // no editor is open there.
    virtual std::optional<CellEdit> TakeCellEdit(Screen& /*screen*/, const std::string& /*grid*/) {
        return std::nullopt;
    }

    // --- Talking to the user ----------------------------------------------------
    virtual MsgAnswer Message(const std::string& text, MsgButtons buttons, MsgIcon icon,
                              const std::string& title) = 0;
    // A one-line text; nullopt when cancelled.
    virtual std::optional<std::string> AskText(const std::string& prompt,
                                               const std::string& title, bool masked) = 0;
    // File-open dialog; nullopt when cancelled.
    virtual std::optional<std::string> ChooseFile(const FileDialogRequest& request) = 0;
    // Folder dialog; nullopt when cancelled.
    virtual std::optional<std::string> ChooseFolder(const std::string& initialFolder,
                                                    const std::string& title) = 0;
    // Colour dialog opened on `initial` (0xRRGGBB); nullopt when cancelled.
    virtual std::optional<uint32_t> ChooseColor(uint32_t /*initial*/) { return std::nullopt; }
    // Font dialog; nullopt when cancelled.
    virtual std::optional<FontChoice> ChooseFont() { return std::nullopt; }
    // Print dialog choosing a printer; nullopt when cancelled or when no
    // printer is installed.
    virtual std::optional<PrinterChoice> ChoosePrinter() { return std::nullopt; }
    // The pop-up month view beside a control of a screen, opened on `shown`.
    // Returns the day clicked, or nullopt when it was dismissed.
    virtual std::optional<Date> ShowCalendar(Screen& screen, const std::string& control,
                                             Date shown) = 0;
    // Shows a finished report (a PDF file) in the report viewer.
    virtual void PreviewReport(const std::string& pdfPath, const std::string& title) = 0;
    // Whether the report viewer window is still open.
    virtual bool ReportViewerOpen() { return false; }

    // --- Main window services ------------------------------------------------------
    // Status bar panels 1 to 3.
    virtual void SetStatusText(int panel, const std::string& text) = 0;
    virtual std::string StatusText(int panel) const = 0;
    virtual void Beep() = 0;
    // Runs pending window events (the wait loops and long operations yield here).
    virtual void ProcessEvents() = 0;
    // The hourglass pointer over the program while a long load runs (true),
    // and the normal pointer again (false).
    virtual void SetBusyPointer(bool /*busy*/) {}
    // The normal pointer again, however many busy pointers are set: a window
    // waiting for the user shows it.
    virtual void ShowNormalPointer() {}

    // Convenience over Message: Yes/No with the question icon; true for Yes.
    bool AskYesNo(const std::string& text, const std::string& title = kAppTitle) {
        return Message(text, MsgButtons::YesNo, MsgIcon::Question, title) == MsgAnswer::Yes;
    }
};

// Makes `host` the current host (nullptr: none) and routes kodavi::MsgBox
// through it. Returns the previous host. Without a host, screens cannot be
// shown: opening one writes a note to standard error and returns at once as if
// it had been closed, messages go to standard error (see msgbox.h).
ScreenHost* SetScreenHost(ScreenHost* host);
ScreenHost* CurrentScreenHost();

// Installs a host for the life of a scope and puts the previous host and
// message handler back.
class ScopedScreenHost {
public:
    explicit ScopedScreenHost(ScreenHost& host)
        : handler_(SetMessageHandler(nullptr)), previous_(SetScreenHost(&host)) {}
    ~ScopedScreenHost() {
        SetScreenHost(previous_);
        SetMessageHandler(std::move(handler_));
    }
    ScopedScreenHost(const ScopedScreenHost&) = delete;
    ScopedScreenHost& operator=(const ScopedScreenHost&) = delete;

private:
    MessageHandler handler_;
    ScreenHost* previous_;
};

// Shortcuts to the current host for headless code; each does nothing (or
// answers "cancelled") when no host is installed.
void Beep();
void ProcessPendingEvents();
void SetBusyPointer(bool busy);
void SetStatusText(int panel, const std::string& text);
void PreviewReport(const std::string& pdfPath, const std::string& title);

}  // namespace kodavi
