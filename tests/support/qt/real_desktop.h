#pragma once
// Hands on a desktop for the widget tests: real clicks, keys and typing sent
// by xdotool into windows managed by openbox under Xvfb (the RealWindow
// tests, run through scripts/first-click-road.sh), synthetic Qt events off
// screen; and a road of steps run from a timer, each once it is ready.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kodavi::testing {

// Clicks, keys and typing: xdotool on X11 when it is there, synthetic
// events otherwise.
class Hands {
public:
    Hands()
        : real_(QGuiApplication::platformName() == "xcb" &&
                !QStandardPaths::findExecutable("xdotool").isEmpty()) {
        if (real_) arrivals_ = std::make_unique<Arrivals>();
    }
    Hands(const Hands&) = delete;
    Hands& operator=(const Hands&) = delete;
    bool Real() const { return real_; }
    // Whether every press, release, key (Return, Tab, Escape, an arrow) and typed
    // character these hands sent has reached the application. A real event takes its time
    // to come through the window system, much of it on a busy machine; a
    // step that looks at what an action did waits for this first, never for
    // a fixed time. A release that a window a message blocked took has come
    // once the application knows the button is up. Off screen every event
    // is handled before the hands return.
    bool Arrived() const {
        if (!arrivals_) return true;
        if (arrivals_->presses < sentPresses_) return false;
        if (!held_ && QGuiApplication::mouseButtons() != Qt::NoButton) return false;
        for (const auto& [key, count] : sentKeys_)
            if (arrivals_->Keys(key) < count) return false;
        return arrivals_->typed >= sentTyped_;
    }
    // A click of the left button at the centre of `w`: a press and a
    // release. Off screen both go through the window, as the window system
    // sends them (the application then knows the button is held meanwhile).
    void Click(QWidget* w) {
        Press(w);
        Release();
    }
    // Two clicks of the left button at the centre of `w`, close enough in
    // time to be a double click.
    void DoubleClick(QWidget* w) {
        if (!There(w)) return;
        const QPoint at = w->rect().center();
        if (real_) {
            const QPoint global = w->mapToGlobal(at);
            sentPresses_ += 2;
            Xdo({"mousemove", QString::number(global.x()), QString::number(global.y()), "click",
                 "--repeat", "2", "--delay", "60", "1"});
        } else {
            QTest::mouseDClick(w->window()->windowHandle(), Qt::LeftButton, {},
                               w->mapTo(w->window(), at));
        }
    }
    // The same at a point of `w` (its own coordinates).
    void ClickAt(QWidget* w, QPoint at) {
        PressAt(w, at);
        Release();
    }
    // A mouse button (the left one unless told) pressed at the centre of
    // `w` and held until Release(): off screen the press returns once
    // handled, windows it opened included; a window that opened meanwhile
    // and takes the release gets it when its answerer calls Release().
    void Press(QWidget* w, Qt::MouseButton button = Qt::LeftButton) {
        if (!There(w)) return;
        if (auto* text = qobject_cast<QPlainTextEdit*>(w)) w = text->viewport();
        PressAt(w, w->rect().center(), button);
    }
    void PressAt(QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        if (!There(w)) return;
        held_ = true;
        button_ = button;
        if (real_) {
            const QPoint global = w->mapToGlobal(at);
            ++sentPresses_;
            Xdo({"mousemove", QString::number(global.x()), QString::number(global.y()),
                 "mousedown", XButton()});
        } else {
            window_ = w->window()->windowHandle();
            at_ = w->mapTo(w->window(), at);
            QTest::mousePress(window_, button, {}, at_);
        }
    }
    // Moves the mouse by a few pixels, the button still held, as a hand
    // does.
    void MoveBy(QPoint by) {
        if (real_) {
            Xdo({"mousemove_relative", "--", QString::number(by.x()), QString::number(by.y())});
        } else if (window_) {
            at_ += by;
            QTest::mouseMove(window_, at_);
        }
    }
    // Lets the button go where it was pressed, if it is still held.
    void Release() {
        if (!std::exchange(held_, false)) return;
        if (real_)
            Xdo({"mouseup", XButton()});
        else if (window_)
            QTest::mouseRelease(window_, button_, {}, at_);
    }
    bool Held() const { return held_; }
    // Presses Enter where the keyboard focus is.
    void Enter() { Key(Qt::Key_Return); }
    // Presses a key where the keyboard focus is: Enter, Tab, Escape, an
    // arrow up or down or a letter, with Shift or Control or not.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        if (real_) {
            QString name = key == Qt::Key_Tab      ? "Tab"
                           : key == Qt::Key_Escape ? "Escape"
                           : key == Qt::Key_Down   ? "Down"
                           : key == Qt::Key_Up     ? "Up"
                           : key >= Qt::Key_A && key <= Qt::Key_Z
                               ? QString(QChar('a' + (key - Qt::Key_A)))
                               : "Return";
            if (modifiers & Qt::ShiftModifier) name = "shift+" + name;
            if (modifiers & Qt::ControlModifier) name = "ctrl+" + name;
            if (key == Qt::Key_Tab || key == Qt::Key_Escape || key == Qt::Key_Return ||
                key == Qt::Key_Down || key == Qt::Key_Up)
                ++sentKeys_[key == Qt::Key_Tab && (modifiers & Qt::ShiftModifier) ? Qt::Key_Backtab
                                                                                  : key];
            else if (!(modifiers & Qt::ControlModifier))
                ++sentTyped_;  // a letter
            Xdo({"key", name});
        } else if (QWidget* focus = QApplication::focusWidget()) {
            QTest::keyClick(focus, key, modifiers);
        }
    }
    // Types where the keyboard focus is, each key where the focus is then
    // (the first key typed into a grid opens the cell's editor).
    void Type(const QString& text) {
        if (real_) {
            sentTyped_ += static_cast<int>(text.size());
            Xdo({"type", "--delay", "80", "--", text});
            return;
        }
        for (const QChar c : text)
            if (QWidget* focus = QApplication::focusWidget()) QTest::keyClicks(focus, QString(c));
    }

