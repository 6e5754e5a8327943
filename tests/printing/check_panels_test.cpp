/*
 * Tests two check panels opened by name: the interest calculator and the working-day counter. The
 * fixture creates a program database in a temporary folder, loads the interest table and the
 * calendar, and registers the printing screens. A fixed clock sets today to 14/06/2024. The tests
 * type into fields, move focus and press buttons or keys, then compare field texts, grid rows,
 * messages and whether the panel is still loaded.
 */
#include <gtest/gtest.h>

#include "liquidation/late_interest.h"
#include "printing/printing_screens.h"
#include "printing/interest_calculator_panel.h"
#include "printing/working_days_check_panel.h"
#include "runtime/values/clock.h"
#include "runtime/database/program_state.h"
#include "runtime/screens/screen_registry.h"
#include "runtime/values/field_text.h"
#include "support/calc_fixtures.h"
#include "support/program_database.h"
#include "support/scripted_host.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

using testing::Amount;
using testing::Ymd;

class CheckPanels : public ::testing::Test {
protected:
    void SetUp() override {
        // The program database lives in dir and is reset in TearDown. program_ is declared after
        // dir, so it is also destroyed first.
        program_.emplace(dir);
        testing::LoadInterestTable(db());
        testing::LoadCalendar(db());
        RegisterPrintingScreens();
    }
    void TearDown() override { program_.reset(); }
    Database& db() { return ProgramDatabase(); }

    testing::TempDir dir;
    std::optional<kodavi::testing::ScopedProgramDatabase> program_;
    // The calculator's default end date, 14/06/24, is this date.
    FixedClock clock{Ymd(2024, 6, 14)};
    testing::ScriptedHost host;
};

TEST_F(CheckPanels, InterestCalculatorShowsItselfAndComputesOnConfirm) {
    // Opened by name, it returns at once with the panel still open.
    OpenScreen("WCALCINT");
    InterestCalculatorPanel& s = ScreenInstance<InterestCalculatorPanel>();
    ASSERT_TRUE(s.Loaded());
    EXPECT_EQ(s.Caption(), "Impresión de la Declaración Jurada");
    // The defaults before any input: start 01/01/06, amount 100.00, interest 0.00 and an empty
    // grid.
    EXPECT_EQ(s.Text(InterestCalculatorPanel::kStart), "01/01/06");
    EXPECT_EQ(s.Text(InterestCalculatorPanel::kEnd), "14/06/24");
    EXPECT_EQ(s.Text(InterestCalculatorPanel::kAmount), "100.00");
    EXPECT_EQ(s.Text(InterestCalculatorPanel::kInterest), "0.00");
    EXPECT_EQ(s.Grid().RowCount(), 0);

    s.UserFocus(InterestCalculatorPanel::kStart);
    s.UserType(InterestCalculatorPanel::kStart, "10/03/24");
    s.UserFocus(InterestCalculatorPanel::kAmount);
    s.UserType(InterestCalculatorPanel::kAmount, "1000");
    s.UserClick("Btn_enter");
    Money expected;
    // The expected value comes from late_interest over 10/03/24 to 14/06/24 on 1000. The field
    // shows it in the format passed here.
    late_interest::Execute(db(), Ymd(2024, 3, 10), Ymd(2024, 6, 14), Amount("1000"), expected);
    EXPECT_GT(expected, Money());
    EXPECT_EQ(s.Text(InterestCalculatorPanel::kInterest), field_text::FormatNumber(expected, "######0.00;-#####0.00"));
    EXPECT_EQ(s.Grid().RowCount(), 0);  // Confirmar does not filter

    s.UserClick("Btn_filtrar");
    // Filtrar lists the months from start to end. Column 3 of the rows runs from 3 to 6.
    ASSERT_EQ(s.Grid().RowCount(), 4);  // March to June 2024
    EXPECT_EQ(s.Grid().RowValues(0)[3].toInt(), 3);
    EXPECT_EQ(s.Grid().RowValues(3)[3].toInt(), 6);

    // No start is no due date: nothing is charged, not every month since
    // the empty date.
    s.UserFocus(InterestCalculatorPanel::kStart);
    s.UserType(InterestCalculatorPanel::kStart, "");
    s.UserClick("Btn_enter");
    EXPECT_EQ(s.Text(InterestCalculatorPanel::kInterest), "0.00");

    // A start after the end filters nothing in.
    s.UserFocus(InterestCalculatorPanel::kStart);
    s.UserType(InterestCalculatorPanel::kStart, "01/08/24");
    s.UserClick("Btn_filtrar");
    EXPECT_EQ(s.Grid().RowCount(), 0);

    s.UserFocus(InterestCalculatorPanel::kEnd);
    // 31/02/24 is refused when focus leaves: a "Fecha inválida" message titled CalcInt, with focus
    // kept on the end field. 29/02/24 is then accepted, and Cancel closes the panel.
    s.UserType(InterestCalculatorPanel::kEnd, "31/02/24");
    s.UserFocus(InterestCalculatorPanel::kAmount);
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.back().text, "Fecha inválida");
    EXPECT_EQ(host.messages.back().title, "CalcInt");
    EXPECT_EQ(s.FocusedControl(), InterestCalculatorPanel::kEnd);

    s.UserType(InterestCalculatorPanel::kEnd, "29/02/24");
    s.UserClick("Btn_cancel");
    EXPECT_FALSE(s.Loaded());
}

TEST_F(CheckPanels, WorkingDaysPanelCountsOverTheCalendar) {
    OpenScreen("WEVALFECHAS");
    WorkingDaysCheckPanel& s = ScreenInstance<WorkingDaysCheckPanel>();
    ASSERT_TRUE(s.Loaded());
    // The defaults: start 01/01/08, 0.00 days, and a result equal to the start.
    EXPECT_EQ(s.Text(WorkingDaysCheckPanel::kStart), "01/01/08");
    EXPECT_EQ(s.Text(WorkingDaysCheckPanel::kDays), "0.00");
    EXPECT_EQ(s.Text(WorkingDaysCheckPanel::kResult), "01/01/08");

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
    // The cases run in order on one panel. When a case has no result, the field keeps the previous
    // case's 07/06/24, so reordering the cases changes what they check.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " + " + c.days);
        s.UserFocus(WorkingDaysCheckPanel::kStart);
        s.UserType(WorkingDaysCheckPanel::kStart, c.start);
        s.UserFocus(WorkingDaysCheckPanel::kDays);
        s.UserType(WorkingDaysCheckPanel::kDays, c.days);
        s.UserKey(keys::Enter);
        EXPECT_EQ(s.Text(WorkingDaysCheckPanel::kResult), c.result);
    }
    // Escape closes the panel.
    s.UserKey(keys::Escape);
    EXPECT_FALSE(s.Loaded());
}

}  // namespace
}  // namespace kodavi
