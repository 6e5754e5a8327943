// "Confirmar" of the deed panel in a real window, right after a value typed
// into a field with a rule that asks: by Enter and by a mouse click, the
// rule runs first, and its question stops the confirmation whatever the
// answer; the next confirmation stores the deed. Under X11 the click and
// the key are real ones sent by xdotool (scripts/first-click-road.sh); off
// screen the press goes to the window and the release follows while the
// question is up, as a modal window takes it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "deeds/qt/deed_panel_program.h"
#include "deeds/deed_panel.h"
#include "runtime/qt/screen_form.h"
#include "runtime/screens/screen_registry.h"
#include "runtime/screens/yes_no_dialog.h"
#include "support/qt/real_desktop.h"
#include "support/scripted_host.h"
#include "support/qt/view_test_support.h"

namespace kodavi {
namespace {

using deed_fixtures::M;
using W = DeedPanel;

WorkingAct OneAct() {
    WorkingAct a;
    a.actoId = 100;
    a.actoDetalle = "COMPRAVENTA";
    a.tasaId = 10;
    a.tasaDetalle = "TASA GENERAL";
    a.totalImpuesto = M(600);
    a.totTasa = M(50);
    a.total = M(650);
    return a;
}

class DeedPanelConfirmView : public ::testing::Test {
protected:
    DeedPanelConfirmView() {
        Database& db = program.db();
        testing::ReadyForNewDeeds(db);
        deed_fixtures::AddDollar(db, {{testing::Ymd(2024, 2, 29), M(850)}});  // currency 2
        deed_panel_testing::SetActPanel([](ActPanelCall& call) {
            call.result = "F";
            call.act = OneAct();
        });
        desktop.emplace();
        desktop->area.resize(1280, 900);
        desktop->CloseAllAfter(40000);
    }
    void SetUp() override {
        if (QGuiApplication::platformName() == "xcb" && !hands.Real())
            GTEST_SKIP() << "xdotool is needed to drive the window";
    }
    ~DeedPanelConfirmView() override {
        desktop.reset();
        deed_panel_testing::SetActPanel({});
    }

    // Number 10, deed date 01/03/2024, seller and buyer, one act (so the
    // deed date's acts question applies to a new date).
    void FillDeed() {
        panel.UserFocus(W::kNumber);
        panel.UserType(W::kNumber, "10");
        panel.UserFocus(W::kDeedDate);
        panel.UserType(W::kDeedDate, "01/03/2024");
        panel.UserFocus(W::kObservation);
        panel.UserClick("Btn_contratantemas");
        panel.UserClick("Btn_contratantemas");
        panel.UserClick("Btn_impuestomas");
    }
    // The control's widget, for a step that acts on it: a panel whose
    // window is gone fails the test, naming it.
    QWidget* Widget(const char* name) { return testing::ControlOf(desktop->host, panel, name); }
    // The same for a step that asks whether it may go on: nullptr, no
    // failure, while the panel's window is not there.
    QWidget* Shown(const char* name) {
        ScreenForm* form = desktop->host.FormOf(panel);
        return form ? form->Widget(name) : nullptr;
    }
    // Whether the keyboard focus is in the control's widget.
    bool KeysIn(const char* name) {
        QWidget* control = Shown(name);
        QWidget* focus = QApplication::focusWidget();
        return focus && control && (focus == control || control->isAncestorOf(focus));
    }
    // Whether "Confirmar" is drawn pressed; a window that is gone fails.
    bool ConfirmDown() {
        auto* confirm = testing::ControlOf<QAbstractButton>(desktop->host, panel, "Btn_enter");
        return confirm && confirm->isDown();
    }
    int64_t Stored() {
        return deed_fixtures::Count(program.db(), "DECJURESCRIBANOSSELLOS");
    }
    // "Confirmar" clicked with the mouse: off screen, when the press brings
    // a question, its answerer lets the button go while it is up (as a real
    // click's release comes), and the release follows at once otherwise.
    void ClickConfirm() {
        if (QWidget* confirm = Widget("Btn_enter")) hands.Click(confirm);
    }
    // Every message box and yes/no dialog is read and answered with the
    // button it opens on ("No" for the acts question, "Cancelar" for the
    // rate question).
    void AnswerEverything(std::vector<std::string>& seen) {
        QObject::connect(&answerer, &QTimer::timeout, [this, &seen] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                box && box->isVisible()) {
                hands.Release();  // while a question is up
                seen.push_back(box->text().toStdString());
                if (QPushButton* b = box->defaultButton()) b->click();
                else box->buttons().front()->click();
                return;
            }
            YesNoDialog& dialog = ScreenInstance<YesNoDialog>();
            if (dialog.Shown() && dialog.IsRunning && !dialog.IsBusy) {
                hands.Release();
                seen.push_back("? " + dialog.Text("Txtmsg"));
                dialog.UserClick("Btn_cancel");
            }
        });
        answerer.start(20);
    }
    // What the hands sent has come and all it brought is over.
    bool Quiet() {
        return testing::Over(hands, loop) && !ScreenInstance<YesNoDialog>().Loaded() &&
               !panel.IsBusy;
    }
    // The panel opened for a new deed on a road: once it is active the deed
    // is filled and `typed` typed into `field`, then the steps given follow.
    // The panel closes when a step never comes; whether every step ran.
    // With a stored deed's key, the panel opens it in "M" and nothing is
    // filled before `typed`.
    bool Drive(const char* field, const char* typed, std::vector<testing::Road::Step> steps,
               Money key = Money()) {
        const bool modify = !key.isZero();
        const testing::Road::Step first{
            [this] { return testing::ActiveOnDesktop(*desktop, panel); },
            [this, field, typed, modify] {
                loop.Mark();
                if (!modify) FillDeed();
                panel.UserFocus(field);
                panel.UserType(field, typed);
            }};
        steps.insert(steps.begin(), first);
        testing::Road road(std::move(steps), hands.Real() ? 600 : 50,
                           [this] { desktop->host.CloseAllScreens(); });
        std::string mode = modify ? "M" : "A";
        panel.VNObjDsp(key, mode);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return road.Finished();
    }
    // A new deed stored through the panel (no window); its key.
    Money StoreDeed() {
        testing::ScriptedHost host;
        host.OnScreen("WESCRITURAS", [this](Screen&) {
            FillDeed();
            panel.UserClick("Btn_enter");
        });
        Money key;
        std::string mode = "A";
        panel.VNObjDsp(key, mode);
        return key;
    }

