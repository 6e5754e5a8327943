#include "support/qt/view_test_support.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QTest>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "runtime/qt/screen_form.h"
#include "runtime/qt/subfile_view.h"
#include "support/qt/real_desktop.h"

namespace kodavi::testing {

OffscreenDesktop::OffscreenDesktop() {
    InstallGridWidgets();
    area.resize(1024, 768);
    area.show();
    QObject::connect(&safety_, &QTimer::timeout, [this] {
        if (--ticksLeft_ > 0) return;
        // A road on its way has a limit of its own for each step.
        if (Road::Running() > 0) return;
        // A box nobody answered goes first: the rule that asked returns
        // before any window is closed under it; the windows go at the next
        // tick.
        if (AnswerWhatNobodyAnswered("the desktop's safety close")) {
            ++forced_;
            return;
        }
        if (const std::string open = OpenScreensNamed(); !open.empty()) {
            ++forced_;
            ADD_FAILURE() << "the desktop's safety close had to close " << open
                          << ": the test left it open";
            host.CloseAllScreens();
        }
        // A later case of the test may leave a window open as well.
        ticksLeft_ = limitTicks_;
    });
    CloseAllAfter(10000);
}

OffscreenDesktop::~OffscreenDesktop() {
    safety_.stop();
    // No rule of the test's is running any more: a box still up was shown
    // without its own loop, and goes at once.
    for (int i = 0; i < 50 && AnswerWhatNobodyAnswered("the desktop's end"); ++i)
        QCoreApplication::processEvents();
    if (const std::string open = OpenScreensNamed(); !open.empty())
        ADD_FAILURE() << "the desktop's end had to close " << open << ": the test left it open";
    host.CloseAllScreens();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ScreenForm::SetWidgetFactory({});
}

void OffscreenDesktop::CloseAllAfter(int ms) {
    limitTicks_ = std::max(1, (ms + kSafetyTickMs - 1) / kSafetyTickMs);
    ticksLeft_ = limitTicks_;
    safety_.start(kSafetyTickMs);
}

std::string OffscreenDesktop::OpenScreensNamed() const {
    std::string open;
    for (Screen* screen : host.OpenScreens()) {
        if (!screen->Loaded() || screen->DoneEvent) continue;
        open += std::string(open.empty() ? "" : ", ") + screen->Name() + " (\"" +
                screen->Caption() + "\")";
    }
    return open;
}

QMdiSubWindow* WindowOn(const QtScreenHost& host, const Screen& screen) {
    QMdiSubWindow* window = host.WindowOf(screen);
    if (!window) ADD_FAILURE() << "the window of " << screen.Name() << " is gone";
    return window;
}

QWidget* ControlOf(const QtScreenHost& host, const Screen& screen, const std::string& control,
                   const QMetaObject& type) {
    ScreenForm* form = host.FormOf(screen);
    if (!form) {
        ADD_FAILURE() << "the window of " << screen.Name() << " is gone (looking for " << control
                      << ")";
        return nullptr;
    }
    QWidget* w = form->Widget(control);
    if (!w) {
        ADD_FAILURE() << screen.Name() << " has no control " << control;
        return nullptr;
    }
    if (!type.cast(w)) {
        ADD_FAILURE() << control << " of " << screen.Name() << " is no " << type.className();
        return nullptr;
    }
    return w;
}

void SaveViewShot(QWidget* window, const std::string& name) {
    if (const char* shots = std::getenv("KODAVI_VIEW_SHOTS"); shots && window)
        window->grab().save(QString(shots) + "/" + QString::fromStdString(name) + ".png");
}

void ExpectOpensInRealWindow(OffscreenDesktop& desktop, const ViewCase& c) {
    QtScreenHost& host = desktop.host;
    Screen& screen = c.screen();
    bool looked = false;
    // A window that never shows its close button must not hang the run.
    desktop.CloseAllAfter(10000);
    QTimer::singleShot(0, [&] {
        QMdiSubWindow* window = host.WindowOf(screen);
        ScreenForm* form = host.FormOf(screen);
        ASSERT_NE(window, nullptr) << c.caption;
        ASSERT_NE(form, nullptr) << c.caption;
        EXPECT_EQ(window->windowTitle(), QString::fromStdString(c.caption));
        if (c.grid) {
            auto* grid = qobject_cast<SubfileGridView*>(form->Widget(c.grid));
            ASSERT_NE(grid, nullptr) << c.caption;
            ASSERT_NE(grid->model(), nullptr) << c.caption;
            EXPECT_EQ(grid->model()->rowCount(), c.gridRows) << c.caption;
            if (c.firstHeader) {
                int first = 0;
                while (grid->isColumnHidden(first)) ++first;
                EXPECT_EQ(grid->model()->headerData(first, Qt::Horizontal).toString(),
                          QString::fromStdString(c.firstHeader))
                    << c.caption;
            }
        }
        if (c.box) {
            EXPECT_NE(qobject_cast<QLineEdit*>(form->Widget(c.box)), nullptr) << c.caption;
        }
        if (c.fill) {
            c.fill(screen);
            QCoreApplication::processEvents();
        }
        if (!c.close) {
            // A window without a close button of its own (a work-with list
            // made by AddWorkListControls) goes through its close box.
            looked = true;
            SaveViewShot(window, screen.Name());
            window->close();
            return;
        }
        auto* close = qobject_cast<QPushButton*>(form->Widget(c.close));
        ASSERT_NE(close, nullptr) << c.caption;
        EXPECT_FALSE(close->text().isEmpty() && close->icon().isNull()) << c.caption;
        looked = true;
        SaveViewShot(window, screen.Name());
        close->click();
    });
    c.open();
    // The closed window's widgets (and the grid's model) go now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(looked) << c.caption;
    EXPECT_TRUE(desktop.area.subWindowList().isEmpty()) << c.caption;
}

MessageBoxReader::MessageBoxReader(int intervalMs) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            texts.push_back(box->text().toStdString());
            box->buttons().front()->click();
        }
    });
    timer_.start(intervalMs);
}

