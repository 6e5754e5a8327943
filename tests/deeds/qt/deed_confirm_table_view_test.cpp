// The deed panel's confirmations in a real window, by real left clicks on
// "Confirmar": for every case of the confirmation table the same messages,
// questions, modes, focus and stored rows as real presses of Enter give. A click is decided
// at its press, as Enter is: the field being left runs its rule, and one
// that refuses, sends the focus to another field, asks or opens a window
// leaves the release clicking nothing. Under X11 the clicks are real ones
// sent by xdotool (scripts/first-click-road.sh); off screen the press and
// release go through the window, the release while a window the press
// opened is up, as a quick real click's is.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "deeds/deed_confirm_cases.h"
#include "registries/exchange_rate_entry.h"
#include "runtime/qt/screen_form.h"
#include "runtime/screens/yes_no_dialog.h"
#include "support/qt/real_desktop.h"
#include "support/qt/view_test_support.h"

namespace kodavi::deed_panel {
namespace {

class DeedConfirmTableView : public DeedConfirmTest {
protected:
    DeedConfirmTableView() {
        desktop.emplace();
        desktop->area.resize(1280, 900);
    }
    void SetUp() override {
        if (QGuiApplication::platformName() == "xcb" && !hands.Real())
            GTEST_SKIP() << "xdotool is needed to drive the window";
    }
    ~DeedConfirmTableView() override { desktop.reset(); }

    QWidget* Widget(const std::string& name) {
        ScreenForm* form = desktop->host.FormOf(panel);
        return form ? form->Widget(name) : nullptr;
    }

    // The panel's window is the desktop's active one. Off screen a message
    // box that closed leaves no window of the application active, where a
    // window manager activates the window below it: the desktop is
    // activated again.
    bool PanelUp() {
        if (!hands.Real() && !QApplication::activeModalWidget() &&
            !desktop->area.isActiveWindow())
            desktop->area.activateWindow();
        return testing::ActiveOnDesktop(*desktop, panel);
    }
    // Whether the keyboard focus is in the control the panel keeps it in.
    bool KeysWherePanelKeepsThem() {
        QWidget* kept = Widget(panel.FocusedControl());
        QWidget* focus = QApplication::focusWidget();
        return !kept || focus == kept || kept->isAncestorOf(focus);
    }
    // Nothing up but the panel, a while after the last click, and the
    // keyboard focus settled where the panel keeps it (the window system
    // gives it back a moment after a message closes; a few seconds at the
    // most, then the outcome says where it is).
    bool Quiet(const QElapsedTimer& since) {
        const bool quiet = (!since.isValid() || since.elapsed() > (hands.Real() ? 500 : 100)) &&
                           !hands.Held() && !QApplication::activeModalWidget() &&
                           !ScreenInstance<YesNoDialog>().Loaded() &&
                           !ScreenInstance<ExchangeRateEntry>().Loaded() && !panel.IsBusy &&
                           PanelUp();
        return quiet && (KeysWherePanelKeepsThem() || !since.isValid() || since.elapsed() > 3000);
    }

    // Reads and answers what the confirmations bring up: a message box with
    // its default button, the yes/no dialog with the case's next answer, the
    // rate screen with its close box (as the scripted host closes a screen
    // its script leaves open). The click's release comes first.
    void Answer(ConfirmOutcome& o, std::deque<std::string>& answers) {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            box && box->isVisible()) {
            hands.Release();
            o.messages.push_back(box->text().toStdString());
            if (QPushButton* b = box->defaultButton()) b->click();
            else box->buttons().front()->click();
            return;
        }
        if (YesNoDialog& d = ScreenInstance<YesNoDialog>(); d.Shown() && d.IsRunning && !d.IsBusy) {
            hands.Release();
            o.dialogs.push_back(d.Text("Txtmsg"));
            if (answers.empty()) {
                d.UserClose();
                return;
            }
            d.UserClick(answers.front() == "T" ? "Btn_enter" : "Btn_cancel");
            answers.pop_front();
            return;
        }
        if (auto& rate = ScreenInstance<ExchangeRateEntry>();
            rate.Shown() && rate.IsRunning && !rate.IsBusy) {
            hands.Release();
            rate.UserClose();
        }
    }

