// Every currency, rate, country and civil-status screen in a real window,
// off screen: the window is built from the screen's control table, its grid
// is the subfile view, and it closes with its close button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "registries/tcotizaciones.h"
#include "registries/testcivil.h"
#include "registries/tmonedasellos.h"
#include "registries/tpais.h"
#include "registries/wcotizaciones.h"
#include "registries/wmoneda.h"
#include "registries/wselmoneda.h"
#include "registries/wvn00h0.h"
#include "registries/wvn00n0.h"
#include "support/program_database.h"
#include "support/qt/view_test_support.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

using testing::Of;
using testing::ViewCase;

TEST(CodeTablesViews, EveryScreenOpensInARealWindow) {
    testing::TempDir dir;
    testing::ScopedProgramDatabase program(dir);
    Database& db = program.db();
    db.Execute("INSERT INTO MONEDASELLOS (MonedaDescripcion) VALUES ('DOLAR')");
    db.Execute("INSERT INTO COTIZACIONES (MonedaId, CotizacionesFecha, CotizacionesImporte) "
               "VALUES (?, ?, ?)",
               {Value(Money::fromInt(1)), Value(Date::serialOf(2026, 1, 2)), Value(Money::fromInt(1000))});
    db.Execute("INSERT INTO PAIS (PaiDenominacion) VALUES ('ARGENTINA')");
    db.Execute("INSERT INTO ESTCIVIL (EstCod, EstDesc) VALUES (1, 'SOLTERO')");

    testing::OffscreenDesktop desktop;

    const std::vector<ViewCase> cases = {
        {"Monedas y Cotizaciones", Of<WMONEDA>(), [] { ScreenInstance<WMONEDA>().VNObjDsp(); },
         WMONEDA::kGrid, nullptr, WMONEDA::kToday, "Btn_cancel", 0},
        {"Agrega Cotización", Of<WCOTIZACIONES>(),
         [] { ScreenInstance<WCOTIZACIONES>().VNObjDsp(Money::fromInt(1)); }, nullptr, nullptr,
         WCOTIZACIONES::kRate, "Btn_cancel"},
        {"Cotizaciones", Of<TCOTIZACIONES>(),
         [] {
             Money c = Money::fromInt(1), k = Money::fromInt(1);
             std::string m = "UPD";
             ScreenInstance<TCOTIZACIONES>().VNObjDsp(c, k, m);
         },
         nullptr, nullptr, TCOTIZACIONES::kAmount, "Btn_cancel"},
        {"Tipos de Moneda", Of<TMONEDASELLOS>(),
         [] {
             Money k;
             std::string m = "INS";
             ScreenInstance<TMONEDASELLOS>().VNObjDsp(k, m);
         },
         nullptr, nullptr, TMONEDASELLOS::kDesc, "Btn_cancel"},
        {"Selección Moneda", Of<WSELMONEDA>(),
         [] {
             Money id;
             std::string d;
             ScreenInstance<WSELMONEDA>().VNObjDsp(id, d);
         },
         WSELMONEDA::kGrid, nullptr, WSELMONEDA::kIdFilter, "Btn_cancel", 1},
        {"País", Of<TPAIS>(), [] { ScreenInstance<TPAIS>().VNObjDsp(); }, nullptr, nullptr,
         TPAIS::kName, "Btn_cancel"},
        {"Lista de Selección País", Of<WVN00N0>(),
         [] {
             int16_t code = 0;
             ScreenInstance<WVN00N0>().VNObjDsp(code);
         },
         WVN00N0::kGrid, nullptr, WVN00N0::kNameFilter, "Btn_cancel1", 1},
        {"Estado Civil", Of<TESTCIVIL>(), [] { ScreenInstance<TESTCIVIL>().VNObjDsp(); }, nullptr,
         nullptr, TESTCIVIL::kDesc, "Btn_cancel"},
        {"Lista de Selección Estado Civil", Of<WVN00H0>(),
         [] {
             int16_t code = 0;
             ScreenInstance<WVN00H0>().VNObjDsp(code);
         },
         WVN00H0::kGrid, nullptr, WVN00H0::kDescFilter, "Btn_cancel1", 1},
    };
    for (const ViewCase& c : cases) testing::ExpectOpensInRealWindow(desktop, c);
    // The rate with an amount survived its window's close.
    EXPECT_EQ(db.Select("SELECT COUNT(*) FROM COTIZACIONES")->Get(0).toInt(), 1);
}

}  // namespace
}  // namespace kodavi
