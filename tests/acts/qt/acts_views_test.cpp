// The act panel, the deed's dialogs and the tax-table prompts in real
// windows, off screen: each window is built from its screen's control table
// and closes with its cancel button. The act panel is shown with an act
// computed in it.
#include <gtest/gtest.h>

#include <vector>

#include "acts/act_panel.h"
#include "acts/party_dialog.h"
#include "acts/property_dialog.h"
#include "acts/single_dwelling_dialog.h"
#include "acts/working_tables.h"
#include "acts/property_selection.h"
#include "acts/act_prompt.h"
#include "acts/exemption_prompt.h"
#include "acts/fee_prompt.h"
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
    // The test's date is fixed, so the computation it runs does not depend on the day the test
    // runs.
    FixedClock clock(Ymd(2024, 9, 15));
    // The act total checked at the end comes from the rate tables loaded here.
    testing::LoadRateTables(db);
    testing::LoadInterestTable(db);
    // One exemption row is inserted so the exemption prompt has a row to list.
    db.Execute("INSERT INTO EXENSIONESSELLOS (ExensionesSellosId, ExensionesSellosDetalle) "
               "VALUES (1, 'LEY 1234')");
    // One working property is added so the property selection grid has a row.
    working_property_add::Execute(db, Money::fromInt(123456), Money::fromInt(10),
                                     Money::fromInt(11), Amount("150000"), Money::fromInt(12));

    // Every window in the cases below is opened on this one off-screen desktop, in list order.
    testing::OffscreenDesktop desktop;

    // After typing, focus moves to kActObs so each field is left before the next one is typed, as
    // it would be with a user's keystrokes.
    const auto type = [](Screen& s, const char* control, const char* text) {
        s.UserFocus(control);
        s.UserType(control, text);
        s.UserFocus(ActPanel::kActObs);
    };
    // Each case opens its screen through its own VNObjDsp call and closes it with Btn_cancel.
    const std::vector<ViewCase> cases = {
        {"Impuestos y Tasas", Of<ActPanel>(),
         [] {
             ActPanelArgs args;
             args.deedDate = Ymd(2024, 7, 10);
             args.actNumber = Money::fromInt(1);
             // The panel opens with only a deed date and act number 1, so the act is computed from
             // the values typed into it.
             ScreenInstance<ActPanel>().VNObjDsp(args);
         },
         nullptr, nullptr, ActPanel::kMOA, "Btn_cancel", 0,
         [&](Screen& s) {
             // Both kMOA's 1500000 and kMCA's 1800000 are typed, but the total checked after the
             // loop follows kMCA's value.
             type(s, ActPanel::kMOA, "1500000");
             type(s, ActPanel::kActCode, "100");
             type(s, ActPanel::kMCA, "1800000");
             type(s, ActPanel::kFeeCode, "10");
             type(s, ActPanel::kActObs, "ESCRITURA 152");
         }},
        {"Selecciona Inmuebles", Of<PropertySelection>(),
         [] {
             // a, b and c receive the list's results; they are only placeholders, since the window
             // is closed with cancel.
             Money a, b, c;
             ScreenInstance<PropertySelection>().VNObjDsp(
                 Money::fromInt(1), 104, Amount("1000"), "I", 104, Amount("7"), a, b, c);
         },
         PropertySelection::kGrid, nullptr, nullptr, "Btn_cancel", 1},
        {"Pantalla Auxiliar - Actos de Vivienda Única", Of<SingleDwellingDialog>(),
         [] {
             // Only the operation amount is given; s, l, t and r are output slots.
             Money op = Amount("100000"), s, l, t;
             std::string r;
             ScreenInstance<SingleDwellingDialog>().VNObjDsp(op, s, l, t, r);
         },
         nullptr, nullptr, SingleDwellingDialog::kLoan, "Btn_cancel", 0},
        {"Carga Inmuebles", Of<PropertyDialog>(),
         [] {
             std::string c;
             Money p, ce, cl, v, n;
             ScreenInstance<PropertyDialog>().VNObjDsp(c, p, ce, cl, v, 0, n);
         },
         nullptr, nullptr, PropertyDialog::kPartidaText, "Btn_cancel", 0},
        {"Carga Contratantes", Of<PartyDialog>(),
         [] {
             std::string c, n, d;
             Money p;
             int16_t id = 0, cp = 0, o = 0;
             ScreenInstance<PartyDialog>().VNObjDsp(c, p, n, id, d, cp, o);
         },
         nullptr, nullptr, PartyDialog::kPerson, "Btn_cancel", 0},
        {"Impuestos", Of<ActPrompt>(),
         [] {
             int16_t code = 0;
             ScreenInstance<ActPrompt>().VNObjDsp(code, 1);
         },
         ActPrompt::kGrid, nullptr, ActPrompt::kFilter, "Btn_cancel", 7},
        {"Selection List Tasas Sellos", Of<FeePrompt>(),
         [] {
             int16_t code = 0;
             ScreenInstance<FeePrompt>().VNObjDsp(code);
         },
         FeePrompt::kGrid, nullptr, FeePrompt::kFilter, "Btn_cancel", 2},
        {"Exenciones Sellos", Of<ExemptionPrompt>(),
         [] {
             int16_t code = 0;
             ScreenInstance<ExemptionPrompt>().VNObjDsp(code);
         },
         ExemptionPrompt::kGrid, nullptr, nullptr, "Btn_cancel", 1},
    };
    // The panel's record is read after its window has closed, so it must still hold the act
    // computed while it was open.
    for (const ViewCase& c : cases) testing::ExpectOpensInRealWindow(desktop, c);
    // The act shown above: 12 per mille of the comparable 1800000.
    EXPECT_EQ(ScreenInstance<ActPanel>().Record().act.total, Amount("21600"));
}

}  // namespace
}  // namespace kodavi
