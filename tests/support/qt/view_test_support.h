#pragma once
// Screens in real windows, off screen: an MDI desktop that hosts them and a
// check that a screen's window is built from its control table, shows its
// grid and text box, and closes with its close button.
#include <QElapsedTimer>
#include <QEvent>
#include <QMdiArea>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "runtime/screens/screen.h"
#include "runtime/screens/screen_host.h"
#include "runtime/qt/qt_screen_host.h"

class QMdiSubWindow;

namespace kodavi::testing {

class Hands;

// A desktop area with the real grid widgets; every screen opened while it
// lives gets a window in it. No test can hang on an open screen: each time
// the test has run 10 seconds with the desktop (CloseAllAfter changes the
// limit; while a Road is on its way, once it has ended, since the road
// fails a step that never becomes ready), the safety close ends what is
// still up and fails the test, naming it: a message or dialog nobody
// answered first, given its escape answer, so that the rule that asked
// returns before any window goes; then every screen left open. It then
// watches on with the same limit, so that a window a later case of the test
// leaves open is named too. When the desktop goes, whatever the test did,
// failed assertions included, what is still up is named and closed the same
// way (a window shown without waiting, say), and the widget factory is put
// back: a test ends its windows itself.
//
// The limit is counted in the ticks of a timer of the event loop, not on
// the clock: Qt fires a repeating timer that is late once and makes up no
// tick it missed, so a process held outright (stopped) comes back with one
// tick however long it was held. A process starved of the processor on a
// loaded machine still runs its loop in the slices it gets, and its ticks
// count about as the clock does (run 10 ms in every 100 ms, a limit of 10
// seconds came at 11.7): the limits are set far beyond what the test needs.
// A test that hangs outside its event loop is ended by ctest's time limit.
class OffscreenDesktop {
public:
    static constexpr int kSafetyTickMs = 100;

    OffscreenDesktop();
    ~OffscreenDesktop();
    OffscreenDesktop(const OffscreenDesktop&) = delete;
    OffscreenDesktop& operator=(const OffscreenDesktop&) = delete;

    QMdiArea area;
    QtScreenHost host{&area};

    // Closes every screen once the test has run `ms` milliseconds more (in
    // ticks, as above), and each `ms` after that: a window that never closes
    // must not hang the run.
    void CloseAllAfter(int ms);
    // Whether nothing has yet been closed by force.
    bool SafetyPending() const { return forced_ == 0; }

private:
    // The screens open, named for a failure ("" when none is).
    std::string OpenScreensNamed() const;

