// The declarations administrator in a real window, off screen: its grid
// shows the pending deeds with the total under the regional separators, the
// "Trámites Varios" box switches the list, and the close button closes it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <optional>

#include "deeds/wtcdeclaraciones.h"
#include "runtime/database/program_state.h"
#include "runtime/qt/qt_screen_host.h"
#include "runtime/qt/screen_form.h"
#include "runtime/qt/subfile_view.h"
#include "runtime/values/regional.h"
#include "runtime/database/tempdb.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

TEST(DeclarationsAdminView, TheListOpensInARealWindowAndSwitchesItsTypeGroup) {
    testing::TempDir dir;
    vn_stdfu_mod::TempDatabase(0);
    std::optional<std::string> oldTemp;
    if (const char* t = std::getenv("TEMP")) oldTemp = t;
    ::setenv("TEMP", dir.path().string().c_str(), 1);
    const RegionalSettings oldRegional = Regional();
    SetRegional(RegionalSettings{});
    Program().database = Database::Open(dir.file("VN_DATA.MDB"));
    Database& db = *Program().database;
    for (int i = 1; i <= 2; ++i)
        db.Execute("INSERT INTO DECJURESCRIBANOSSELLOS (StAgenteResponsableId, "
                   "DecJurEscribanosSellosTipoTr, DecJurEscribanosSellosEscritur, "
                   "DecJurEscribanosSellosTGF, DecJurEscribanosSellosObservac) "
                   "VALUES (?, 1, ?, ?, 'ESCRITURA')",
                   {Value(Money::fromInt(4)), Value(Money::fromInt(100 + i)),
                    Value(Money::fromRaw(12345600))});

    InstallGridWidgets();
    QMdiArea area;
    area.resize(1024, 768);
    area.show();
    QtScreenHost host(&area);
    ScopedScreenHost installed(host);

    Screen& screen = ScreenInstance<WTCDECLARACIONES>();
    bool looked = false;
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [&] { host.CloseAllScreens(); });
    safety.start(10000);
    QTimer::singleShot(0, [&] {
        QMdiSubWindow* window = host.WindowOf(screen);
        ScreenForm* form = host.FormOf(screen);
        ASSERT_NE(window, nullptr);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(window->windowTitle(), QString("Administrador de Declaraciones Juradas"));
        auto* grid = qobject_cast<SubfileGridView*>(form->Widget(WTCDECLARACIONES::kGrid));
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->model()->rowCount(), 2);
        EXPECT_EQ(grid->model()->data(grid->model()->index(0, WTCDECLARACIONES::kTotalColumn))
                      .toString(),
                  QString("1.234,56"));
        if (const char* shots = std::getenv("KODAVI_VIEW_SHOTS"))
            window->grab().save(QString(shots) + "/WTCDECLARACIONES.png");
        auto* others = qobject_cast<QCheckBox*>(form->Widget(WTCDECLARACIONES::kOthers));
        ASSERT_NE(others, nullptr);
        others->click();
        EXPECT_TRUE(others->isChecked());
        EXPECT_FALSE(qobject_cast<QCheckBox*>(form->Widget(WTCDECLARACIONES::kDeeds))->isChecked());
        EXPECT_EQ(grid->model()->rowCount(), 0);
        auto* close = qobject_cast<QPushButton*>(form->Widget("Btn_cancel"));
        ASSERT_NE(close, nullptr);
        looked = true;
        close->click();
    });
    Money agent = Money::fromInt(4);
    static_cast<WTCDECLARACIONES&>(screen).VNObjDsp(agent);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(looked);
    EXPECT_TRUE(area.subWindowList().isEmpty());

    ScreenForm::SetWidgetFactory({});
    Program().database.reset();
    vn_stdfu_mod::TempDatabase(0);
    SetRegional(oldRegional);
    if (oldTemp) ::setenv("TEMP", oldTemp->c_str(), 1);
    else ::unsetenv("TEMP");
}

}  // namespace
}  // namespace kodavi
