// The pocket calculator: its arithmetic and its window.
#include <gtest/gtest.h>

#include <sstream>

#include "runtime/screens/pocket_calculator.h"
#include "runtime/screens/screen_registry.h"
#include "support/scripted_host.h"

namespace kodavi {
namespace {

std::string Keys(const std::string& keys, double start = 0) {
    CalculatorEngine e(start);
    std::istringstream in(keys);
    for (std::string k; in >> k;) e.Press(k);
    return e.Display();
}

TEST(CalculatorEngine, KeySequences) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"1 2 + 3 =", "15"},
        {"2 + 3 * 4 =", "14"},                     // products first
        {"( 2 + 3 ) * 4 =", "20"},
        {"( 2 + 3", "3"},                          // the entry shows
        {"( 2 + 3 )", "5"},                        // a closed group shows its value
        {"2 * ( 3 + ( 4 - 1 ) ) =", "12"},
        {"2 * ( 3 + 4 =", "14"},                   // "=" closes what is open
        {"1 7 % 5 =", "2"},
        {"1 0 / 4 =", "2.5"},
        {"5 + * 2 =", "10"},                       // a second operator replaces the first
        {"1 0 0 BACK BACK 5 =", "15"},
        {"0 0 0 7", "7"},
        {"00 . 5", "0.5"},
        {". 5 . 2", "0.52"},
        {"4 +/- * 2 =", "-8"},
        {"3 + 4 = * 2 =", "14"},                   // a result goes on
        {"3 + 4 = 9", "9"},                        // a digit after a result starts anew
        {"9 + 8 CE 1 =", "10"},
        {"9 + 8 C", "0"},
        {"6 M C M + 1 =", "7"},                    // into the memory, then back
        {"6 M MR 2 M C M", "2"},                   // emptied, then filled again
        {"1 0 0 0 0 0 0 0 0 0 0 0 0 0 * 1 0 =", "1e+14"},
    };
    for (const auto& [keys, shown] : cases) EXPECT_EQ(Keys(keys), shown) << keys;
    EXPECT_EQ(Keys("+ 1 =", 2.5), "3.5");  // the value it opened with takes part
}

TEST(CalculatorEngine, DivisionOrRemainderByZeroGivesZero) {
    for (const char* keys : {"8 / 0 =", "8 % 0 =", "( 8 / 0 )"}) {
        CalculatorEngine e;
        std::istringstream in(keys);
        for (std::string k; in >> k;) e.Press(k);
        EXPECT_TRUE(e.DividedByZero()) << keys;
        EXPECT_EQ(e.Display(), "0") << keys;
        e.Press("1");
        EXPECT_FALSE(e.DividedByZero());
    }
}

TEST(PocketCalculator, SelectHandsTheValueBackOffLeavesIt) {
    testing::ScriptedHost host;
    double value = 4;
    host.OnScreen("Calc", [](Screen& s) {
        EXPECT_EQ(s.Text(PocketCalculator::kDisplay), "4");
        for (const char* b : {"btnMul", "btn2", "btn5", "btnEquals"}) s.UserClick(b);
        EXPECT_EQ(s.Text(PocketCalculator::kDisplay), "100");
        // From the keyboard: "/ 8 ," and Enter, with the shifted "(" refused
        // after a number.
        for (auto [code, shift] : std::vector<std::pair<int, int>>{
                 {111, 0}, {'8', 0}, {'9', keys::ShiftMask}, {188, 0}, {'5', 0}, {keys::Back, 0},
                 {keys::Enter, 0}})
            s.UserKey(code, shift);
        EXPECT_EQ(s.Text(PocketCalculator::kDisplay), "12.5");
        s.UserClick(PocketCalculator::kSelect);
    });
    ScreenInstance<PocketCalculator>().Prompt(value);
    EXPECT_EQ(value, 12.5);

    host.OnScreen("Calc", [](Screen& s) {
        for (const char* b : {"btn7", "btnDiv", "btn0", "btnEquals"}) s.UserClick(b);
        s.UserClick(PocketCalculator::kOff);
    });
    ScreenInstance<PocketCalculator>().Prompt(value);
    EXPECT_EQ(value, 12.5);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Divide by zero");
    EXPECT_EQ(host.messages[0].title, "[Calculator] ERROR");
}

}  // namespace
}  // namespace kodavi
