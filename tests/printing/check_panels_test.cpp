#include <gtest/gtest.h>

#include "printing/pcalcint_mod.h"
#include "printing/printing_screens.h"
#include "printing/wcalcint.h"
#include "printing/wevalfechas.h"
#include "runtime/values/clock.h"
#include "runtime/database/program_state.h"
#include "runtime/screens/screen_registry.h"
#include "runtime/values/vn_stdfu_mod.h"
#include "support/calc_fixtures.h"
#include "support/scripted_host.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

using testing::Amount;
using testing::Ymd;

class CheckPanels : public ::testing::Test {
protected:
    void SetUp() override {
        Program().database = Database::Open(dir.file("VN_DATA.MDB"));
        testing::LoadInterestTable(db());
        testing::LoadCalendar(db());
        RegisterPrintingScreens();
    }
    void TearDown() override { Program().database.reset(); }
    Database& db() { return ProgramDatabase(); }

    testing::TempDir dir;
    FixedClock clock{Ymd(2024, 6, 14)};
    testing::ScriptedHost host;
};

TEST_F(CheckPanels, InterestCalculatorShowsItselfAndComputesOnConfirm) {
    // Opened by name, it returns at once with the panel still open.
    OpenScreen("WCALCINT");
    WCALCINT& s = ScreenInstance<WCALCINT>();
    ASSERT_TRUE(s.Loaded());
    EXPECT_EQ(s.Caption(), "Impresión de la Declaración Jurada");
    EXPECT_EQ(s.Text(WCALCINT::kStart), "01/01/06");
    EXPECT_EQ(s.Text(WCALCINT::kEnd), "14/06/24");
    EXPECT_EQ(s.Text(WCALCINT::kAmount), "100.00");
    EXPECT_EQ(s.Text(WCALCINT::kInterest), "0.00");
    EXPECT_EQ(s.Grid().RowCount(), 0);

    s.UserFocus(WCALCINT::kStart);
    s.UserType(WCALCINT::kStart, "10/03/24");
    s.UserFocus(WCALCINT::kAmount);
    s.UserType(WCALCINT::kAmount, "1000");
    s.UserClick("Btn_enter");
    Money expected;
    PCALCINT_MOD::Execute(db(), Ymd(2024, 3, 10), Ymd(2024, 6, 14), Amount("1000"), expected);
    EXPECT_GT(expected, Money());
    EXPECT_EQ(s.Text(WCALCINT::kInterest), vn_stdfu_mod::FormatNumber(expected, "######0.00;-#####0.00"));
    EXPECT_EQ(s.Grid().RowCount(), 0);  // Confirmar does not filter

    s.UserClick("Btn_filtrar");
    ASSERT_EQ(s.Grid().RowCount(), 4);  // March to June 2024
    EXPECT_EQ(s.Grid().RowValues(0)[3].toInt(), 3);
    EXPECT_EQ(s.Grid().RowValues(3)[3].toInt(), 6);

    // A start after the end filters nothing in.
    s.UserFocus(WCALCINT::kStart);
    s.UserType(WCALCINT::kStart, "01/08/24");
    s.UserClick("Btn_filtrar");
    EXPECT_EQ(s.Grid().RowCount(), 0);

    s.UserFocus(WCALCINT::kEnd);
    s.UserType(WCALCINT::kEnd, "31/02/24");
    s.UserFocus(WCALCINT::kAmount);
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.back().text, "Fecha inválida");
    EXPECT_EQ(host.messages.back().title, "CalcInt");
    EXPECT_EQ(s.FocusedControl(), WCALCINT::kEnd);

    s.UserType(WCALCINT::kEnd, "29/02/24");
    s.UserClick("Btn_cancel");
    EXPECT_FALSE(s.Loaded());
}

TEST_F(CheckPanels, WorkingDaysPanelCountsOverTheCalendar) {
    OpenScreen("WEVALFECHAS");
    WEVALFECHAS& s = ScreenInstance<WEVALFECHAS>();
    ASSERT_TRUE(s.Loaded());
    EXPECT_EQ(s.Text(WEVALFECHAS::kStart), "01/01/08");
    EXPECT_EQ(s.Text(WEVALFECHAS::kDays), "0.00");
    EXPECT_EQ(s.Text(WEVALFECHAS::kResult), "01/01/08");

    const struct {
        const char* start;
        const char* days;
        const char* result;
    } cases[] = {
        {"07/06/24", "1", "10/06/24"},    // Friday: Saturday and Sunday do not count
        {"07/06/24", "5", "14/06/24"},
        {"10/06/24", "-1", "07/06/24"},
        {"10/06/24", "2.5", "07/06/24"},  // no count equals it: the field keeps its value
        {"28/12/24", "5", "07/06/24"},    // past the calendar's end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " + " + c.days);
        s.UserFocus(WEVALFECHAS::kStart);
        s.UserType(WEVALFECHAS::kStart, c.start);
        s.UserFocus(WEVALFECHAS::kDays);
        s.UserType(WEVALFECHAS::kDays, c.days);
        s.UserKey(keys::Enter);
        EXPECT_EQ(s.Text(WEVALFECHAS::kResult), c.result);
    }
    s.UserKey(keys::Escape);
    EXPECT_FALSE(s.Loaded());
}

}  // namespace
}  // namespace kodavi
