// The main menu panel's status line in its real window, off screen.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTimer>

#include <string>
#include <vector>

#include "agents/main_menu_panel.h"
#include "runtime/qt/qt_screen_host.h"
#include "runtime/qt/screen_form.h"
#include "runtime/screens/about_windows.h"
#include "runtime/system/current_login.h"
#include "runtime/values/clock.h"
#include "support/qt/view_test_support.h"
#include "panel_program.h"

namespace kodavi {
namespace {

// The status line is one line along the panel's foot: a holder's name too
// long for it loses its end, and the dates and the version after it are
// always shown whole.
TEST(MainMenuPanelView, ALongHolderNameIsShortenedAndTheDatesStayWhole) {
    testing::PanelProgram program;
    Clock::setFixed(Date::fromYMDHMS(2026, 12, 13, 11, 0, 0));

    const std::string name =
        "MARIA DE LOS ANGELES FERNANDEZ DE LA TORRE Y ALVAREZ DE TOLEDO MONTERO";
    ASSERT_EQ(name.size(), 70u);
    Database& db = program.db();
    db.Execute("INSERT INTO CONTRIBUYENTESSELLOS (ContribuyentesSellosNombreRs) VALUES (?)",
               {Value(name)});
    // Id 1 (currency columns hold ten-thousandths).
    db.Execute("INSERT INTO AGENTESSELLOS (AgentessellosId, AgentesSellosUsr) VALUES (10000, 'm')");
    db.Execute("INSERT INTO PARAMETROS (ParametrosId, ParametrosAgente, ParametrosParmFecha) "
               "VALUES (1, 10000, ?)",
               {Value(*Date::fromYMD(2026, 12, 10))});
    ScopedLogin admin;

    testing::OffscreenDesktop desktop;
    desktop.area.resize(1280, 900);
    MainMenuPanel& panel = ScreenInstance<MainMenuPanel>();
    // The panel shows the splash window and waits for it.
    QTimer::singleShot(0, [] { ScreenInstance<SplashWindow>().UserKey(keys::Escape); });
    Money agent;
    panel.VNObjDsp(agent);
    ASSERT_TRUE(panel.IsRunning);
    ScreenForm* form = desktop.host.FormOf(panel);
    ASSERT_NE(form, nullptr);
    auto* status = qobject_cast<QLabel*>(form->Widget("Lbl_usuario"));
    ASSERT_NE(status, nullptr);
    testing::SaveViewShot(desktop.host.WindowOf(panel), "main_menu_panel_long_name");

    const std::string tail = " - Fecha Actual: 13/12/26 - Versión: 1.5.5 - Parámetros: 10/12/26";
    // The screen keeps the whole line; the window shows what fits.
    EXPECT_EQ(panel.StatusLine(), " Usuario Actual: " + name + tail);
    const std::string shown = status->text().toStdString();
    EXPECT_FALSE(status->wordWrap());
    EXPECT_LE(status->fontMetrics().horizontalAdvance(status->text()),
              status->contentsRect().width())
        << shown;
    const std::string head = " Usuario Actual: ";
    ASSERT_EQ(shown.substr(0, head.size()), head) << shown;
    const size_t ellipsis = shown.find("…");
    ASSERT_NE(ellipsis, std::string::npos) << shown;
    EXPECT_EQ(shown.substr(ellipsis + std::string("…").size()), tail);
    const std::string kept = shown.substr(head.size(), ellipsis - head.size());
    EXPECT_GE(kept.size(), 10u) << shown;
    EXPECT_EQ(name.substr(0, kept.size()), kept);

    // A name that fits is shown whole, the next tick after it is stored.
    db.Execute("UPDATE CONTRIBUYENTESSELLOS SET ContribuyentesSellosNombreRs = 'PEREZ ANA'");
    panel.TimerTick();
    EXPECT_EQ(status->text().toStdString(), " Usuario Actual: PEREZ ANA" + tail);

    program.ExpectLeavesBySalir(panel, *form);
}

}  // namespace
}  // namespace kodavi