private:
    // A widget to press on: one that is not there (its window gone) fails
    // the test and is pressed on by nobody.
    static bool There(QWidget* w) {
        if (!w) ADD_FAILURE() << "no widget to press on: its window is gone, or it was never there";
        return w != nullptr;
    }
    // Counts the real presses and keys the window system hands the
    // application's windows.
    class Arrivals : public QObject {
    public:
        Arrivals() { qApp->installEventFilter(this); }
        ~Arrivals() override { qApp->removeEventFilter(this); }
        int presses = 0;
        int typed = 0;  // keys that typed a character
        int Keys(int key) const {
            auto it = keys_.find(key);
            return it == keys_.end() ? 0 : it->second;
        }

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (!event->spontaneous() || !watched->isWindowType()) return false;
            if (event->type() == QEvent::MouseButtonPress) ++presses;
            if (event->type() == QEvent::KeyPress) {
                auto* key = static_cast<QKeyEvent*>(event);
                if (key->isAutoRepeat()) return false;
                ++keys_[key->key() == Qt::Key_Enter ? Qt::Key_Return : key->key()];
                if (!key->text().isEmpty() && key->text().front() >= QChar(' ') &&
                    key->text().front() != QChar(0x7f))
                    ++typed;
            }
            return false;
        }

    private:
        std::map<int, int> keys_;
    };

    static void Xdo(const QStringList& args) {
        EXPECT_EQ(QProcess::execute("xdotool", args), 0) << args.join(' ').toStdString();
    }
    QString XButton() const {
        return button_ == Qt::RightButton ? "3" : button_ == Qt::MiddleButton ? "2" : "1";
    }
    bool real_;
    bool held_ = false;
    Qt::MouseButton button_ = Qt::LeftButton;
    QPointer<QWindow> window_;
    QPoint at_;
    std::unique_ptr<Arrivals> arrivals_;
    int sentPresses_ = 0;
    std::map<int, int> sentKeys_;
    int sentTyped_ = 0;
};

