/*
 * Checks the helpers that turn the parameter file's text fields into numbers, amounts, dates and
 * trimmed strings, each test feeding literal strings and comparing results. One test switches the
 * C numeric locale to a decimal comma and relies on RestoreCLocale to put it back at the end of
 * its scope.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "parameters/param_fields.h"
#include "support/comma_locale.h"

namespace kodavi {
namespace {

using namespace param_fields;

// Per the cases: spaces and tabs are dropped even between digits, a comma or a second point ends
// the number, "D" acts as an exponent like "e", a dangling exponent is ignored, and text without a
// leading number reads as 0.
TEST(ParamFields, LeadingNumberReadsLikeTheFileWritesNumbers) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},         {"abc", 0},       {"12", 12},        {" 1 2 ", 12},   {"\t-3.5\n", -3.5},
        {"1.5.5", 1.5},  {"12,5", 12},     {"150abc", 150},   {"1e3", 1000},   {"2D2", 200},
        {".5", 0.5},     {"-", 0},         {"12e", 12},       {"+7", 7},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value) << '"' << c.text << '"';
}

// The file always writes "." before decimals; a desktop whose numbers use a
// decimal comma (the toolkit takes the desktop's locale at start-up) must not
// change how they read.
TEST(ParamFields, NumbersReadTheSameUnderADecimalCommaLocale) {
    testing::TempDir locales;
    // Skipped when no decimal-comma locale can be set up.
    if (!testing::UseCommaNumericLocale(locales)) GTEST_SKIP() << "no locale with a decimal comma";
    // Declared after the switch, so its destruction at the end of the test brings the C locale
    // back.
    testing::RestoreCLocale restore;
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_DOUBLE_EQ(LeadingNumber("12.5"), 12.5);
    EXPECT_DOUBLE_EQ(LeadingNumber("-0.25e1"), -2.5);
    EXPECT_EQ(WholeNumber("2.5"), 2);
    EXPECT_EQ(AmountX1000("1234.5"), AmountX1000("1234.5000"));
}

// The range is that of a signed 16-bit integer; a value outside it gives 0 rather than being
// clamped.
TEST(ParamFields, WholeNumbersRoundHalfToEvenAndRefuseWhatDoesNotFit) {
    EXPECT_EQ(WholeNumber("2.5"), 2);
    EXPECT_EQ(WholeNumber("3.5"), 4);
    EXPECT_EQ(WholeNumber("-2.5"), -2);
    EXPECT_EQ(WholeNumber("32767"), 32767);
    EXPECT_EQ(WholeNumber("-32768"), -32768);
    EXPECT_EQ(WholeNumber("32768"), 0);
    EXPECT_EQ(WholeNumber("99999999"), 0);
}

// The text is in thousandths and Money's raw value, per the comments here, in ten-thousandths:
// "12500" is 12.5, raw 125000; "0.25" is 0.00025, which rounds half to even to raw 2.
TEST(ParamFields, AmountsCarryThousandthsAndKeepFourDecimals) {
    EXPECT_EQ(AmountX1000("12500"), Money::fromRaw(125000));  // 12.5
    EXPECT_EQ(AmountX1000("250"), Money::fromRaw(2500));      // 0.25
    EXPECT_EQ(AmountX1000("0.25"), Money::fromRaw(2));        // 0.00025 -> 0.0002 (half to even)
    EXPECT_EQ(AmountX1000(""), Money());
    EXPECT_EQ(AmountX1000("1e30"), Money());  // beyond the currency range: empty
}

// Day first with "/", "-" or "." as separator; a two-digit year of 39 reads as 2039 and 40 as
// 1940; a trailing time is ignored; an impossible date or another order reads as empty.
TEST(ParamFields, DatesReadDayMonthYear) {
    auto ymd = [](int y, int m, int d) { return *Date::fromYMD(y, m, d); };
    struct Case {
        const char* text;
        Date date;
    } cases[] = {
        {"05/01/2026", ymd(2026, 1, 5)}, {"5/1/2026", ymd(2026, 1, 5)},  {"05-01-26", ymd(2026, 1, 5)},
        {"05.01.39", ymd(2039, 1, 5)},   {"05/01/40", ymd(1940, 1, 5)},  {"31/12/1999", ymd(1999, 12, 31)},
        {"05/01/2026 00:00:00", ymd(2026, 1, 5)},
        {"", Date::empty()},             {"31/02/2026", Date::empty()},  {"05/13/2026", Date::empty()},
        {"2026-01-05", Date::empty()},   {"050126", Date::empty()},      {"aa/bb/cccc", Date::empty()},
        {"05/01/", Date::empty()},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseDate(c.text), c.date) << '"' << c.text << '"';
    EXPECT_EQ(FormatDateShort(ymd(2020, 3, 10)), "10/03/20");
    EXPECT_EQ(FormatDateShort(Date::empty()), "");
}

// Lengths count UTF-8 characters, so "Ñandú" takes five; a length of 0 leaves the text whole.
TEST(ParamFields, CutCountsCharactersNotBytes) {
    EXPECT_EQ(CutToChars("Ñandú Ñandú", 5), "Ñandú");
    EXPECT_EQ(CutToChars("abc", 5), "abc");
    EXPECT_EQ(CutToChars("abc", 0), "abc");
}

}  // namespace
}  // namespace kodavi
