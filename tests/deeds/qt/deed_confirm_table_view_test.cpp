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
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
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
    // Whether the keyboard focus can come to the control the panel keeps
    // it in: not once the deed is stored ("Confirmar", that had it, is
    // disabled then), nor into a control hidden or disabled.
    bool FocusCanComeWhereKept() {
        QWidget* kept = Widget(panel.FocusedControl());
        return panel.PanelMode() != DeedMode::View && kept && kept->isVisible() &&
               kept->isEnabled() && kept->focusPolicy() != Qt::NoFocus;
    }
    // Nothing up but the panel, what the hands sent has reached the
    // application and all it brought is over (the handling back in the
    // panel's own loop), and the keyboard focus settled where the panel
    // keeps it: the window system gives it back once a message has closed,
    // which on a busy machine may take many seconds (after long calm
    // without it, the outcome says where it is).
    bool Quiet() {
        return focusSettling.Ready(
            testing::Over(hands, loop) && !hands.Held() &&
                !ScreenInstance<YesNoDialog>().Loaded() &&
                !ScreenInstance<ExchangeRateEntry>().Loaded() && !panel.IsBusy && PanelUp(),
            KeysWherePanelKeepsThem() || !FocusCanComeWhereKept());
    }

    // Reads and answers what the confirmations bring up: a message box with
    // its default button, the yes/no dialog with the case's next answer, the
    // rate screen with its close box (as the scripted host closes a screen
    // its script leaves open). A quick click's release comes first; a press
    // held is held on, and the message box is answered by its key.
    void Answer(ConfirmOutcome& o, std::deque<std::string>& answers, bool held) {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            box && box->isVisible()) {
            if (held) {
                // A real key goes to the active window: the box must be it.
                // Its Return may be on its way (on a busy machine for long);
                // a box still up once it has come is asked again.
                if (hands.Real() && !box->isActiveWindow()) return;
                if (box == answeredBox && !hands.Arrived()) return;
                if (box != answeredBox) o.messages.push_back(box->text().toStdString());
                answeredBox = box;
                if (hands.Real()) hands.Enter();
                else QTest::keyClick(box, Qt::Key_Return);
                return;
            }
            hands.Release();
            o.messages.push_back(box->text().toStdString());
            if (QPushButton* b = box->defaultButton()) b->click();
            else box->buttons().front()->click();
            ActBehindTheAnswer();
            return;
        }
        // The questions and the rate screen are windows of the desktop,
        // answered through their screens.
        if (YesNoDialog& d = ScreenInstance<YesNoDialog>(); d.Shown() && d.IsRunning && !d.IsBusy) {
            if (!held) hands.Release();
            o.dialogs.push_back(d.Text("Txtmsg"));
            if (answers.empty()) {
                d.UserClose();
            } else {
                d.UserClick(answers.front() == "T" ? "Btn_enter" : "Btn_cancel");
                answers.pop_front();
            }
            ActBehindTheAnswer();
            return;
        }
        if (auto& rate = ScreenInstance<ExchangeRateEntry>();
            rate.Shown() && rate.IsRunning && !rate.IsBusy) {
            if (!held) hands.Release();
            rate.UserClose();
            ActBehindTheAnswer();
        }
    }
    // What the user typed or clicked ahead reaches the panel right behind
    // an answer: the window that asked has closed, and the rule that asked
    // it has not returned yet.
    // Whatever it brings up (where it confirmed inside the rule) is
    // answered as the rest is, by another timer than the one whose answer
    // it came behind.
    void ActBehindTheAnswer() {
        if (!behindTheAnswer || !answering || std::exchange(actingBehind, true)) return;
        ++actedBehind;
        QTimer inside;
        QObject::connect(&inside, &QTimer::timeout,
                         [this] { Answer(answering->first, answering->second, false); });
        inside.start(20);
        behindTheAnswer();
        actingBehind = false;
    }

    // How the case is confirmed in the window.
    struct ConfirmRoad {
        std::function<void()> confirm;
        // The press is held until what it brought is answered, then let go.
        bool held = false;
        // Confirmations until the deed is stored, at the most.
        int rounds = kConfirmations;
    };

    // The case confirmed in the window by `confirm` (a real click on
    // "Confirmar", a real Enter) until the panel shows the stored deed, three
    // times at the most.
    ConfirmOutcome ConfirmedInWindow(const LeaveCase& c, const std::function<void()>& confirm) {
        return ConfirmedInWindow(c, ConfirmRoad{confirm});
    }
    ConfirmOutcome ConfirmedInWindow(const LeaveCase& c, const ConfirmRoad& how) {
        ForgetStored();
        Money key = c.prepare(*this);
        ConfirmOutcome o;
        std::deque<std::string> answers(c.dialogAnswers.begin(), c.dialogAnswers.end());
        answering.emplace(o, answers);
        QTimer answerer;
        QObject::connect(&answerer, &QTimer::timeout, [&] { Answer(o, answers, how.held); });
        answerer.start(20);
        bool clicked = false;
        std::optional<testing::EventSeen> pressed;
        const auto record = [&] {
            if (!std::exchange(clicked, false)) return;
            // Whatever the road, "Confirmar" is not left drawn pressed.
            if (auto* b = qobject_cast<QAbstractButton*>(Widget("Btn_enter")); b && b->isDown())
                o.messages.push_back("(Confirmar left down)");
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
                 loop.Mark();
                 if (c.fill) c.fill(*this, panel);
                 o.messages.clear();
                 o.dialogs.clear();
                 panel.UserFocus(c.field);
                 panel.UserType(c.field, c.typed);
             }}};
        for (int i = 0; i < how.rounds; ++i) {
            steps.push_back({[&] { return Quiet(); },
                             [&] {
                                 record();
                                 if (panel.PanelMode() == DeedMode::View) return;
                                 clicked = true;
                                 pressed.emplace(Widget("Btn_enter"), QEvent::MouseButtonPress);
                                 how.confirm();
                             }});
            if (how.held)
                // The press and all it brought are over: the button is let go.
                steps.push_back({[&] {
                                     return !hands.Held() ||
                                            (pressed->Seen() && hands.Arrived() && loop.Back() &&
                                             !QApplication::activeModalWidget() &&
                                             !ScreenInstance<YesNoDialog>().Loaded() &&
                                             !ScreenInstance<ExchangeRateEntry>().Loaded() &&
                                             !panel.IsBusy);
                                 },
                                 [&] { hands.Release(); }});
        }
        steps.push_back({[&] { return Quiet(); },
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
        answering.reset();
        EXPECT_TRUE(road.Finished());
        o.stored = Stored();
        return o;
    }

    std::optional<testing::OffscreenDesktop> desktop;
    testing::Hands hands;
    DeedPanel& panel = ScreenInstance<DeedPanel>();
    std::function<void()> behindTheAnswer;
    int actedBehind = 0;
    bool actingBehind = false;
    // What the road being run records and answers with.
    std::optional<std::pair<ConfirmOutcome&, std::deque<std::string>&>> answering;
    QPointer<QMessageBox> answeredBox;
    testing::LoopMark loop;
    testing::Settling focusSettling;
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
        if (!c.messages.empty()) {
            EXPECT_EQ(clicked.messages, c.messages) << clicked;
        }
    }
}

