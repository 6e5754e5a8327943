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
#include <QTest>
#include <QTimer>
#include <QWindow>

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
        testing::LoadInterestTable(db);
        db.Execute("UPDATE PARAMETROS SET ParametrosAgente = ?, ParametrosParmFecha = ?, "
                   "ParametrosPeriodo = 15, ParametrosPeriodoDoc = 10",
                   {Value(Money::fromInt(1)), Value(testing::Ymd(2024, 1, 2))});
        auto mon = db.OpenTable("MONEDASELLOS");
        mon->AddNew();
        mon->Set("MonedaDescripcion", "DOLAR");  // currency 2, 850 on 29/02/2024
        mon->Update();
        auto rate = db.OpenTable("COTIZACIONES");
        rate->AddNew();
        rate->Set("MonedaId", Money::fromInt(2));
        rate->Set("CotizacionesFecha", testing::Ymd(2024, 2, 29));
        rate->Set("CotizacionesImporte", M(850));
        rate->Update();
        const Money seller = deed_fixtures::AddPerson(db, "GOMEZ ANA");
        const Money buyer = deed_fixtures::AddPerson(db, "PEREZ LUIS");
        RegisterScreen("WCARGACONTRATANTES", [this, seller, buyer](std::vector<Value>& a) {
            const bool first = party_++ % 2 == 0;
            a[0] = Value("F");
            a[1] = Value(first ? seller : buyer);
            a[2] = Value(first ? "GOMEZ ANA" : "PEREZ LUIS");
            a[3] = Value(first ? 1 : 2);
            a[4] = Value(first ? "VENDEDOR" : "COMPRADOR");
            a[5] = Value(first ? 2 : 1);
            a[6] = Value(0);
        });
        deed_panel_testing::SetActPanel([](ActPanelCall& call) {
            call.result = "F";
            call.act = OneAct();
        });
        desktop.emplace();
        desktop->area.resize(1280, 900);
        desktop->CloseAllAfter(40000);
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
        QWindow* top = desktop->area.windowHandle();
        pressedAt = confirm->mapTo(&desktop->area, confirm->rect().center());
        releasePending = true;
        QTest::mousePress(top, Qt::LeftButton, {}, pressedAt);
        // No question came: the release follows at once.
        if (releasePending) {
            releasePending = false;
            QTest::mouseRelease(top, Qt::LeftButton, {}, pressedAt);
        }
    }
    // Sent while a question is up (off screen).
    void ReleasePending() {
        if (!releasePending) return;
        releasePending = false;
        QTest::mouseRelease(desktop->area.windowHandle(), Qt::LeftButton, {}, pressedAt);
    }
    // Every message box and yes/no dialog is read and answered with the
    // button it opens on ("No" for the acts question, "Cancelar" for the
    // rate question).
    void AnswerEverything(std::vector<std::string>& seen) {
        QObject::connect(&answerer, &QTimer::timeout, [this, &seen] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                box && box->isVisible()) {
                ReleasePending();
                seen.push_back(box->text().toStdString());
                if (QPushButton* b = box->defaultButton()) b->click();
                else box->buttons().front()->click();
                return;
            }
            YesNoDialog& dialog = ScreenInstance<YesNoDialog>();
            if (dialog.Shown() && dialog.IsRunning && !dialog.IsBusy) {
                ReleasePending();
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
    void Open() {
        Money key;
        std::string mode = "A";
        panel.VNObjDsp(key, mode);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    testing::DeedPanelProgram program;
    std::optional<testing::OffscreenDesktop> desktop;
    testing::Hands hands;
    DeedPanel& panel = ScreenInstance<DeedPanel>();
    QTimer answerer;
    QPoint pressedAt;
    bool releasePending = false;
    int party_ = 0;
};

// DOLAR chosen in the currency list of a deed with an act, then Enter: the
// list is left, so the rate question comes (declined: the deed keeps pesos
// at 1) and nothing is confirmed; nothing is stored with another rate.
TEST_F(DeedPanelConfirmView, ADollarChosenThenEnterAsksTheRateQuestionFirst) {
    if (QGuiApplication::platformName() == "xcb" && !hands.Real())
        GTEST_SKIP() << "xdotool is needed to drive the window";
    std::vector<std::string> seen;
    AnswerEverything(seen);
    QElapsedTimer sinceEnter;
    DeedPanelHeader after;
    int64_t stored = -1;
    testing::Road road(
        {
            {[&] { return testing::ActiveOnDesktop(*desktop, panel); },
             [&] {
                 FillDeed();
                 panel.UserFocus(W::kCurrency);
                 panel.UserType(W::kCurrency, "DOLAR");
             }},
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
        },
        hands.Real() ? 600 : 50, [&] { desktop->host.CloseAllScreens(); });
    Open();
    EXPECT_TRUE(road.Finished());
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
    if (QGuiApplication::platformName() == "xcb" && !hands.Real())
        GTEST_SKIP() << "xdotool is needed to drive the window";
    std::vector<std::string> seen;
    AnswerEverything(seen);
    QElapsedTimer sinceClick;
    int64_t storedAfterFirst = -1, storedAfterSecond = -1;
    testing::Road road(
        {
            {[&] { return testing::ActiveOnDesktop(*desktop, panel); },
             [&] {
                 FillDeed();
                 panel.UserFocus(W::kDeedDate);
                 panel.UserType(W::kDeedDate, "04/03/2024");
             }},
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
        },
        hands.Real() ? 600 : 50, [&] { desktop->host.CloseAllScreens(); });
    Open();
    EXPECT_TRUE(road.Finished());
    EXPECT_FALSE(releasePending);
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
