// The act panel, the deed's dialogs and the tax-table prompts in real
// windows, off screen: each window is built from its screen's control table
// and closes with its cancel button. The act panel is shown with an act
// computed in it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <optional>

#include "acts/wcargaacto.h"
#include "acts/wcargacontratantes.h"
#include "acts/wcargainmuebles.h"
#include "acts/wcargavunica.h"
#include "acts/working_tables.h"
#include "acts/wseleccionainmuebles.h"
#include "acts/wvn0030.h"
#include "acts/wvn00i0.h"
#include "acts/wvn00r0.h"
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

using testing::Amount;
using testing::Ymd;

struct ViewCase {
    const char* caption;
    std::function<Screen&()> screen;
    std::function<void()> open;
    const char* grid;  // the grid control, or nullptr
    int rows;          // its rows
    const char* box;   // a text box that must be there, or nullptr
    std::function<void(Screen&)> fill = {};  // typed before the look
};

template <class S>
std::function<Screen&()> Of() {
    return []() -> Screen& { return ScreenInstance<S>(); };
}

TEST(ActsViews, EveryScreenOpensInARealWindow) {
    testing::TempDir dir;
    vn_stdfu_mod::TempDatabase(0);
    std::optional<std::string> oldTemp;
    if (const char* t = std::getenv("TEMP")) oldTemp = t;
    ::setenv("TEMP", dir.path().string().c_str(), 1);
    Program().database = Database::Open(dir.file("VN_DATA.MDB"));
    Database& db = *Program().database;
    FixedClock clock(Ymd(2024, 9, 15));
    testing::LoadRateTables(db);
    testing::LoadInterestTable(db);
    db.Execute("INSERT INTO EXENSIONESSELLOS (ExensionesSellosId, ExensionesSellosDetalle) "
               "VALUES (1, 'LEY 1234')");
    PTMPAGREGAINMUEBLES_MOD::Execute(db, Money::fromInt(123456), Money::fromInt(10),
                                     Money::fromInt(11), Amount("150000"), Money::fromInt(12));

    InstallGridWidgets();
    QMdiArea area;
    area.resize(1024, 768);
    area.show();
    QtScreenHost host(&area);
    ScopedScreenHost installed(host);

    const auto type = [](Screen& s, const char* control, const char* text) {
        s.UserFocus(control);
        s.UserType(control, text);
        s.UserFocus(WCARGAACTO::kActObs);
    };
    const std::vector<ViewCase> cases = {
        {"Impuestos y Tasas", Of<WCARGAACTO>(),
         [] {
             WCARGAACTO_Args args;
             args.deedDate = Ymd(2024, 7, 10);
             args.actNumber = Money::fromInt(1);
             ScreenInstance<WCARGAACTO>().VNObjDsp(args);
         },
         nullptr, 0, WCARGAACTO::kMOA,
         [&](Screen& s) {
             type(s, WCARGAACTO::kMOA, "1500000");
             type(s, WCARGAACTO::kActCode, "100");
             type(s, WCARGAACTO::kMCA, "1800000");
             type(s, WCARGAACTO::kFeeCode, "10");
             type(s, WCARGAACTO::kActObs, "ESCRITURA 152");
         }},
        {"Selecciona Inmuebles", Of<WSELECCIONAINMUEBLES>(),
         [] {
             Money a, b, c;
             ScreenInstance<WSELECCIONAINMUEBLES>().VNObjDsp(
                 Money::fromInt(1), 104, Amount("1000"), "I", 104, Amount("7"), a, b, c);
         },
         WSELECCIONAINMUEBLES::kGrid, 1, nullptr},
        {"Pantalla Auxiliar - Actos de Vivienda Única", Of<WCARGAVUNICA>(),
         [] {
             Money op = Amount("100000"), s, l, t;
             std::string r;
             ScreenInstance<WCARGAVUNICA>().VNObjDsp(op, s, l, t, r);
         },
         nullptr, 0, WCARGAVUNICA::kLoan},
        {"Carga Inmuebles", Of<WCARGAINMUEBLES>(),
         [] {
             std::string c;
             Money p, ce, cl, v, n;
             ScreenInstance<WCARGAINMUEBLES>().VNObjDsp(c, p, ce, cl, v, 0, n);
         },
         nullptr, 0, WCARGAINMUEBLES::kPartidaText},
        {"Carga Contratantes", Of<WCARGACONTRATANTES>(),
         [] {
             std::string c, n, d;
             Money p;
             int16_t id = 0, cp = 0, o = 0;
             ScreenInstance<WCARGACONTRATANTES>().VNObjDsp(c, p, n, id, d, cp, o);
         },
         nullptr, 0, WCARGACONTRATANTES::kPerson},
        {"Impuestos", Of<WVN0030>(),
         [] {
             int16_t code = 0;
             ScreenInstance<WVN0030>().VNObjDsp(code, 1);
         },
         WVN0030::kGrid, 7, WVN0030::kFilter},
        {"Selection List Tasas Sellos", Of<WVN00R0>(),
         [] {
             int16_t code = 0;
             ScreenInstance<WVN00R0>().VNObjDsp(code);
         },
         WVN00R0::kGrid, 2, WVN00R0::kFilter},
        {"Exenciones Sellos", Of<WVN00I0>(),
         [] {
             int16_t code = 0;
             ScreenInstance<WVN00I0>().VNObjDsp(code);
         },
         WVN00I0::kGrid, 1, nullptr},
    };
    for (const ViewCase& c : cases) {
        Screen& screen = c.screen();
        bool looked = false;
        QTimer safety;
        safety.setSingleShot(true);
        QObject::connect(&safety, &QTimer::timeout, [&] { host.CloseAllScreens(); });
        safety.start(10000);
        QTimer::singleShot(0, [&] {
            QMdiSubWindow* window = host.WindowOf(screen);
            ScreenForm* form = host.FormOf(screen);
            ASSERT_NE(window, nullptr) << c.caption;
            ASSERT_NE(form, nullptr) << c.caption;
            EXPECT_EQ(window->windowTitle(), QString::fromStdString(c.caption));
            if (c.grid) {
                auto* grid = qobject_cast<SubfileGridView*>(form->Widget(c.grid));
                ASSERT_NE(grid, nullptr) << c.caption;
                ASSERT_NE(grid->model(), nullptr) << c.caption;
                EXPECT_EQ(grid->model()->rowCount(), c.rows) << c.caption;
            }
            if (c.box) {
                EXPECT_NE(qobject_cast<QLineEdit*>(form->Widget(c.box)), nullptr) << c.caption;
            }
            if (c.fill) {
                c.fill(screen);
                QCoreApplication::processEvents();
            }
            looked = true;
            if (const char* shots = std::getenv("KODAVI_VIEW_SHOTS"))
                window->grab().save(QString(shots) + "/" + QString::fromStdString(screen.Name()) + ".png");
            auto* close = qobject_cast<QPushButton*>(form->Widget("Btn_cancel"));
            ASSERT_NE(close, nullptr) << c.caption;
            close->click();
        });
        c.open();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(looked) << c.caption;
        EXPECT_TRUE(area.subWindowList().isEmpty()) << c.caption;
    }
    // The act shown above: 12 per mille of the comparable 1800000.
    EXPECT_EQ(ScreenInstance<WCARGAACTO>().Record().act.total, Amount("21600"));

    ScreenForm::SetWidgetFactory({});
    Program().database.reset();
    vn_stdfu_mod::TempDatabase(0);
    if (oldTemp) ::setenv("TEMP", oldTemp->c_str(), 1);
    else ::unsetenv("TEMP");
}

}  // namespace
}  // namespace kodavi
