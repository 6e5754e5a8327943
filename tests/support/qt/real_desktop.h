#pragma once
// Hands on a desktop for the widget tests: real clicks, keys and typing sent
// by xdotool into windows managed by openbox under Xvfb (the RealWindow
// tests, run through scripts/first-click-road.sh), synthetic Qt events off
// screen; and a road of steps run from a timer, each once it is ready.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

namespace kodavi::testing {

// Clicks, keys and typing: xdotool on X11 when it is there, synthetic
// events otherwise.
class Hands {
public:
    Hands()
        : real_(QGuiApplication::platformName() == "xcb" &&
                !QStandardPaths::findExecutable("xdotool").isEmpty()) {}
    bool Real() const { return real_; }
    void Click(QWidget* w) {
        if (auto* text = qobject_cast<QPlainTextEdit*>(w)) w = text->viewport();
        const QPoint centre = w->rect().center();
        if (real_) {
            const QPoint at = w->mapToGlobal(centre);
            Xdo({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
        } else {
            QTest::mouseClick(w, Qt::LeftButton, {}, centre);
        }
    }
    // Presses Enter where the keyboard focus is.
    void Enter() {
        if (real_)
            Xdo({"key", "Return"});
        else if (QWidget* focus = QApplication::focusWidget())
            QTest::keyClick(focus, Qt::Key_Return);
    }
    void Type(const QString& text) {
        if (real_)
            Xdo({"type", "--delay", "80", text});
        else if (QWidget* focus = QApplication::focusWidget())
            QTest::keyClicks(focus, text);
    }

private:
    static void Xdo(const QStringList& args) {
        EXPECT_EQ(QProcess::execute("xdotool", args), 0) << args.join(' ').toStdString();
    }
    bool real_;
};

// Steps run from a timer, so that a step may open a window and wait inside
// it while the next steps go on: each waits until it is ready (and a pause
// has passed, for the window system), then acts.
class Road {
public:
    struct Step {
        std::function<bool()> ready;
        std::function<void()> act;
    };
    Road(std::vector<Step> steps, int pauseMs, std::function<void()> giveUp)
        : steps_(std::move(steps)), pauseMs_(pauseMs), giveUp_(std::move(giveUp)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start(30);
        since_.start();
    }
    bool Finished() const { return next_ == steps_.size(); }

private:
    void Tick() {
        if (next_ >= steps_.size()) return timer_.stop();
        if (since_.elapsed() < pauseMs_) return;
        if (!steps_[next_].ready()) {
            if (since_.elapsed() > 10000) {
                ADD_FAILURE() << "step " << next_ << " never became ready";
                timer_.stop();
                giveUp_();
            }
            return;
        }
        since_.restart();
        // Acted from a timer of its own: a step that waits in a window's
        // loop must not hold this one, which Qt would not fire again until
        // it returned.
        QTimer::singleShot(0, steps_[next_++].act);
    }

    std::vector<Step> steps_;
    size_t next_ = 0;
    int pauseMs_;
    std::function<void()> giveUp_;
    QTimer timer_;
    QElapsedTimer since_;
};

}  // namespace kodavi::testing
