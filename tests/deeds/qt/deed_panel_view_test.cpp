// The deed panel in a real window, off screen: a stored deed opened for
// viewing shows its header and its three grids. With KODAVI_VIEW_SHOTS set
// to a folder the window is saved there as WESCRITURAS.png.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <optional>

#include "deeds/deed_fixtures.h"
#include "deeds/wescrituras.h"
#include "runtime/values/clock.h"
#include "runtime/database/program_state.h"
#include "runtime/qt/qt_screen_host.h"
#include "runtime/qt/screen_form.h"
#include "runtime/qt/subfile_view.h"
#include "runtime/database/tempdb.h"
#include "support/calc_fixtures.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

TEST(DeedPanelView, AStoredDeedShowsItsHeaderAndGrids) {
    testing::TempDir dir;
    vn_stdfu_mod::TempDatabase(0);
    std::optional<std::string> oldTemp;
    if (const char* t = std::getenv("TEMP")) oldTemp = t;
    ::setenv("TEMP", dir.path().string().c_str(), 1);
    FixedClock clock(testing::Ymd(2024, 4, 15));
    Program().database = Database::Open(dir.file("VN_DATA.MDB"));
    Database& db = *Program().database;
    deed_fixtures::AddPartyReferences(db);
    testing::LoadCalendar(db);
    testing::LoadRateTables(db);
    deed_fixtures::FillWorkingDeed(db, 2, 1, 2);
    Money key;
    std::string answer;
    PESCRITURASAGREGA_MOD::Execute(db, key, deed_fixtures::SampleHeader(), answer);
    ASSERT_EQ(answer, "T");

    InstallGridWidgets();
    QMdiArea area;
    area.resize(1024, 768);
    area.show();
    QtScreenHost host(&area);
    ScopedScreenHost installed(host);
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [&] { host.CloseAllScreens(); });
    safety.start(10000);

    bool looked = false;
    WESCRITURAS& panel = ScreenInstance<WESCRITURAS>();
    QTimer::singleShot(0, [&] {
        ScreenForm* form = host.FormOf(panel);
        ASSERT_NE(form, nullptr);
        QMdiSubWindow* window = host.WindowOf(panel);
        EXPECT_EQ(window->windowTitle(), QString("Declaración Jurada"));
        auto* acts = qobject_cast<SubfileGridView*>(form->Widget(WESCRITURAS::kActsGrid));
        ASSERT_NE(acts, nullptr);
        EXPECT_EQ(acts->model()->rowCount(), 2);
        auto* parties = qobject_cast<SubfileGridView*>(form->Widget(WESCRITURAS::kPartiesGrid));
        ASSERT_NE(parties, nullptr);
        EXPECT_EQ(parties->model()->rowCount(), 2);
        auto* number = qobject_cast<QLineEdit*>(form->Widget(WESCRITURAS::kNumber));
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->text(), QString("123"));
        auto* total = qobject_cast<QLineEdit*>(form->Widget(WESCRITURAS::kGrandTotal));
        ASSERT_NE(total, nullptr);
        EXPECT_EQ(total->text(), QString("3,313.34"));
        EXPECT_FALSE(qobject_cast<QPushButton*>(form->Widget("Btn_enter"))->isEnabled());
        if (const char* shots = std::getenv("KODAVI_VIEW_SHOTS"))
            window->grab().save(QString(shots) + "/WESCRITURAS.png");
        looked = true;
        qobject_cast<QPushButton*>(form->Widget("Btn_cancel"))->click();
    });
    std::string mode = "V";
    panel.VNObjDsp(key, mode);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(looked);
    EXPECT_TRUE(area.subWindowList().isEmpty());

    Program().database.reset();
    vn_stdfu_mod::TempDatabase(0);
    if (oldTemp) ::setenv("TEMP", oldTemp->c_str(), 1);
    else ::unsetenv("TEMP");
}

}  // namespace
}  // namespace kodavi
