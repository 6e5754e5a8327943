// Every currency, rate, country and civil-status screen in a real window,
// off screen: the window is built from the screen's control table, its grid
// is the subfile view, and it closes with its close button.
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

#include "registries/tcotizaciones.h"
#include "registries/testcivil.h"
#include "registries/tmonedasellos.h"
#include "registries/tpais.h"
#include "registries/wcotizaciones.h"
#include "registries/wmoneda.h"
#include "registries/wselmoneda.h"
#include "registries/wvn00h0.h"
#include "registries/wvn00n0.h"
#include "runtime/program_state.h"
#include "runtime/qt/qt_screen_host.h"
#include "runtime/qt/screen_form.h"
#include "runtime/qt/subfile_view.h"
#include "runtime/tempdb.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

struct ViewCase {
    const char* caption;
    std::function<Screen&()> screen;
    std::function<void()> open;
    const char* grid;    // the grid control, or nullptr
    int gridRows;        // rows it shows on opening
    const char* box;     // a text box that must be there
    const char* closer;  // the button that closes it
};

template <class S>
std::function<Screen&()> Of() {
    return []() -> Screen& { return ScreenInstance<S>(); };
}

TEST(CodeTablesViews, EveryScreenOpensInARealWindow) {
    testing::TempDir dir;
    vn_stdfu_mod::TempDatabase(0);
    std::optional<std::string> oldTemp;
    if (const char* t = std::getenv("TEMP")) oldTemp = t;
    ::setenv("TEMP", dir.path().string().c_str(), 1);
    Program().database = Database::Open(dir.file("VN_DATA.MDB"));
    Database& db = *Program().database;
    db.Execute("INSERT INTO MONEDASELLOS (MonedaDescripcion) VALUES ('DOLAR')");
    db.Execute("INSERT INTO COTIZACIONES (MonedaId, CotizacionesFecha, CotizacionesImporte) "
               "VALUES (?, ?, ?)",
               {Value(Money::fromInt(1)), Value(Date::serialOf(2026, 1, 2)), Value(Money::fromInt(1000))});
    db.Execute("INSERT INTO PAIS (PaiDenominacion) VALUES ('ARGENTINA')");
    db.Execute("INSERT INTO ESTCIVIL (EstCod, EstDesc) VALUES (1, 'SOLTERO')");

    InstallGridWidgets();
    QMdiArea area;
    area.resize(1024, 768);
    area.show();
    QtScreenHost host(&area);
    ScopedScreenHost installed(host);

    const std::vector<ViewCase> cases = {
        {"Monedas y Cotizaciones", Of<WMONEDA>(), [] { ScreenInstance<WMONEDA>().VNObjDsp(); },
         WMONEDA::kGrid, 0, WMONEDA::kToday, "Btn_cancel"},
        {"Agrega Cotización", Of<WCOTIZACIONES>(),
         [] { ScreenInstance<WCOTIZACIONES>().VNObjDsp(Money::fromInt(1)); }, nullptr, 0,
         WCOTIZACIONES::kRate, "Btn_cancel"},
        {"Cotizaciones", Of<TCOTIZACIONES>(),
         [] {
             Money c = Money::fromInt(1), k = Money::fromInt(1);
             std::string m = "UPD";
             ScreenInstance<TCOTIZACIONES>().VNObjDsp(c, k, m);
         },
         nullptr, 0, TCOTIZACIONES::kAmount, "Btn_cancel"},
        {"Tipos de Moneda", Of<TMONEDASELLOS>(),
         [] {
             Money k;
             std::string m = "INS";
             ScreenInstance<TMONEDASELLOS>().VNObjDsp(k, m);
         },
         nullptr, 0, TMONEDASELLOS::kDesc, "Btn_cancel"},
        {"Selección Moneda", Of<WSELMONEDA>(),
         [] {
             Money id;
             std::string d;
             ScreenInstance<WSELMONEDA>().VNObjDsp(id, d);
         },
         WSELMONEDA::kGrid, 1, WSELMONEDA::kIdFilter, "Btn_cancel"},
        {"País", Of<TPAIS>(), [] { ScreenInstance<TPAIS>().VNObjDsp(); }, nullptr, 0, TPAIS::kName,
         "Btn_cancel"},
        {"Lista de Selección País", Of<WVN00N0>(),
         [] {
             int16_t code = 0;
             ScreenInstance<WVN00N0>().VNObjDsp(code);
         },
         WVN00N0::kGrid, 1, WVN00N0::kNameFilter, "Btn_cancel1"},
        {"Estado Civil", Of<TESTCIVIL>(), [] { ScreenInstance<TESTCIVIL>().VNObjDsp(); }, nullptr, 0,
         TESTCIVIL::kDesc, "Btn_cancel"},
        {"Lista de Selección Estado Civil", Of<WVN00H0>(),
         [] {
             int16_t code = 0;
             ScreenInstance<WVN00H0>().VNObjDsp(code);
         },
         WVN00H0::kGrid, 1, WVN00H0::kDescFilter, "Btn_cancel1"},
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
                EXPECT_EQ(grid->model()->rowCount(), c.gridRows) << c.caption;
            }
            EXPECT_NE(qobject_cast<QLineEdit*>(form->Widget(c.box)), nullptr) << c.caption;
            auto* close = qobject_cast<QPushButton*>(form->Widget(c.closer));
            ASSERT_NE(close, nullptr) << c.caption;
            looked = true;
            if (const char* shots = std::getenv("KODAVI_VIEW_SHOTS"))
                window->grab().save(QString(shots) + "/" + QString::fromStdString(screen.Name()) + ".png");
            close->click();
        });
        c.open();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(looked) << c.caption;
        EXPECT_TRUE(area.subWindowList().isEmpty()) << c.caption;
    }
    // The rate with an amount survived its window's close.
    EXPECT_EQ(db.Select("SELECT COUNT(*) FROM COTIZACIONES")->Get(0).toInt(), 1);

    ScreenForm::SetWidgetFactory({});
    Program().database.reset();
    vn_stdfu_mod::TempDatabase(0);
    if (oldTemp) ::setenv("TEMP", oldTemp->c_str(), 1);
    else ::unsetenv("TEMP");
}

}  // namespace
}  // namespace kodavi
