// The declarations administrator in a real window, off screen: its grid
// shows the pending deeds with the total under the regional separators, the
// "Trámites Varios" box switches the list, and the close button closes it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QPushButton>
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
    const RegionalSettings oldRegional = Regional();
    SetRegional(RegionalSettings{});
    testing::ScopedProgramDatabase program(dir);
    Database& db = program.db();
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
    desktop.CloseAllAfter(10000);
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
        others->click();
        EXPECT_TRUE(others->isChecked());
        EXPECT_FALSE(qobject_cast<QCheckBox*>(form->Widget(DeclarationsAdministrator::kDeeds))->isChecked());
        EXPECT_EQ(grid->model()->rowCount(), 0);
        auto* close = qobject_cast<QPushButton*>(form->Widget("Btn_cancel"));
        ASSERT_NE(close, nullptr);
        looked = true;
        close->click();
    });
    Money agent = Money::fromInt(4);
    static_cast<DeclarationsAdministrator&>(screen).VNObjDsp(agent);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(looked);
    EXPECT_TRUE(desktop.area.subWindowList().isEmpty());

    SetRegional(oldRegional);
}

}  // namespace
}  // namespace kodavi