// The left button pressed on "Confirmar" and held while every message it
// brings is answered by its key and every question as the case says, then
// let go: for every case of the table what Enter gives. A click the press
// let run is made once its message is answered, a click a rule stopped is
// not made by the release, and no button is left drawn pressed.
TEST_F(DeedConfirmTableView, APressHeldThroughWhatItBringsGivesWhatEnterGives) {
    for (const LeaveCase& c : LeaveCases()) {
        SCOPED_TRACE(c.name);
        const ConfirmOutcome held = ConfirmedInWindow(
            c, ConfirmRoad{.confirm = [this] { hands.Press(Widget("Btn_enter")); }, .held = true});
        const ConfirmOutcome entered = ConfirmedInWindow(c, [this] { hands.Enter(); });
        EXPECT_EQ(held, entered);
        EXPECT_EQ(ConfirmationsToStore(held), c.confirmationsToStore) << held;
        // A key the window system repeated, or a press doubled, would have
        // come to both roads alike: what is stored is held to the scripted
        // host's, where no key comes but the ones sent.
        const ConfirmOutcome scripted =
            RunConfirmations(c, [](Screen& s) { s.UserKey(keys::Enter); });
        EXPECT_EQ(held.stored, scripted.stored);
        EXPECT_EQ(entered.stored, scripted.stored);
    }
}

