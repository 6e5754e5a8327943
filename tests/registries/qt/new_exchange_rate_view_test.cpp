// "Agrega Cotización" in a real window: the rate and the date typed by keys,
// the date box left by Shift+Tab onto "Cancelar" (no rule runs on the way to
// cancel), then a click on "Aceptar". What is added is the date typed; a bad
// one is refused with the date's message, nothing added and the focus back
// in the date box. Under X11 the keys and the click are real ones sent by
// xdotool (scripts/first-click-road.sh); off screen the same road runs with
// synthetic events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>

#include <string>
#include <vector>

#include "registries/new_exchange_rate_dialog.h"
#include "runtime/qt/screen_form.h"
#include "runtime/values/clock.h"
#include "support/program_database.h"
#include "support/qt/real_desktop.h"
#include "support/qt/view_test_support.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

using W = NewExchangeRateDialog;

TEST(NewExchangeRateView, TheDateLeftForCancelarIsTheOneAceptarAddsOrRefuses) {
    FixedClock clock(Date::serialOf(2026, 5, 4));
    testing::TempDir dir;
    testing::ScopedProgramDatabase program(dir);
    program.db().Execute("INSERT INTO MONEDASELLOS (MonedaDescripcion) VALUES ('DOLAR')");
    testing::OffscreenDesktop desktop;
    desktop.CloseAllAfter(60000);
    desktop.area.resize(1000, 700);
    desktop.area.show();
    testing::Hands hands;
    if (QGuiApplication::platformName() == "xcb" && !hands.Real())
        GTEST_SKIP() << "xdotool is needed to drive the window";
    W& dialog = ScreenInstance<W>();
    auto widget = [&](const char* name) -> QWidget* {
        ScreenForm* form = desktop.host.FormOf(dialog);
        return form ? form->Widget(name) : nullptr;
    };
    // The keys reach `name`, as the screen keeps it, with its whole text
    // selected when it is a box (typing replaces it).
    auto keysIn = [&](const char* name) {
        QWidget* w = widget(name);
        if (!w || QApplication::focusWidget() != w || dialog.FocusedControl() != name) return false;
        auto* box = qobject_cast<QLineEdit*>(w);
        return !box || box->selectedText() == box->text();
    };
    struct Case {
        const char* date;
        const char* message;  // nullptr: the rate is added
    };
    for (const Case c : {Case{"10/12/2026", nullptr}, Case{"45/13/2026", "Fecha inválida"}}) {
        SCOPED_TRACE(c.date);
        program.db().Execute("DELETE FROM COTIZACIONES");
        desktop.area.activateWindow();
        std::vector<std::string> seen;
        testing::MessageBoxAnswerer boxes(seen, hands);
        std::string screenFocus, keysFocus;
        std::vector<testing::Road::Step> steps{
            {[&] { return testing::ActiveOnDesktop(desktop, dialog) && keysIn(W::kDate); },
             [&] { hands.Key(Qt::Key_Tab); }},
            {[&] { return keysIn(W::kRate); }, [&] { hands.Type("1600"); }},
            {[&] { return dialog.Text(W::kRate) == "1600"; },
             [&] { hands.Key(Qt::Key_Tab, Qt::ShiftModifier); }},
            {[&] { return keysIn(W::kDate); }, [&] { hands.Type(c.date); }},
            {[&] { return dialog.Text(W::kDate) == c.date; },
             [&] { hands.Key(Qt::Key_Tab, Qt::ShiftModifier); }},
            // Round the window onto "Cancelar": the date is left unchecked.
            {[&] { return keysIn("Btn_cancel"); },
             [&] {
                 if (QWidget* accept = testing::ControlOf(desktop.host, dialog, "Btn_aceptar"))
                     hands.Click(accept);
             }},
        };
        if (c.message) {
            // The message answered, the window back: where the keys are.
            steps.push_back({[&] {
                                 return !seen.empty() && !QApplication::activeModalWidget() &&
                                        testing::ActiveOnDesktop(desktop, dialog) &&
                                        QApplication::focusWidget() == widget(W::kDate);
                             },
                             [&] {
                                 screenFocus = dialog.FocusedControl();
                                 keysFocus = QApplication::focusWidget()->objectName().toStdString();
                                 desktop.host.CloseAllScreens();
                             }});
        }
        testing::Road road(std::move(steps), hands.Real() ? 300 : 50,
                           [&] { desktop.host.CloseAllScreens(); });
        dialog.VNObjDsp(Money::fromInt(1));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(road.Finished());
        EXPECT_FALSE(hands.Held());
        auto q = program.db().Select(
            "SELECT CotizacionesFecha, CotizacionesImporte FROM COTIZACIONES");
        std::vector<std::string> rows;
        for (; !q->Eof(); q->MoveNext())
            rows.push_back(q->Get(0).toDate().toDMY() + " " + q->Get(1).toMoney().toString());
        if (c.message) {
            EXPECT_EQ(seen, std::vector<std::string>{c.message});
            EXPECT_TRUE(rows.empty()) << ::testing::PrintToString(rows);
            EXPECT_EQ(screenFocus, W::kDate);
            EXPECT_EQ(keysFocus, W::kDate);
        } else {
            EXPECT_TRUE(seen.empty()) << ::testing::PrintToString(seen);
            EXPECT_EQ(rows, std::vector<std::string>{
                                Date::serialOf(2026, 12, 10).toDMY() + " " +
                                Money::fromInt(1600).toString()});
        }
    }
}

}  // namespace
}  // namespace kodavi