    // The case confirmed in the window by `confirm` (a real click on
    // "Confirmar", a real Enter) until the panel shows the stored deed, three
    // times at the most.
    ConfirmOutcome ConfirmedInWindow(const LeaveCase& c, const std::function<void()>& confirm) {
        ForgetStored();
        Money key = c.prepare(*this);
        ConfirmOutcome o;
        std::deque<std::string> answers(c.dialogAnswers.begin(), c.dialogAnswers.end());
        QTimer answerer;
        QObject::connect(&answerer, &QTimer::timeout, [&] { Answer(o, answers); });
        answerer.start(20);
        QElapsedTimer since;
        bool clicked = false;
        const auto record = [&] {
            if (!std::exchange(clicked, false)) return;
            o.modes.push_back(panel.PanelMode());
            // Once the deed is stored, "Confirmar" that had the focus is
            // disabled, and where the window system's focus goes then
            // depends on when it gives the window back after the message;
            // until then, the control the rules left it in, and the
            // keyboard focus there.
            if (panel.PanelMode() == DeedMode::View) {
                o.focus.push_back("(stored)");
                return;
            }
            o.focus.push_back(panel.FocusedControl());
            if (!KeysWherePanelKeepsThem()) o.focus.back() += " (keys elsewhere)";
        };
        std::vector<testing::Road::Step> steps{
            {[this] { return PanelUp(); },
             [&] {
                 if (c.fill) c.fill(*this, panel);
                 o.messages.clear();
                 o.dialogs.clear();
                 panel.UserFocus(c.field);
                 panel.UserType(c.field, c.typed);
             }}};
        for (int i = 0; i < kConfirmations; ++i)
            steps.push_back({[&] { return Quiet(since); },
                             [&] {
                                 record();
                                 if (panel.PanelMode() == DeedMode::View) return;
                                 clicked = true;
                                 since.start();
                                 confirm();
                             }});
        steps.push_back({[&] { return Quiet(since); },
                         [&] {
                             record();
                             desktop->host.CloseAllScreens();
                         }});
        testing::Road road(std::move(steps), hands.Real() ? 600 : 50,
                           [this] { desktop->host.CloseAllScreens(); });
        std::string mode = c.fill ? "A" : "M";
        panel.VNObjDsp(key, mode);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        answerer.stop();
        EXPECT_TRUE(road.Finished());
        o.stored = Stored();
        return o;
    }

    std::optional<testing::OffscreenDesktop> desktop;
    testing::Hands hands;
    DeedPanel& panel = ScreenInstance<DeedPanel>();
};

TEST_F(DeedConfirmTableView, RealClicksOnConfirmarGiveWhatEnterGives) {
    for (const LeaveCase& c : LeaveCases()) {
        SCOPED_TRACE(c.name);
        const ConfirmOutcome clicked =
            ConfirmedInWindow(c, [this] { hands.Click(Widget("Btn_enter")); });
        const ConfirmOutcome entered = ConfirmedInWindow(c, [this] { hands.Enter(); });
        EXPECT_EQ(clicked, entered);
        // What the scripted host's Enter gives too (its focus after a store
        // is the disabled button's).
        ConfirmOutcome scripted = RunConfirmations(c, [](Screen& s) { s.UserKey(keys::Enter); });
        for (size_t i = 0; i < scripted.modes.size(); ++i)
            if (scripted.modes[i] == DeedMode::View) scripted.focus[i] = "(stored)";
        EXPECT_EQ(clicked, scripted);
        EXPECT_EQ(ConfirmationsToStore(clicked), c.confirmationsToStore) << clicked;
        if (!c.messages.empty()) EXPECT_EQ(clicked.messages, c.messages) << clicked;
    }
}

}  // namespace
}  // namespace kodavi::deed_panel
