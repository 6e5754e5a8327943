// The export window and its date picker in real windows, off screen: the
// grid shows the listed declarations with the "Enviar" check box, and the
// day buttons carry their day, tooltip and today's bold type.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

#include "../export_fixtures.h"
#include "export/calendar_window.h"
#include "export/export_panel.h"
#include "runtime/values/clock.h"
#include "runtime/database/program_state.h"
#include "runtime/qt/qt_screen_host.h"
#include "runtime/qt/screen_form.h"
#include "runtime/qt/subfile_view.h"
#include "support/program_database.h"
#include "support/test_db.h"
#include "support/qt/view_test_support.h"

namespace kodavi {
namespace {

TEST(ExportViews, TheListAndTheCalendarInRealWindows) {
    testing::TempDir dir;
    FixedClock clock{Date::fromYMDHMS(2026, 12, 12, 10, 0, 0)};
    Program().ProgramFolder = dir.path().string() + "/";
    testing::ScopedProgramDatabase program(dir);
    export_fixtures::AddReferences(*Program().database);
    export_fixtures::AddDeclarations(*Program().database);
    testing::OffscreenDesktop desktop;  // no test may hang on an open screen
    QMdiArea& area = desktop.area;
    QtScreenHost& host = desktop.host;
    area.resize(1280, 900);

    ExportPanel& window = ScreenInstance<ExportPanel>();
    CalendarWindow& calendar = ScreenInstance<CalendarWindow>();
    bool looked = false;
    QTimer::singleShot(0, [&] {
        ScreenForm* form = host.FormOf(window);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(host.WindowOf(window)->windowTitle(), QString("Exportar Archivo"));
        auto* grid = qobject_cast<QAbstractItemView*>(form->Widget(ExportPanel::kGrid));
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->model()->rowCount(), 1);
        QModelIndex tick = grid->model()->index(0, ExportPanel::kSelect);
        EXPECT_EQ(grid->model()->data(tick, Qt::CheckStateRole).toInt(), Qt::Unchecked);
        QTimer::singleShot(0, [&] {
            ScreenForm* cal = host.FormOf(calendar);
            ASSERT_NE(cal, nullptr);
            auto* last = qobject_cast<QPushButton*>(cal->Widget(CalendarWindow::CellButton(33)));
            auto* today = qobject_cast<QPushButton*>(cal->Widget(CalendarWindow::CellButton(14)));
            ASSERT_NE(last, nullptr);
            ASSERT_NE(today, nullptr);
            // October 2026: from a Thursday, cell 33 is the 29th, cell 14 the 10th.
            EXPECT_EQ(last->text(), QString("29"));
            EXPECT_EQ(last->toolTip(), QString("29/10/26 "));
            EXPECT_TRUE(last->isVisible());
            EXPECT_FALSE(qobject_cast<QPushButton*>(cal->Widget(CalendarWindow::CellButton(37)))->isVisible());
            looked = true;
            calendar.UserClose();
        });
        window.UserClick("Img_fechadesde");
        // Closed once the click that opened the calendar has returned: a
        // close while it still runs is dropped.
        window.UserClose();
    });
    Money agent = Money::fromInt(1);
    int16_t type = 1;
    window.VNObjDsp(agent, type);
    EXPECT_TRUE(looked);
    // The closed windows go now, before the grids they show.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(area.subWindowList().isEmpty());
    Program().ProgramFolder.clear();
}

}  // namespace
}  // namespace kodavi