// The event loop a road's steps run in, once a step has marked it (the
// screen's own, where the road acts): what an action brought is over only
// when the handling is back in this loop, every window it opened closed and
// that window's loop ended. A message answered may still be on its way out
// (its loop ends only once its last round of events is handled), and what
// its opener does next has not run yet.
class LoopMark {
public:
    void Mark() { level_ = QThread::currentThread()->loopLevel(); }
    bool Back() const { return level_ >= 0 && QThread::currentThread()->loopLevel() <= level_; }

private:
    int level_ = -1;
};

// Waits for what the window system brings about in its own time once all
// else is calm (the keyboard focus given back after a message closed, many
// seconds later on a busy machine): ready when it has come, or when it has
// not after `patienceMs` of calm, so that the step records what it finds
// instead of failing the road.
class Settling {
public:
    bool Ready(bool calm, bool come, int patienceMs = 30000) {
        if (!calm) {
            calmSince_.invalidate();
            return false;
        }
        if (!calmSince_.isValid()) calmSince_.start();
        return come || calmSince_.elapsed() > patienceMs;
    }

private:
    QElapsedTimer calmSince_;
};

// Whether what the hands did is over: every event they sent has reached the
// application, the handling is back in the loop `loop` marked and no modal
// window is up. A step that looks at the outcome of an action waits for
// this, never for a fixed time.
inline bool Over(const Hands& hands, const LoopMark& loop) {
    return hands.Arrived() && loop.Back() && !QApplication::activeModalWidget();
}

// For whatever ends a test's windows (a road that gives up, the desktop's
// safety close, the desktop's end): the message or dialog up that nobody
// answered fails the test, named by its text (a dialog by its title), and is
// given its escape answer, so that the rule that asked returns before any
// window goes under it. `who` says what had to close it. False when nothing
// modal is up.
inline bool AnswerWhatNobodyAnswered(const std::string& who) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return false;
    std::string what = modal->windowTitle().toStdString();
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        what = "the message \"" + box->text().toStdString() + "\"";
    else if (what.empty())
        what = std::string("a ") + modal->metaObject()->className();
    ADD_FAILURE() << who << " had to close " << what << ": nobody answered it";
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    else modal->close();
    // One that will not go is hidden: a dialog's own loop ends with it.
    if (modal->isVisible()) modal->hide();
    return true;
}

// Steps run from a timer, so that a step may open a window and wait inside
// it while the next steps go on: each waits until it is ready (and a pause
// has passed, for the window system), then acts. A step not ready within a
// minute fails the road: a loaded machine may take many seconds to show and
// activate a window, yet a step that never becomes ready must still end it.
// The minute is counted in the road's own ticks, as the desktop's safety
// close counts its time (OffscreenDesktop): a process held outright gets
// one tick when it runs again; one starved of the processor counts about
// as the clock does, so the minute is far beyond what a step needs.
// A road that gives up over a message or dialog nobody answered answers it
// first (AnswerWhatNobodyAnswered), each at a tick of its own, so that the
// rule that asked has returned before the road's give-up closes the windows.
// A window manager may let an activation request go by (a window mapped
// while it was busy or not yet up) and never activate the window by itself:
// while a step waits and no window of the application is active, the one
// that should be is asked again every so often. One that is active is never
// taken from.
// While a road runs, the desktop's safety close waits for it
// (OffscreenDesktop).
class Road {
public:
    static constexpr int kStepLimitMs = 60000;
    static constexpr int kTickMs = 30;
    // How long no window may be active before one is asked to be, and
    // between two asks.
    static constexpr int kAskActivationMs = 1500;

