// A rate deleted from "Monedas y Cotizaciones" in real windows: "-" opens the
// rate window, which asks as it opens whether to delete; "Sí" and then the
// rate window's close box are clicked while the program is busy, so that
// both clicks reach it in one breath. The close arrives while the deletion
// is still running: it is dropped, the rate is deleted once and the window
// closes by itself. Under X11 the clicks are real ones sent by xdotool
// (scripts/first-click-road.sh) while the program waits for xdotool, that
// is, held; off screen the same clicks are synthetic events delivered one
// after the other inside the same step.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimer>

#include <optional>
#include <string>

#include "registries/currencies_panel.h"
#include "registries/exchange_rate_entry.h"
#include "registries/registries_fixture.h"
#include "runtime/qt/screen_form.h"
#include "runtime/values/clock.h"
#include "support/qt/real_desktop.h"
#include "support/qt/view_test_support.h"

namespace kodavi {
namespace {

constexpr const char* kAskDelete = "Realmente desea eliminar estos datos?";

// The middle of the close box of a child window's title bar, in the window's
// own coordinates, where the window draws it.
QPoint CloseBoxOf(QMdiSubWindow* window) {
    QStyleOptionTitleBar options;
    options.initFrom(window);
    options.subControls = QStyle::SC_All;
    options.titleBarFlags = window->windowFlags();
    options.titleBarState = window->windowState();
    options.state |= QStyle::State_Active;
    const int border = window->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
    const int height = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, &options, window);
    options.rect = QRect(border, border, window->width() - 2 * border, height - border);
    return window->style()
        ->subControlRect(QStyle::CC_TitleBar, &options, QStyle::SC_TitleBarCloseButton, window)
        .center();
}

QMessageBox* BoxUp() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box && box->isVisible() ? box : nullptr;
}

class RateDeletionView : public testing::RegistriesTest {
protected:
    void SetUp() override {
        RegistriesTest::SetUp();
        desktop.emplace();
        desktop->area.resize(1000, 700);
        desktop->CloseAllAfter(120000);
        db().Execute("INSERT INTO MONEDASELLOS (MonedaId, MonedaDescripcion) VALUES (1, 'PESOS')");
        db().Execute("INSERT INTO MONEDASELLOS (MonedaId, MonedaDescripcion) VALUES (2, 'DOLAR')");
        for (const auto& [day, amount] : {std::pair{2, 1000}, std::pair{9, 1010}})
            db().Execute("INSERT INTO COTIZACIONES (MonedaId, CotizacionesFecha, CotizacionesImporte) "
                         "VALUES (?, ?, ?)",
                         {Value(Money::fromInt(2)), Value(*Date::fromYMD(2026, 3, day)),
                          Value(Money::fromInt(amount))});
    }
    void TearDown() override {
        desktop.reset();
        RegistriesTest::TearDown();
    }
    std::optional<testing::OffscreenDesktop> desktop;
};

TEST_F(RateDeletionView, SiAndTheCloseBoxClickedWhileTheProgramIsHeldDeleteTheRateOnce) {
    FixedClock clock(Date::serialOf(2026, 3, 20));
    testing::Hands hands;
    if (QGuiApplication::platformName() == "xcb" && !hands.Real())
        GTEST_SKIP() << "xdotool is needed to drive the window";
    CurrenciesPanel& panel = ScreenInstance<CurrenciesPanel>();
    ExchangeRateEntry& rate = ScreenInstance<ExchangeRateEntry>();
    QtScreenHost& host = desktop->host;
    const int64_t before = Count("COTIZACIONES");
    // Any other message is read and answered with its default button.
    std::vector<std::string> others;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        QMessageBox* box = BoxUp();
        if (!box || box->text() == kAskDelete) return;
        others.push_back(box->text().toStdString());
        if (QAbstractButton* b = box->defaultButton()) b->click();
        else box->buttons().front()->click();
    });
    answerer.start(20);
    testing::LoopMark loop;
    bool clicked = false, rateWindowGone = false;
    int64_t after = -1;
    testing::Road road(
        {
            {[&] { return testing::ActiveOnDesktop(*desktop, panel); },
             [&] {
                 loop.Mark();
                 panel.UserType(CurrenciesPanel::kCurrency, "DOLAR");
                 panel.UserClick(CurrenciesPanel::kCurrency);
             }},
            {[&] { return panel.Grid().RowCount() == 2 && testing::Over(hands, loop); },
             [&] {
                 if (QWidget* minus = testing::ControlOf(host, panel, "Btn_menos")) hands.Click(minus);
             }},
            {[&] {
                 QMessageBox* box = BoxUp();
                 return box && box->text() == kAskDelete && host.WindowOf(rate) &&
                        host.WindowOf(rate)->isVisible() && hands.Arrived();
             },
             [&] {
                 QAbstractButton* yes = nullptr;
                 for (QAbstractButton* b : BoxUp()->buttons())
                     if (b->text().remove('&') == "Sí") yes = b;
                 ASSERT_NE(yes, nullptr);
                 QMdiSubWindow* window = testing::WindowOn(host, rate);
                 if (!window) return;
                 // In a corner of the desktop, where the question, centred
                 // over the main window, does not lie over its close box:
                 // the window system gives a click to the window it lands
                 // on as it is sent, while the program is held.
                 window->move(0, 0);
                 const QPoint closeBox = CloseBoxOf(window);
                 // Both clicks are sent before the program handles either.
                 hands.Click(yes);
                 hands.ClickAt(window, closeBox);
                 clicked = true;
             }},
            {[&] { return testing::Over(hands, loop) && !rate.Loaded(); },
             [&] {
                 rateWindowGone = host.WindowOf(rate) == nullptr;
                 after = Count("COTIZACIONES");
                 // The same aim closes a window that is not busy: the panel.
                 if (QMdiSubWindow* window = testing::WindowOn(host, panel))
                     hands.ClickAt(window, CloseBoxOf(window));
             }},
        },
        hands.Real() ? 600 : 50, [&] { host.CloseAllScreens(); });
    panel.VNObjDsp();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    answerer.stop();
    EXPECT_TRUE(road.Finished());
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(rateWindowGone);
    EXPECT_EQ(after, before - 1) << "exactly one rate deleted";
    EXPECT_EQ(Count("COTIZACIONES"), before - 1);
    EXPECT_TRUE(others.empty()) << ::testing::PrintToString(others);
    // The panel was closed by the click on its close box, not by the
    // desktop's safety net: the close box was aimed where the window draws
    // it.
    EXPECT_TRUE(desktop->SafetyPending());
}

}  // namespace
}  // namespace kodavi
