// The deed panel in a real window, off screen: a stored deed opened for
// viewing shows its header and its three grids. With KODAVI_VIEW_SHOTS set
// to a folder the window is saved there as DeedPanel.png.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>


#include "deeds/qt/deed_panel_program.h"
#include "deeds/deed_panel.h"
#include "runtime/values/clock.h"
#include "runtime/database/program_state.h"
#include "runtime/qt/screen_form.h"
#include "runtime/qt/subfile_view.h"
#include "support/calc_fixtures.h"
#include "support/program_database.h"
#include "support/qt/view_test_support.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

TEST(DeedPanelView, AStoredDeedShowsItsHeaderAndGrids) {
    testing::DeedPanelProgram program;
    Database& db = program.db();
    deed_fixtures::FillWorkingDeed(db, 2, 1, 2);
    Money key;
    std::string answer;
    deed_save::Execute(db, key, deed_fixtures::SampleHeader(), answer);
    ASSERT_EQ(answer, "T");

    testing::OffscreenDesktop desktop;
    QtScreenHost& host = desktop.host;
    desktop.CloseAllAfter(10000);

    bool looked = false;
    DeedPanel& panel = ScreenInstance<DeedPanel>();
    // Queued because VNObjDsp below runs the panel and does not return until the panel closes;
    // these checks run once the event loop turns with the panel's window already open.
    QTimer::singleShot(0, [&] {
        ScreenForm* form = host.FormOf(panel);
        // A failed ASSERT here leaves only this lambda, so the window stays open until the
        // desktop's close-all timer ends it.
        ASSERT_NE(form, nullptr);
        QMdiSubWindow* window = host.WindowOf(panel);
        EXPECT_EQ(window->windowTitle(), QString("Declaración Jurada"));
        auto* acts = qobject_cast<SubfileGridView*>(form->Widget(DeedPanel::kActsGrid));
        ASSERT_NE(acts, nullptr);
        EXPECT_EQ(acts->model()->rowCount(), 2);
        auto* parties = qobject_cast<SubfileGridView*>(form->Widget(DeedPanel::kPartiesGrid));
        ASSERT_NE(parties, nullptr);
        EXPECT_EQ(parties->model()->rowCount(), 2);
        auto* number = qobject_cast<QLineEdit*>(form->Widget(DeedPanel::kNumber));
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->text(), QString("123"));
        auto* total = qobject_cast<QLineEdit*>(form->Widget(DeedPanel::kGrandTotal));
        ASSERT_NE(total, nullptr);
        EXPECT_EQ(total->text(), QString("3,313.34"));
        // The deed is opened in "V", so the panel offers no confirmation.
        EXPECT_FALSE(qobject_cast<QPushButton*>(form->Widget("Btn_enter"))->isEnabled());
        testing::SaveViewShot(window, "WESCRITURAS");
        looked = true;
        // Clicking Cancel closes the panel, which is what lets VNObjDsp return.
        qobject_cast<QPushButton*>(form->Widget("Btn_cancel"))->click();
    });
    std::string mode = "V";
    panel.VNObjDsp(key, mode);
    // Windows closed with a deferred delete are destroyed only now, so the empty sub-window list
    // checked below reflects the close.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Without this flag, a panel that never showed would skip every check above and still pass.
    EXPECT_TRUE(looked);
    EXPECT_TRUE(desktop.area.subWindowList().isEmpty());
}

}  // namespace
}  // namespace kodavi