// A Return or a click on "Confirmar" typed ahead of a busy program reaches
// the panel right behind the answer to what a confirmation brought (a
// message, a question, the rate screen), while the rule that brought it has
// not returned: it confirms nothing inside the rule. For every case of the
// table the messages, questions, modes, focus and stored rows are those of
// separate presses of Enter, each made once the one before is over.
TEST_F(DeedConfirmTableView, AKeyOrClickBehindAnAnswerConfirmsNothingInsideTheRule) {
    if (hands.Real()) GTEST_SKIP() << "the key is sent behind the answer off screen";
    struct Ahead {
        const char* what;
        std::function<void()> act;
    };
    const Ahead aheads[] = {
        {"Return",
         [this] {
             QWidget* kept = Widget(panel.FocusedControl());
             QTest::keyClick(kept ? kept : Widget("Btn_enter"), Qt::Key_Return);
         }},
        {"a click on Confirmar", [this] { QTest::mouseClick(Widget("Btn_enter"), Qt::LeftButton); }},
    };
    for (const LeaveCase& c : LeaveCases()) {
        const ConfirmOutcome entered = ConfirmedInWindow(c, [this] { hands.Enter(); });
        for (const Ahead& a : aheads) {
            SCOPED_TRACE(std::string(c.name) + ", " + a.what);
            actedBehind = 0;
            behindTheAnswer = a.act;
            const ConfirmOutcome ahead = ConfirmedInWindow(c, [this] { hands.Enter(); });
            behindTheAnswer = nullptr;
            EXPECT_EQ(ahead, entered);
            if (!entered.messages.empty() || !entered.dialogs.empty()) {
                EXPECT_GT(actedBehind, 0) << "nothing was answered";
            }
        }
    }
}

// A double click on "Confirmar" is two clicks: where the first one's leave
// stops it (the type list, another procedure's date), the second press
// leaves the field the rule sent the focus to (warning there, for a date
// after its certification) and stores the deed, as two presses of Enter do.
TEST_F(DeedConfirmTableView, ADoubleClickGivesWhatTwoEntersGive) {
    for (const LeaveCase& c : LeaveCases()) {
        const std::string name = c.name;
        if (name != "type" && name.rfind("date of another procedure", 0) != 0) continue;
        SCOPED_TRACE(c.name);
        const ConfirmOutcome doubled = ConfirmedInWindow(
            c, ConfirmRoad{.confirm = [this] { hands.DoubleClick(Widget("Btn_enter")); }, .rounds = 1});
        const ConfirmOutcome entered = ConfirmedInWindow(c, ConfirmRoad{.confirm =
                                                                    [this] {
                                                                        hands.Enter();
                                                                        hands.Enter();
                                                                    },
                                                                .rounds = 1});
        EXPECT_EQ(doubled, entered);
        EXPECT_EQ(ConfirmationsToStore(doubled), 1) << doubled;
    }
}

}  // namespace
}  // namespace kodavi::deed_panel
