// The declarations administrator in a real window, off screen: its grid
// shows the pending deeds with the total under the regional separators, the
// "Trámites Varios" box switches the list, the close button closes it, and
// Tab leaves the grid without moving the chosen deed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "deeds/declarations_administrator.h"
#include "runtime/database/program_state.h"
#include "runtime/qt/screen_form.h"
#include "runtime/qt/subfile_view.h"
#include "runtime/values/regional.h"
#include "support/program_database.h"
#include "support/qt/view_test_support.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

TEST(DeclarationsAdminView, TheListOpensInARealWindowAndSwitchesItsTypeGroup) {
    testing::TempDir dir;
    // The total is compared with text formatted under default regional settings. The current
    // settings are saved, replaced by defaults, and put back at the end.
    const RegionalSettings oldRegional = Regional();
    SetRegional(RegionalSettings{});
    testing::ScopedProgramDatabase program(dir);
    Database& db = program.db();
    // Inserts two pending rows for agent 4, both of type 1, each with a raw TGF of 12345600, which
    // the grid must show as 1.234,56.
    for (int i = 1; i <= 2; ++i)
        db.Execute("INSERT INTO DECJURESCRIBANOSSELLOS (StAgenteResponsableId, "
                   "DecJurEscribanosSellosTipoTr, DecJurEscribanosSellosEscritur, "
                   "DecJurEscribanosSellosTGF, DecJurEscribanosSellosObservac) "
                   "VALUES (?, 1, ?, ?, 'ESCRITURA')",
                   {Value(Money::fromInt(4)), Value(Money::fromInt(100 + i)),
                    Value(Money::fromRaw(12345600))});

    testing::OffscreenDesktop desktop;
    QtScreenHost& host = desktop.host;

    Screen& screen = ScreenInstance<DeclarationsAdministrator>();
    bool looked = false;
    // Acts as a guard that closes every window if the checks never reach the close button, so
    // VNObjDsp cannot wait forever.
    desktop.CloseAllAfter(10000);
    // A zero timer fires only once control is back in an event loop, which happens while VNObjDsp
    // below keeps the screen up. So every check runs against the live window.
    QTimer::singleShot(0, [&] {
        QMdiSubWindow* window = host.WindowOf(screen);
        ScreenForm* form = host.FormOf(screen);
        ASSERT_NE(window, nullptr);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(window->windowTitle(), QString("Administrador de Declaraciones Juradas"));
        auto* grid = qobject_cast<SubfileGridView*>(form->Widget(DeclarationsAdministrator::kGrid));
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->model()->rowCount(), 2);
        EXPECT_EQ(grid->model()->data(grid->model()->index(0, DeclarationsAdministrator::kTotalColumn))
                      .toString(),
                  QString("1.234,56"));
        testing::SaveViewShot(window, "WTCDECLARACIONES");
        auto* others = qobject_cast<QCheckBox*>(form->Widget(DeclarationsAdministrator::kOthers));
        ASSERT_NE(others, nullptr);
        // Switching to the other group unchecks the deeds box. Since both rows are of type 1, the
        // grid then has no rows.
        others->click();
        EXPECT_TRUE(others->isChecked());
        EXPECT_FALSE(qobject_cast<QCheckBox*>(form->Widget(DeclarationsAdministrator::kDeeds))->isChecked());
        EXPECT_EQ(grid->model()->rowCount(), 0);
        auto* close = qobject_cast<QPushButton*>(form->Widget("Btn_cancel"));
        ASSERT_NE(close, nullptr);
        // Set before the click because a failed ASSERT only returns from this lambda. The EXPECT
        // on looked afterwards shows the checks ran all the way through.
        looked = true;
        close->click();
    });
    Money agent = Money::fromInt(4);
    // Shows the list for agent 4 and returns only after the close button has closed it.
    static_cast<DeclarationsAdministrator&>(screen).VNObjDsp(agent);
    // Running the posted deferred deletes removes the closed subwindow, so the emptiness of the
    // subwindow list can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(looked);
    EXPECT_TRUE(desktop.area.subWindowList().isEmpty());

    SetRegional(oldRegional);
}

// Nobody types into the list: Tab and Shift+Tab go to the next and previous
// control, and the deed chosen stays current.
TEST(DeclarationsAdminView, TabLeavesTheListAndKeepsTheChosenDeed) {
    testing::TempDir dir;
    testing::ScopedProgramDatabase program(dir);
    for (int i = 1; i <= 3; ++i)
        program.db().Execute("INSERT INTO DECJURESCRIBANOSSELLOS (StAgenteResponsableId, "
                             "DecJurEscribanosSellosTipoTr, DecJurEscribanosSellosEscritur) "
                             "VALUES (?, 1, ?)",
                             {Value(Money::fromInt(4)), Value(Money::fromInt(100 + i))});
    testing::OffscreenDesktop desktop;
    // The area must be shown and active before the grid can take keyboard focus. The wait inside
    // the timer covers activation that arrives late.
    desktop.area.show();
    desktop.area.activateWindow();
    auto& screen = ScreenInstance<DeclarationsAdministrator>();
    bool looked = false;
    desktop.CloseAllAfter(10000);
    QTimer::singleShot(0, [&] {
        ScreenForm* form = desktop.host.FormOf(screen);
        ASSERT_NE(form, nullptr);
        auto* grid = qobject_cast<SubfileGridView*>(form->Widget(DeclarationsAdministrator::kGrid));
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->model()->rowCount(), 3);
        ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.area.isActiveWindow(); }));
        testing::FocusAsUser(grid);
        ASSERT_TRUE(QTest::qWaitFor([&] { return grid->hasFocus(); }));
        // Row 1 is zero-based, so it is the second of the three deeds. The screen must report it
        // as the current row, with the grid as its focused control.
        grid->setCurrentIndex(grid->model()->index(1, 2));
        ASSERT_EQ(screen.Grid().CurrentRow(), 1);
        ASSERT_EQ(screen.FocusedControl(), DeclarationsAdministrator::kGrid);

        // Tab must move the focus out of the grid instead of being taken by it, and the current
        // row must not change.
        QTest::keyClick(grid, Qt::Key_Tab);
        EXPECT_NE(screen.FocusedControl(), DeclarationsAdministrator::kGrid);
        EXPECT_FALSE(grid->hasFocus());
        EXPECT_EQ(screen.Grid().CurrentRow(), 1);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        // Shift+Tab from whatever control took the focus brings it back to the grid, still on row
        // 1. A second Shift+Tab from the grid leaves it toward the previous control.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(screen.FocusedControl(), DeclarationsAdministrator::kGrid);
        EXPECT_EQ(screen.Grid().CurrentRow(), 1);
        QTest::keyClick(grid, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_NE(screen.FocusedControl(), DeclarationsAdministrator::kGrid);
        EXPECT_EQ(screen.Grid().CurrentRow(), 1);

        looked = true;
        // Closing every screen ends VNObjDsp so the test can finish.
        desktop.host.CloseAllScreens();
    });
    Money agent = Money::fromInt(4);
    screen.VNObjDsp(agent);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(looked);
}

}  // namespace
}  // namespace kodavi