    testing::DeedPanelProgram program;
    std::optional<testing::OffscreenDesktop> desktop;
    testing::Hands hands;
    testing::LoopMark loop;
    DeedPanel& panel = ScreenInstance<DeedPanel>();
    QTimer answerer;
};

// DOLAR chosen in the currency list of a deed with an act, then Enter: the
// list is left, so the rate question comes (declined: the deed keeps pesos
// at 1) and nothing is confirmed; nothing is stored with another rate.
TEST_F(DeedPanelConfirmView, ADollarChosenThenEnterAsksTheRateQuestionFirst) {
    std::vector<std::string> seen;
    AnswerEverything(seen);
    DeedPanelHeader after;
    int64_t stored = -1;
    EXPECT_TRUE(Drive(
        W::kCurrency, "DOLAR",
        {
            {[&] { return KeysIn(W::kCurrency); }, [&] { hands.Enter(); }},
            {[&] { return Quiet(); },
             [&] {
                 after = panel.Header();
                 stored = Stored();
                 desktop->host.CloseAllScreens();
             }},
        }));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0],
              "? Cuando cambia la cotización de la moneda, deberá reingresar todos los actos para "
              "que se actualicen con el nuevo valor de cotización. ¿Desea continuar?");
    EXPECT_EQ(stored, 0);
    EXPECT_EQ(after.monedaId, M(1));
    EXPECT_EQ(after.monedaCotizacion, M(1));
}

// A new deed date on a deed with an act, then a click on "Confirmar": the
// acts question, answered "No", is owed no click (nothing is stored); the
// next click confirms and stores the deed with the new date.
TEST_F(DeedPanelConfirmView, AClickAfterTheDeedDateQuestionAnsweredNoStoresNothing) {
    std::vector<std::string> seen;
    AnswerEverything(seen);
    int64_t storedAfterFirst = -1, storedAfterSecond = -1;
    EXPECT_TRUE(Drive(
        W::kDeedDate, "04/03/2024",
        {
            {[&] {
                 QWidget* date = Shown(W::kDeedDate);
                 return date && QApplication::focusWidget() == date;
             },
             [&] { ClickConfirm(); }},
            {[&] { return Quiet(); },
             [&] {
                 storedAfterFirst = Stored();
                 seen.push_back("--");
                 ClickConfirm();
             }},
            {[&] { return Quiet(); },
             [&] {
                 storedAfterSecond = Stored();
                 if (ConfirmDown()) seen.push_back("Confirmar stays down");
                 desktop->host.CloseAllScreens();
             }},
        }));
    EXPECT_FALSE(hands.Held());
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "Atención !! al cambiar la fecha de la escritura, debera reingresar los "
                        "actos, desea continuar?",
                        "--", "Datos guardados con éxito"}));
    EXPECT_EQ(storedAfterFirst, 0);
    EXPECT_EQ(storedAfterSecond, 1);
    auto q = program.db().Select("SELECT DecJurEscribanosSellosFechaEsc FROM DECJURESCRIBANOSSELLOS");
    ASSERT_FALSE(q->Eof());
    EXPECT_EQ(q->Get(0).toDate(), testing::Ymd(2024, 3, 4));
}

