// The act panel, the deed's dialogs and the tax-table prompts in real
// windows, off screen: each window is built from its screen's control table
// and closes with its cancel button. The act panel is shown with an act
// computed in it.
#include <gtest/gtest.h>

#include <vector>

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
#include "support/calc_fixtures.h"
#include "support/program_database.h"
#include "support/qt/view_test_support.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

using testing::Amount;
using testing::Of;
using testing::ViewCase;
using testing::Ymd;

TEST(ActsViews, EveryScreenOpensInARealWindow) {
    testing::TempDir dir;
    testing::ScopedProgramDatabase program(dir);
    Database& db = program.db();
    FixedClock clock(Ymd(2024, 9, 15));
    testing::LoadRateTables(db);
    testing::LoadInterestTable(db);
    db.Execute("INSERT INTO EXENSIONESSELLOS (ExensionesSellosId, ExensionesSellosDetalle) "
               "VALUES (1, 'LEY 1234')");
    PTMPAGREGAINMUEBLES_MOD::Execute(db, Money::fromInt(123456), Money::fromInt(10),
                                     Money::fromInt(11), Amount("150000"), Money::fromInt(12));

    testing::OffscreenDesktop desktop;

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
         nullptr, nullptr, WCARGAACTO::kMOA, "Btn_cancel", 0,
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
         WSELECCIONAINMUEBLES::kGrid, nullptr, nullptr, "Btn_cancel", 1},
        {"Pantalla Auxiliar - Actos de Vivienda Única", Of<WCARGAVUNICA>(),
         [] {
             Money op = Amount("100000"), s, l, t;
             std::string r;
             ScreenInstance<WCARGAVUNICA>().VNObjDsp(op, s, l, t, r);
         },
         nullptr, nullptr, WCARGAVUNICA::kLoan, "Btn_cancel", 0},
        {"Carga Inmuebles", Of<WCARGAINMUEBLES>(),
         [] {
             std::string c;
             Money p, ce, cl, v, n;
             ScreenInstance<WCARGAINMUEBLES>().VNObjDsp(c, p, ce, cl, v, 0, n);
         },
         nullptr, nullptr, WCARGAINMUEBLES::kPartidaText, "Btn_cancel", 0},
        {"Carga Contratantes", Of<WCARGACONTRATANTES>(),
         [] {
             std::string c, n, d;
             Money p;
             int16_t id = 0, cp = 0, o = 0;
             ScreenInstance<WCARGACONTRATANTES>().VNObjDsp(c, p, n, id, d, cp, o);
         },
         nullptr, nullptr, WCARGACONTRATANTES::kPerson, "Btn_cancel", 0},
        {"Impuestos", Of<WVN0030>(),
         [] {
             int16_t code = 0;
             ScreenInstance<WVN0030>().VNObjDsp(code, 1);
         },
         WVN0030::kGrid, nullptr, WVN0030::kFilter, "Btn_cancel", 7},
        {"Selection List Tasas Sellos", Of<WVN00R0>(),
         [] {
             int16_t code = 0;
             ScreenInstance<WVN00R0>().VNObjDsp(code);
         },
         WVN00R0::kGrid, nullptr, WVN00R0::kFilter, "Btn_cancel", 2},
        {"Exenciones Sellos", Of<WVN00I0>(),
         [] {
             int16_t code = 0;
             ScreenInstance<WVN00I0>().VNObjDsp(code);
         },
         WVN00I0::kGrid, nullptr, nullptr, "Btn_cancel", 1},
    };
    for (const ViewCase& c : cases) testing::ExpectOpensInRealWindow(desktop, c);
    // The act shown above: 12 per mille of the comparable 1800000.
    EXPECT_EQ(ScreenInstance<WCARGAACTO>().Record().act.total, Amount("21600"));
}

}  // namespace
}  // namespace kodavi
