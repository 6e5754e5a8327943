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
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "deeds/qt/deed_panel_program.h"
#include "deeds/deed_panel.h"
#include "runtime/qt/screen_form.h"
#include "runtime/screens/screen_registry.h"
#include "runtime/screens/yes_no_dialog.h"
#include "support/qt/real_desktop.h"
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
    QWidget* Widget(const char* name) { return desktop->host.FormOf(panel)->Widget(name); }
    int64_t Stored() {
        return deed_fixtures::Count(program.db(), "DECJURESCRIBANOSSELLOS");
    }
    // "Confirmar" pressed with the mouse: a real click under X11; off screen
    // the press now and the release while the question is up.
    void ClickConfirm() {
        QWidget* confirm = Widget("Btn_enter");
        if (hands.Real()) {
            hands.Click(confirm);
            return;
        }
        press.Press(desktop->area, confirm);
        // No question came: the release follows at once.
        press.Release();
    }
    // Every message box and yes/no dialog is read and answered with the
    // button it opens on ("No" for the acts question, "Cancelar" for the
    // rate question).
    void AnswerEverything(std::vector<std::string>& seen) {
        QObject::connect(&answerer, &QTimer::timeout, [this, &seen] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                box && box->isVisible()) {
                press.Release();  // sent while a question is up (off screen)
                seen.push_back(box->text().toStdString());
                if (QPushButton* b = box->defaultButton()) b->click();
                else box->buttons().front()->click();
                return;
            }
            YesNoDialog& dialog = ScreenInstance<YesNoDialog>();
            if (dialog.Shown() && dialog.IsRunning && !dialog.IsBusy) {
                press.Release();
                seen.push_back("? " + dialog.Text("Txtmsg"));
                dialog.UserClick("Btn_cancel");
            }
        });
        answerer.start(20);
    }
    bool Quiet(const QElapsedTimer& since) {
        return since.isValid() && since.elapsed() > 500 && !QApplication::activeModalWidget() &&
               !ScreenInstance<YesNoDialog>().Loaded();
    }
    // The panel opened for a new deed on a road: once it is active the deed
    // is filled and `typed` typed into `field`, then the steps given follow.
    // The panel closes when a step never comes; whether every step ran.
    bool Drive(const char* field, const char* typed, std::vector<testing::Road::Step> steps) {
        const testing::Road::Step first{
            [this] { return testing::ActiveOnDesktop(*desktop, panel); },
            [this, field, typed] {
                FillDeed();
                panel.UserFocus(field);
                panel.UserType(field, typed);
            }};
        steps.insert(steps.begin(), first);
        testing::Road road(std::move(steps), hands.Real() ? 600 : 50,
                           [this] { desktop->host.CloseAllScreens(); });
        Money key;
        std::string mode = "A";
        panel.VNObjDsp(key, mode);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return road.Finished();
    }

    testing::DeedPanelProgram program;
    std::optional<testing::OffscreenDesktop> desktop;
    testing::Hands hands;
    DeedPanel& panel = ScreenInstance<DeedPanel>();
    QTimer answerer;
    testing::OwedRelease press;
};

// DOLAR chosen in the currency list of a deed with an act, then Enter: the
// list is left, so the rate question comes (declined: the deed keeps pesos
// at 1) and nothing is confirmed; nothing is stored with another rate.
TEST_F(DeedPanelConfirmView, ADollarChosenThenEnterAsksTheRateQuestionFirst) {
    std::vector<std::string> seen;
    AnswerEverything(seen);
    QElapsedTimer sinceEnter;
    DeedPanelHeader after;
    int64_t stored = -1;
    EXPECT_TRUE(Drive(
        W::kCurrency, "DOLAR",
        {
            {[&] {
                 QWidget* list = Widget(W::kCurrency);
                 QWidget* focus = QApplication::focusWidget();
                 return focus && (focus == list || list->isAncestorOf(focus));
             },
             [&] {
                 hands.Enter();
                 sinceEnter.start();
             }},
            {[&] { return Quiet(sinceEnter); },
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
    QElapsedTimer sinceClick;
    int64_t storedAfterFirst = -1, storedAfterSecond = -1;
    EXPECT_TRUE(Drive(
        W::kDeedDate, "04/03/2024",
        {
            {[&] { return QApplication::focusWidget() == Widget(W::kDeedDate); },
             [&] {
                 ClickConfirm();
                 sinceClick.start();
             }},
            {[&] { return Quiet(sinceClick); },
             [&] {
                 storedAfterFirst = Stored();
                 seen.push_back("--");
                 ClickConfirm();
                 sinceClick.start();
             }},
            {[&] { return Quiet(sinceClick); },
             [&] {
                 storedAfterSecond = Stored();
                 if (qobject_cast<QAbstractButton*>(Widget("Btn_enter"))->isDown())
                     seen.push_back("Confirmar stays down");
                 desktop->host.CloseAllScreens();
             }},
        }));
    EXPECT_FALSE(press.Owed());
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

}  // namespace
}  // namespace kodavi
