// The deed status list: filters, the pair of state boxes, and the view of a
// declaration in the deed panel.
#include <gtest/gtest.h>

#include "export/deed_status_list.h"
#include "export_fixture.h"
#include "runtime/values/clock.h"
#include "runtime/screens/screen_registry.h"

namespace kodavi {
namespace {

using testing::ExportTest;
using W = DeedStatusList;

class StatusListTest : public ExportTest {
protected:
    void SetUp() override {
        ExportTest::SetUp();
        // Stand-in for the deed panel: records what it was opened with.
        RegisterScreen("WESCRITURAS", [this](std::vector<Value>& args) { panelCalls.push_back(args); });
    }
    // The keys of the declarations listed, in the order shown.
    std::vector<int64_t> Listed(DeedStatusList& w) {
        std::vector<int64_t> keys;
        // Column 0 of each grid row holds the declaration's key.
        for (const auto& row : w.Grid().ReadRows(0, w.Grid().RowCount())) keys.push_back(row[0].toInt());
        return keys;
    }
    std::vector<std::vector<Value>> panelCalls;
};

TEST_F(StatusListTest, FiltersByLoadDateStateAndAgent) {
    // The clock sets today as 30/06/2024, which becomes the default to-date. The from-date
    // defaults to 01/01/2000.
    FixedClock clock(Date::serialOf(2024, 6, 30));
    const int64_t a = AddDeclaration(1, Date::serialOf(2024, 1, 10));
    const int64_t b = AddDeclaration(1, Date::serialOf(2024, 3, 1), 1);  // sent
    const int64_t c = AddDeclaration(1, Date::serialOf(2024, 3, 31));
    AddDeclaration(2, Date::serialOf(2024, 3, 15));                      // another agent
    AddDeclaration(3, Date::serialOf(2024, 3, 15), 0, 1);                // agent 1 only foreign
    AddDeclaration(1, Date::serialOf(2024, 7, 1));                       // after today
    AddDeclaration(1, Date::serialOf(1999, 12, 31));                     // before 2000
    host.OnScreen("WESTADOS", [&](Screen& s) {
        auto& w = static_cast<DeedStatusList&>(s);
        EXPECT_EQ(w.Text(W::kFrom), "01/01/2000");
        EXPECT_EQ(w.Text(W::kTo), "30/06/2024");
        EXPECT_TRUE(w.Checked(W::kPending));
        EXPECT_FALSE(w.Checked(W::kPresented));
        // By default the list shows pending declarations of agent 1 loaded between 2000 and today.
        // b is sent, and the rest belong to another agent or fall outside the dates, which leaves
        // a and c in load order.
        EXPECT_EQ(Listed(w), (std::vector<int64_t>{a, c}));
        // Column 8 shows the total of 1000 with a thousands separator and two decimals.
        EXPECT_EQ(w.Grid().CellText(8, w.Grid().RowValues(0)[8]), "1,000.00");

        // Both bounds count; the list reloads on the filter button.
        s.UserFocus(W::kFrom);
        s.UserType(W::kFrom, "1/3/24");
        s.UserFocus(W::kTo);
        // Leaving the field rewrites "1/3/24" as a full date.
        EXPECT_EQ(w.Text(W::kFrom), "01/03/2024");
        s.UserType(W::kTo, "31/03/2024");
        EXPECT_EQ(Listed(w), (std::vector<int64_t>{a, c}));  // not yet reloaded
        s.UserClick("Btn_fechas");
        // Both bounds are inclusive: c, loaded on 31 March, stays, and a, loaded in January, goes.
        EXPECT_EQ(Listed(w), (std::vector<int64_t>{c}));

        // The boxes act as a pair; clicking the ticked one keeps it ticked.
        s.UserClick(W::kPresented);
        EXPECT_TRUE(w.Checked(W::kPresented));
        EXPECT_FALSE(w.Checked(W::kPending));
        // Ticking the presented box unticks pending and lists only b, the one sent declaration,
        // loaded on 1 March.
        EXPECT_EQ(Listed(w), (std::vector<int64_t>{b}));
        s.UserClick(W::kPresented);
        EXPECT_TRUE(w.Checked(W::kPresented));
        EXPECT_EQ(Listed(w), (std::vector<int64_t>{b}));
        s.UserClick(W::kPending);
        EXPECT_EQ(Listed(w), (std::vector<int64_t>{c}));

        // A blank from-date has no lower bound; Enter reloads a changed filter.
        s.UserFocus(W::kFrom);
        s.UserType(W::kFrom, "");
        s.UserKey(keys::Enter);
        // With no lower bound, the pending declarations up to 31 March are a, c and the one from
        // 1999, which makes three.
        EXPECT_EQ(Listed(w).size(), 3u);
    });
    Money agent = Money::fromInt(1);
    // VNObjDsp opens the list for agent 1. The agent argument is expected back unchanged.
    ScreenInstance<DeedStatusList>().VNObjDsp(agent);
    EXPECT_EQ(agent, Money::fromInt(1));
}

TEST_F(StatusListTest, AnInvalidDateIsRefusedAndBlanked) {
    AddDeclaration(1, Date::serialOf(2024, 1, 10));
    host.OnScreen("WESTADOS", [&](Screen& s) {
        s.UserFocus(W::kTo);
        s.UserType(W::kTo, "31/02/2024");
        // Moving the focus away validates 31/02/2024. The bad date is refused with one message,
        // blanked, left with the focus, and ToDate becomes an empty Date.
        s.UserFocus(W::kFrom);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, "Fecha inválida");
        EXPECT_EQ(host.messages[0].title, "Estados");
        EXPECT_EQ(s.Text(W::kTo), "");
        EXPECT_EQ(s.FocusedControl(), W::kTo);
        EXPECT_EQ(static_cast<DeedStatusList&>(s).ToDate(), Date());
    });
    Money agent = Money::fromInt(1);
    ScreenInstance<DeedStatusList>().VNObjDsp(agent);
}

TEST_F(StatusListTest, TodayComesFromTheClockPast2039) {
    FixedClock clock(Date::serialOf(2041, 5, 2));
    const int64_t late = AddDeclaration(1, Date::serialOf(2041, 5, 1));
    host.OnScreen("WESTADOS", [&](Screen& s) {
        auto& w = static_cast<DeedStatusList&>(s);
        // The to-date and the listing both use the clock's 2041 date, so a declaration loaded the
        // day before is listed.
        EXPECT_EQ(w.Text(W::kTo), "02/05/2041");
        EXPECT_EQ(Listed(w), (std::vector<int64_t>{late}));
    });
    Money agent = Money::fromInt(1);
    ScreenInstance<DeedStatusList>().VNObjDsp(agent);
}

TEST_F(StatusListTest, AClickOnTheNumberViewsTheDeclarationAndKeepsTheRow) {
    FixedClock clock(Date::serialOf(2024, 6, 30));
    std::vector<int64_t> keys;
    for (int d = 1; d <= 4; ++d) keys.push_back(AddDeclaration(1, Date::serialOf(2024, 2, d)));
    host.OnScreen("WESTADOS", [&](Screen& s) {
        auto& w = static_cast<DeedStatusList&>(s);
        w.UserGridClick(W::kGrid, 2, 1);  // another column opens nothing
        EXPECT_TRUE(panelCalls.empty());
        // Only the number column opens the deed panel. Row 2 is the third declaration, so keys[2]
        // is expected.
        w.UserGridClick(W::kGrid, 2, W::kNumberColumn);
        ASSERT_EQ(panelCalls.size(), 1u);
        EXPECT_EQ(panelCalls[0][0].toMoney(), Money::fromInt(keys[2]));
        // The panel is opened with the declaration's key and the mode "V".
        EXPECT_EQ(panelCalls[0][1].toText(), "V");
        // After the panel returns, the list is reloaded and the current row stays on 2.
        EXPECT_EQ(w.Grid().CurrentRow(), 2);  // reloaded, on the same row
        // The VerRegistro menu command opens the same row's declaration again.
        w.UserMenu("VerRegistro");
        ASSERT_EQ(panelCalls.size(), 2u);
        EXPECT_EQ(panelCalls[1][0].toMoney(), Money::fromInt(keys[2]));
    });
    Money agent = Money::fromInt(1);
    ScreenInstance<DeedStatusList>().VNObjDsp(agent);
}

TEST_F(StatusListTest, AgentZeroListsNothingOfTheAgents) {
    AddDeclaration(1, Date::serialOf(2024, 1, 10));
    host.OnScreen("WESTADOS", [&](Screen& s) {
        EXPECT_EQ(static_cast<DeedStatusList&>(s).Grid().RowCount(), 0);
        static_cast<DeedStatusList&>(s).UserGridClick(W::kGrid, 0, W::kNumberColumn);
        EXPECT_TRUE(panelCalls.empty());
    });
    // A default Money is agent zero: no rows are listed, and a click on row 0 opens nothing.
    Money agent;
    ScreenInstance<DeedStatusList>().VNObjDsp(agent);
}

}  // namespace
}  // namespace kodavi