// The left button pressed on "Confirmar" and held while the currency list's
// rate question is answered by keyboard, then let go: the question stopped
// the click, so the release clicks nothing, whatever the answer. A new
// deed's "Cancelar" keeps its acts; a modified deed's "Aceptar" empties them
// (a confirmation would then say so). Nothing is stored by the release.
TEST_F(DeedPanelConfirmView, APressHeldThroughTheRateQuestionClicksNothingOnItsRelease) {
    struct Case {
        const char* name;
        bool modify;
        bool accept;  // "Aceptar" reached by Shift+Tab, else the focused "Cancelar"
    };
    for (const Case& c : {Case{"new deed, cancelled", false, false},
                          Case{"modified deed, accepted", true, true}}) {
        SCOPED_TRACE(c.name);
        const Money key = c.modify ? StoreDeed() : Money();
        const int64_t storedBefore = Stored();
        std::vector<std::string> seen;
        QTimer boxes;
        QObject::connect(&boxes, &QTimer::timeout, [&seen] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            seen.push_back(box->text().toStdString());
            box->buttons().front()->click();
        });
        boxes.start(20);
        YesNoDialog& question = ScreenInstance<YesNoDialog>();
        int64_t storedBeforeRelease = -1, storedAfter = -1;
        int64_t actLinesAfter = -1;
        bool confirmDown = true;
        std::string asked;
        EXPECT_TRUE(Drive(
            W::kCurrency, "DOLAR",
            {
                {[&] { return KeysIn(W::kCurrency); },
                 [&] {
                     if (QWidget* confirm = Widget("Btn_enter")) hands.Press(confirm);
                 }},
                {[&] {
                     ScreenForm* form = desktop->host.FormOf(question);
                     return question.Shown() && question.IsRunning && form &&
                            QApplication::focusWidget() == form->Widget("Btn_cancel");
                 },
                 [&] {
                     asked = question.Text("Txtmsg");
                     if (c.accept) hands.Key(Qt::Key_Tab, Qt::ShiftModifier);
                     hands.Key(Qt::Key_Return);
                 }},
                {[&] { return !question.Loaded() && testing::ActiveOnDesktop(*desktop, panel); },
                 [&] {
                     storedBeforeRelease = Stored();
                     hands.Release();
                 }},
                {[&] { return Quiet(); },
                 [&] {
                     storedAfter = Stored();
                     actLinesAfter =
                         deed_fixtures::Count(program.db(), "DECJURESCRIBANOSSELLOSLINEAACT");
                     confirmDown = ConfirmDown();
                     desktop->host.CloseAllScreens();
                 }},
            },
            key));
        boxes.stop();
        EXPECT_EQ(asked,
                  "Cuando cambia la cotización de la moneda, deberá reingresar todos los actos "
                  "para que se actualicen con el nuevo valor de cotización. ¿Desea continuar?");
        EXPECT_TRUE(seen.empty()) << seen.front();
        EXPECT_EQ(storedBeforeRelease, storedBefore);
        EXPECT_EQ(storedAfter, storedBefore);
        EXPECT_EQ(actLinesAfter, c.modify ? 1 : 0);
        EXPECT_FALSE(confirmDown);
    }
}