    ScopedScreenHost installed_{host};
    QTimer safety_;
    int limitTicks_ = 0;
    int ticksLeft_ = 0;
    int forced_ = 0;  // what the safety close had to close
};

// The screen's window, and the widget of one of its controls (of the type
// asked for), for a step that acts on them: nullptr, with a failure naming
// what is missing, once the window is gone (closed before the test was done
// with it) or when it has no such control. A step that only asks whether it
// may go on looks through host.FormOf itself: a window not (or no longer)
// there just means no. A widget looked up before the event loop ran (a
// message answered, events processed) is looked up again afterwards.
QMdiSubWindow* WindowOn(const QtScreenHost& host, const Screen& screen);
QWidget* ControlOf(const QtScreenHost& host, const Screen& screen, const std::string& control,
                   const QMetaObject& type = QWidget::staticMetaObject);
template <class W>
W* ControlOf(const QtScreenHost& host, const Screen& screen, const std::string& control) {
    return static_cast<W*>(ControlOf(host, screen, control, W::staticMetaObject));
}

// Saves a picture of the window into the folder KODAVI_VIEW_SHOTS names, if
// it names one, to look at the windows by eye.
void SaveViewShot(QWidget* window, const std::string& name);

struct ViewCase {
    const char* caption;
    std::function<Screen&()> screen;
    std::function<void()> open;              // opens the screen and returns when it closes
    const char* grid = nullptr;              // the grid control, or nullptr
    const char* firstHeader = nullptr;       // its first visible column's caption, or nullptr
    const char* box = nullptr;               // a text box that must be there, or nullptr
    const char* close = "Btn_cancel";        // the button that closes it, or nullptr: the close box
    int gridRows = 1;                        // rows the grid shows on opening
    std::function<void(Screen&)> fill = {};  // typed in after the checks, before the picture
};

template <class S>
std::function<Screen&()> Of() {
    return []() -> Screen& { return ScreenInstance<S>(); };
}

// Reads every message box as soon as it is the active modal window and
// answers it with its first button, as the notary would: `texts` keeps what
// each said, in order.
class MessageBoxReader {
public:
    explicit MessageBoxReader(int intervalMs = 50);
    void Stop() { timer_.stop(); }
    std::vector<std::string> texts;

private:
    QTimer timer_;
};

// Reads every message box once it is up and visible, lets go the button
// `hands` still hold first (the box takes the release, as it takes a quick
// real click's), and answers the box with its default
// button (its first where it has none): `seen` keeps what each said, in
// order.
class MessageBoxAnswerer {
public:
    MessageBoxAnswerer(std::vector<std::string>& seen, Hands& hands, int intervalMs = 20);

private:
    QTimer timer_;
};

// Reads every message box once it is up and visible and answers it with
// Return, as a notary holding the mouse button down would: a press still
// held stays held. `seen` keeps what each said, in order.
class MessageBoxKeyAnswerer {
public:
    MessageBoxKeyAnswerer(std::vector<std::string>& seen, Hands& hands, int intervalMs = 20);

private:
    QTimer timer_;
    QPointer<QWidget> answered_;
};

// Notes that an object received an event of a type (a press reaching a
// button, say). A target that is not there (its window gone) sees nothing.
class EventSeen : public QObject {
public:
    EventSeen(QObject* target, QEvent::Type type) : type_(type) {
        if (target) target->installEventFilter(this);
    }
    bool Seen() const { return seen_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type_) seen_ = true;
        return false;
    }

private:
    QEvent::Type type_;
    bool seen_ = false;
};

// Gives `w` the focus as a click (or Tab) of the user would, once its
// window is the active one: a focus that only comes with the window's
// activation is the window system's own choice, which the screens take
// back. A widget that is not there, or goes while its window is made
// active, fails the test.
void FocusAsUser(QWidget* w, Qt::FocusReason reason = Qt::MouseFocusReason);

// Whether the screen is loaded and its window shown, active, in the active
// desktop: the moment a real user's keys reach it.
bool ActiveOnDesktop(OffscreenDesktop& desktop, Screen& screen);

// How a confirm button is pressed in a real window: Enter; a quick click
// (its release comes while a message its press brought is up); or a press
// held while every message is answered by keyboard, and let go once
// nothing is up any more.
enum class ConfirmBy { Enter, Click, PressHeldThroughKeys };
const char* ConfirmByName(ConfirmBy by);

// What one confirmation in a real window showed: the messages, in order,
// and whether the confirm button was left drawn pressed.
struct WindowConfirmation {
    std::vector<std::string> messages;
    bool buttonLeftDown = false;
    bool finished = false;  // every step of the road ran
};

// Opens the screen (`open` returns when it closes); once it is active,
// `fill` types what the case needs through the screen and leaves the focus
// in `field`; then `button` is confirmed by `by`, every message answered
// with its default button, and the screen closed once all is quiet.
WindowConfirmation ConfirmInWindow(OffscreenDesktop& desktop, Hands& hands, Screen& screen,
                                   const std::function<void()>& open,
                                   const std::function<void()>& fill, const char* field,
                                   const char* button, ConfirmBy by);

// Opens the case's screen on the desktop, checks its window, and closes it
// with its close button (its close box when the case names none); the
// window must be gone afterwards.
void ExpectOpensInRealWindow(OffscreenDesktop& desktop, const ViewCase& c);

}  // namespace kodavi::testing