MessageBoxAnswerer::MessageBoxAnswerer(std::vector<std::string>& seen, Hands& hands,
                                       int intervalMs) {
    QObject::connect(&timer_, &QTimer::timeout, [&seen, &hands] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        hands.Release();
        seen.push_back(box->text().toStdString());
        if (QPushButton* b = box->defaultButton()) b->click();
        else box->buttons().front()->click();
    });
    timer_.start(intervalMs);
}

MessageBoxKeyAnswerer::MessageBoxKeyAnswerer(std::vector<std::string>& seen, Hands& hands,
                                             int intervalMs) {
    QObject::connect(&timer_, &QTimer::timeout, [this, &seen, &hands] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        // A real key goes to the active window: the box must be it. Its
        // Return may be on its way (on a busy machine for long); a box still
        // up once it has come is asked again.
        if (hands.Real() && !box->isActiveWindow()) return;
        if (box == answered_ && !hands.Arrived()) return;
        if (box != answered_) seen.push_back(box->text().toStdString());
        answered_ = box;
        if (hands.Real())
            hands.Enter();
        else
            QTest::keyClick(box, Qt::Key_Return);
    });
    timer_.start(intervalMs);
}

const char* ConfirmByName(ConfirmBy by) {
    switch (by) {
        case ConfirmBy::Enter: return "Enter";
        case ConfirmBy::Click: return "click";
        case ConfirmBy::PressHeldThroughKeys: return "press held through the messages";
    }
    return "";
}

WindowConfirmation ConfirmInWindow(OffscreenDesktop& desktop, Hands& hands, Screen& screen,
                                   const std::function<void()>& open,
                                   const std::function<void()>& fill, const char* field,
                                   const char* button, ConfirmBy by) {
    WindowConfirmation out;
    auto widget = [&](const char* name) -> QWidget* {
        ScreenForm* form = desktop.host.FormOf(screen);
        return form ? form->Widget(name) : nullptr;
    };
    // A quick click's release comes while the message its press brought is
    // up; off screen the press returns only once the message is answered,
    // so the answerer lets the button go first there.
    std::optional<MessageBoxAnswerer> releasing;
    std::optional<MessageBoxKeyAnswerer> keys;
    if (by == ConfirmBy::Click && !hands.Real())
        releasing.emplace(out.messages, hands);
    else
        keys.emplace(out.messages, hands);
    LoopMark loop;
    std::optional<EventSeen> pressed;
    // What the hands sent has come and all it brought is over.
    const auto quiet = [&] {
        // Off screen a message box that closed leaves no window of the
        // application active, where a window manager activates the window
        // below it.
        if (!hands.Real() && !QApplication::activeModalWidget() && !desktop.area.isActiveWindow())
            desktop.area.activateWindow();
        return pressed && Over(hands, loop) && !screen.IsBusy &&
               (!screen.Loaded() || ActiveOnDesktop(desktop, screen));
    };
    Road road(
        {
            {[&] { return ActiveOnDesktop(desktop, screen); },
             [&] {
                 loop.Mark();
                 fill();
             }},
            {[&] {
                 QWidget* w = widget(field);
                 return w && QApplication::focusWidget() == w;
             },
             [&] {
                 QWidget* confirm = ControlOf(desktop.host, screen, button);
                 if (!confirm) return;
                 pressed.emplace(confirm, QEvent::MouseButtonPress);
                 if (by == ConfirmBy::Enter)
                     hands.Enter();
                 else if (by == ConfirmBy::Click && hands.Real())
                     hands.Click(confirm);
                 else
                     hands.Press(confirm);
             }},
            {[&] { return quiet() && (by == ConfirmBy::Enter || pressed->Seen()); },
             // Let go once the press and all it brought are over.
             [&] { hands.Release(); }},
            {quiet,
             [&] {
                 if (auto* b = qobject_cast<QAbstractButton*>(widget(button)); b && b->isDown())
                     out.buttonLeftDown = true;
                 desktop.host.CloseAllScreens();
             }},
        },
        hands.Real() ? 600 : 50, [&] { desktop.host.CloseAllScreens(); });
    open();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    out.finished = road.Finished();
    EXPECT_FALSE(hands.Held());
    return out;
}

void FocusAsUser(QWidget* w, Qt::FocusReason reason) {
    if (!w) {
        ADD_FAILURE() << "no widget to give the focus to";
        return;
    }
    // The wait runs the event loop: the widget may go meanwhile.
    const std::string name = w->objectName().toStdString();
    QPointer<QWidget> target = w;
    QWidget* window = w->window();
    if (!window->isActiveWindow()) {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window, 20000));
    }
    if (!target) {
        ADD_FAILURE() << name << " went while its window was made active";
        return;
    }
    target->setFocus(reason);
}

bool ActiveOnDesktop(OffscreenDesktop& desktop, Screen& screen) {
    QMdiSubWindow* w = desktop.host.WindowOf(screen);
    return screen.Loaded() && w && w->isVisible() && desktop.area.activeSubWindow() == w &&
           desktop.area.isActiveWindow();
}

}  // namespace kodavi::testing