    struct Step {
        std::function<bool()> ready;
        std::function<void()> act;
    };
    Road(std::vector<Step> steps, int pauseMs, std::function<void()> giveUp,
         int stepLimitMs = kStepLimitMs)
        : steps_(std::move(steps)),
          pauseMs_(pauseMs),
          stepLimitMs_(stepLimitMs),
          giveUp_(std::move(giveUp)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start(kTickMs);
        since_.start();
        ++Running();
    }
    ~Road() {
        if (timer_.isActive()) --Running();
    }
    Road(const Road&) = delete;
    Road& operator=(const Road&) = delete;
    bool Finished() const { return next_ == steps_.size(); }
    // How many roads are on their way (neither finished nor given up).
    static int& Running() {
        static int running = 0;
        return running;
    }

private:
    // The window that should be active: the modal one if one is up (no
    // other may be activated), else the last that was active if it is still
    // shown, else a shown window, a dialog first (it lies over its parent).
    QWidget* ShouldBeActive() const {
        if (QWidget* modal = QApplication::activeModalWidget()) return modal;
        if (lastActive_ && lastActive_->isVisible()) return lastActive_;
        QWidget* shown = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            const Qt::WindowType type = w->windowType();
            if (!w->isVisible() || w->isMinimized() || (type != Qt::Window && type != Qt::Dialog))
                continue;
            if (type == Qt::Dialog) return w;
            if (!shown) shown = w;
        }
        return shown;
    }
    void AskActivationWhileNoneActive() {
        if (QApplication::activeWindow()) {
            noneActive_.invalidate();
            return;
        }
        // An open popup (a list's drop-down) would close.
        if (QApplication::activePopupWidget()) return;
        if (!noneActive_.isValid()) {
            noneActive_.start();
            return;
        }
        if (noneActive_.elapsed() < kAskActivationMs) return;
        noneActive_.restart();
        if (QWidget* w = ShouldBeActive()) {
            // Off screen windows have no stacking order to raise in.
            if (QGuiApplication::platformName() != "offscreen") w->raise();
            w->activateWindow();
        }
    }
    void Stop() {
        if (!timer_.isActive()) return;
        timer_.stop();
        --Running();
    }
    // Ends the road that gave up: what is up over the windows goes first,
    // one at each tick; the windows only once nothing is.
    void GiveUp() {
        if (answered_ < kMostAnswered && AnswerWhatNobodyAnswered("the road, giving up,")) {
            ++answered_;
            return;
        }
        Stop();
        giveUp_();
    }
    void Tick() {
        if (givingUp_) return GiveUp();
        if (next_ >= steps_.size()) return Stop();
        ++ticks_;
        if (QWidget* active = QApplication::activeWindow()) lastActive_ = active;
        // A step is asked whether it is ready only once the step before has
        // begun its action: on a busy machine the action may wait its turn
        // past the pause, and the next step must not judge the state before
        // it.
        if (acting_) return;
        if (since_.elapsed() < pauseMs_) return;
        if (!steps_[next_].ready()) {
            AskActivationWhileNoneActive();
            if (ticks_ * kTickMs > stepLimitMs_) {
                ADD_FAILURE() << "step " << next_ << " never became ready";
                givingUp_ = true;
                GiveUp();
            }
            return;
        }
        since_.restart();
        ticks_ = 0;
        // Acted from a timer of its own: a step that waits in a window's
        // loop must not hold this one, which Qt would not fire again until
        // it returned.
        acting_ = true;
        QTimer::singleShot(0, &timer_, [this, act = steps_[next_++].act] {
            acting_ = false;
            act();
        });
    }

    std::vector<Step> steps_;
    size_t next_ = 0;
    bool acting_ = false;  // a step's action is on its way, not yet begun
    bool givingUp_ = false;
    // A rule that asks again whatever it is answered must not hold the
    // road's end for ever.
    static constexpr int kMostAnswered = 50;
    int answered_ = 0;
    int pauseMs_;
    int stepLimitMs_;
    std::function<void()> giveUp_;
    QTimer timer_;
    QElapsedTimer since_;  // since the last step became ready: the pause
    int ticks_ = 0;        // since then: the step's limit
    QPointer<QWidget> lastActive_;
    QElapsedTimer noneActive_;
};

}  // namespace kodavi::testing