// DOLAR chosen on a new deed with an act, then Return typed three times
// while the program is too busy to take them: the first confirms and brings
// the rate question, which opens on "Cancelar"; the second answers it, and
// the third comes in the same breath, once the question has closed and
// before its rule has put the currency back to PESOS. It confirms nothing:
// the deed is not stored, and the panel shows PESOS at 1; the next Return
// stores what the panel shows. In a real window the three keys are sent
// while this step holds the program; off screen the question is answered
// by its Return and a Return to the panel follows right behind it.
TEST_F(DeedPanelConfirmView, ReturnsTypedAheadOfTheRateQuestionStorePesosOrNothing) {
    std::vector<std::string> seen;
    QTimer answers;
    YesNoDialog& question = ScreenInstance<YesNoDialog>();
    bool answered = false;
    QObject::connect(&answers, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            box && box->isVisible()) {
            seen.push_back(box->text().toStdString());
            box->buttons().front()->click();
            return;
        }
        if (hands.Real() || answered || !question.Shown() || !question.IsRunning) return;
        answered = true;
        seen.push_back("? " + question.Text("Txtmsg"));
        QWidget* focused = testing::ControlOf(desktop->host, question, question.FocusedControl());
        if (!focused) return;
        QTest::keyClick(focused, Qt::Key_Return);
        // What that Return would bring up is answered by another timer.
        testing::MessageBoxKeyAnswerer inside(seen, hands);
        if (QWidget* confirm = Widget("Btn_enter")) QTest::keyClick(confirm, Qt::Key_Return);
    });
    answers.start(20);
    DeedPanelHeader afterTypedAhead;
    int64_t storedAfterTypedAhead = -1, storedAfterNext = -1;
    EXPECT_TRUE(Drive(
        W::kCurrency, "DOLAR",
        {
            {[&] { return KeysIn(W::kCurrency); },
             [&] {
                 for (int i = 0; i < (hands.Real() ? 3 : 1); ++i) hands.Enter();
             }},
            {[&] { return Quiet(); },
             [&] {
                 afterTypedAhead = panel.Header();
                 storedAfterTypedAhead = Stored();
                 seen.push_back("--");
                 hands.Enter();
             }},
            {[&] { return Quiet(); },
             [&] {
                 storedAfterNext = Stored();
                 desktop->host.CloseAllScreens();
             }},
        }));
    answers.stop();
    if (!hands.Real()) {
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen[0].rfind("? Cuando cambia la cotización", 0), 0u) << seen[0];
        seen.erase(seen.begin());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"--", "Datos guardados con éxito"}));
    EXPECT_EQ(storedAfterTypedAhead, 0);
    EXPECT_EQ(afterTypedAhead.monedaId, M(1));
    EXPECT_EQ(afterTypedAhead.monedaCotizacion, M(1));
    EXPECT_EQ(storedAfterNext, 1);
    auto q = program.db().Select(
        "SELECT MonedaId, MonedaCotizacion FROM DECJURESCRIBANOSSELLOS");
    ASSERT_FALSE(q->Eof());
    EXPECT_EQ(q->Get(0).toText(), "1");
    EXPECT_EQ(q->Get(1).toText(), "1");
}

// The left button pressed on "Confirmar" of a deed nothing stops, then,
// the button still held, Shift+Tab back to the fee's payment on account,
// -5 typed over it, the hand moved a little on the button and let go: the release confirms nothing no
// rule has seen. Nothing is stored, and the next click leaves the payment
// and gives its message.
TEST_F(DeedPanelConfirmView, AValueTypedWhileAPressIsHeldIsNotConfirmedByItsRelease) {
    std::vector<std::string> seen;
    testing::MessageBoxKeyAnswerer boxes(seen, hands);
    std::optional<testing::EventSeen> pressed;
    int64_t storedAfterRelease = -1, storedAfterClick = -1;
    std::vector<std::string> seenAtRelease;
    bool confirmDown = true;
    std::string typedFee;
    std::vector<testing::Road::Step> steps{
        {[&] { return KeysIn(W::kObservation); },
         [&] {
             QWidget* confirm = Widget("Btn_enter");
             pressed.emplace(confirm, QEvent::MouseButtonPress);
             if (confirm) hands.Press(confirm);
         }},
    };
    // Back, field by field, to the fee's payment on account, each Shift+Tab
    // once the one before has been handled.
    for (int i = 0; i < 8; ++i)
        steps.push_back({[&] { return pressed->Seen() && Quiet(); },
                         [&] {
                             if (!KeysIn(W::kFeePay)) hands.Key(Qt::Key_Tab, Qt::ShiftModifier);
                         }});
    steps.push_back({[&] { return KeysIn(W::kFeePay); },
                     [&] {
                         hands.Key(Qt::Key_A, Qt::ControlModifier);
                         hands.Type("-5");
                     }});
    steps.push_back({[&] { return panel.Text(W::kFeePay).find("-5") != std::string::npos; },
                     [&] {
                         typedFee = panel.Text(W::kFeePay);
                         // The hand moves a little on the button, which
                         // shows it pressed again, and lets go.
                         hands.MoveBy({2, 1});
                         hands.Release();
                     }});
    steps.push_back({[&] { return Quiet(); },
                     [&] {
                         storedAfterRelease = Stored();
                         seenAtRelease = seen;
                         confirmDown = ConfirmDown();
                         ClickConfirm();
                     }});
    steps.push_back({[&] { return Quiet(); },
                     [&] {
                         storedAfterClick = Stored();
                         desktop->host.CloseAllScreens();
                     }});
    EXPECT_TRUE(Drive(W::kObservation, "SIN OBSERVACIONES", std::move(steps)));
    EXPECT_FALSE(hands.Held());
    EXPECT_EQ(typedFee, "-5");
    EXPECT_EQ(storedAfterRelease, 0);
    EXPECT_TRUE(seenAtRelease.empty()) << seenAtRelease.front();
    EXPECT_FALSE(confirmDown);
    EXPECT_EQ(seen, std::vector<std::string>{"No se admiten valores negativos"});
    EXPECT_EQ(storedAfterClick, 0);
}

}  // namespace
}  // namespace kodavi
