/*
 * Table-driven checks of the form_helpers text-to-number parsers, which clamp to a digit count and
 * signal overflow through the host's beep counter. Each case makes its own ScriptedHost, so the
 * beep count starts from zero and the expectation reads it after one call. FindStep, ValPicture
 * and ModeText are tested on their own without a host.
 */
#include "runtime/screens/form_values.h"

#include <gtest/gtest.h>

#include "support/scripted_host.h"

using namespace kodavi;

namespace {

// Parses a decimal literal into Money and dereferences the result; every expected literal here is
// valid, so the optional is always filled.
Money M(const char* text) { return *Money::parse(text); }

// With 4 digits the range is 9999 down to -999, because the sign takes one digit. Text that isn't
// a number, including empty text, gives 0 without a beep. Commas are dropped and spaces trimmed.
// Halves round to even (12.5 gives 12, 13.5 gives 14). With 5 digits the top is 32767, not 99999.
TEST(VnAxfunValShort, ClampsToTheDigitsWithABeep) {
    struct Case { const char* text; int digits; int expected; bool beep; } cases[] = {
        {"12345", 4, 9999, true},  {"-5000", 4, -999, true}, {"9999", 4, 9999, false},
        {"-999", 4, -999, false},  {"10000", 4, 9999, true}, {"-1000", 4, -999, true},
        {"40000", 4, 9999, true},  {"abc", 4, 0, false},     {"", 4, 0, false},
        {"1,234", 4, 1234, false}, {"12.5", 4, 12, false},   {"13.5", 4, 14, false},
        {"99999", 5, 32767, true}, {" 42 ", 2, 42, false},
    };
    for (const auto& c : cases) {
        kodavi::testing::ScriptedHost host;
        EXPECT_EQ(form_helpers::ValShort(c.text, c.digits), c.expected) << c.text;
        EXPECT_EQ(host.beeps > 0, c.beep) << c.text;
    }
    kodavi::testing::ScriptedHost host;
    // The results are capped at the 32-bit maximum 2147483647, not at ten nines, and with 8 digits
    // a negative value bottoms out at -9999999.
    EXPECT_EQ(form_helpers::ValLong("123456789012", 10), 2147483647);
    EXPECT_EQ(form_helpers::ValLong("12345678", 8), 12345678);
    EXPECT_EQ(form_helpers::ValLong("-123456789", 8), -9999999);
}

// Extra decimals are cut off, not rounded: 123.456 gives 123.45. Length 14 with 2 decimals leaves
// 11 integer digits, or 10 when the value is negative. Cutting decimals alone never beeps; only
// integer overflow does.
TEST(VnAxfunValCurrency, CutsAndClamps) {
    struct Case { const char* text; int length, decimals; const char* expected; bool beep; } cases[] = {
        {"12345678901", 10, 0, "9999999999", true},
        {"9999999999", 10, 0, "9999999999", false},
        {"123.456", 14, 2, "123.45", false},
        {"-123.456", 14, 2, "-123.45", false},
        {"1,234.567", 10, 2, "1234.56", false},
        {"100000000000", 14, 2, "99999999999.99", true},
        {"99999999999.999", 14, 2, "99999999999.99", false},
        {"-10000000000", 14, 2, "-9999999999.99", true},
        {"-9999999999.999", 14, 2, "-9999999999.99", false},
        {"1.9999", 6, 3, "1.999", false},
        {"abc", 10, 2, "0", false},
    };
    for (const auto& c : cases) {
        kodavi::testing::ScriptedHost host;
        EXPECT_EQ(form_helpers::ValCurrency(c.text, c.length, c.decimals), M(c.expected)) << c.text;
        EXPECT_EQ(host.beeps > 0, c.beep) << c.text;
    }
    kodavi::testing::ScriptedHost host;
    // One host is shared by all three calls. Only the 22-digit value overflows 18 digits, so the
    // total is one beep.
    EXPECT_EQ(form_helpers::ValDouble("0.29", 10, 2), 0.29);
    EXPECT_EQ(form_helpers::ValDouble("12.3456", 10, 2), 12.34);
    EXPECT_EQ(form_helpers::ValDouble("1000000000000000000000", 18, 0), 999999999999999999.0);
    EXPECT_EQ(host.beeps, 1);
}

// The same digits come back whether the input has the picture's dashes or not, and also when the
// picture has a ';' second section. Empty input gives 0.
TEST(VnAxfunValPicture, DigitsTakenByThePicture) {
    EXPECT_EQ(form_helpers::ValPicture("20-12345678-9", "##-########-0"), 20123456789.0);
    EXPECT_EQ(form_helpers::ValPicture("20123456789", "##-########-0"), 20123456789.0);
    EXPECT_EQ(form_helpers::ValPicture("20-12345678-9", "00-00000000-0;-0-00000000-0"), 20123456789.0);
    EXPECT_EQ(form_helpers::ValPicture("20123456789", "00-00000000-0"), 20123456789.0);
    EXPECT_EQ(form_helpers::ValPicture("1,234.50", "#,##0.00"), 1234.5);
    EXPECT_EQ(form_helpers::ValPicture("", "##-########-0"), 0.0);
}

// Case 25: the first step not below it is 30, and the step before that is 20. When that first step
// is the first element (5 or 10), when no step qualifies (31), or when the list is empty, the
// result is 0.
TEST(VnAxfunFindStep, ElementBeforeTheFirstNotBelow) {
    const double steps[] = {10, 20, 30};
    struct Case { double value, expected; } cases[] = {
        {5, 0}, {10, 0}, {11, 10}, {20, 10}, {25, 20}, {30, 20}, {31, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(form_helpers::FindStep(steps, c.value), c.expected) << c.value;
    EXPECT_EQ(form_helpers::FindStep({}, 5), 0);
}

// With 2 the codes map to Spanish words, and unknown or empty codes give "Visualizar"; with 1 the
// words are English; with 0 the code comes back unchanged.
TEST(VnAxfunModeText, NamesOfModes) {
    EXPECT_EQ(form_helpers::ModeText(2, "INS"), "Inserta");
    EXPECT_EQ(form_helpers::ModeText(2, "UPD"), "Actualiza");
    EXPECT_EQ(form_helpers::ModeText(2, "DLT"), "Elimina");
    EXPECT_EQ(form_helpers::ModeText(2, "DSP"), "Visualizar");
    EXPECT_EQ(form_helpers::ModeText(2, "XYZ"), "Visualizar");
    EXPECT_EQ(form_helpers::ModeText(2, ""), "Visualizar");
    EXPECT_EQ(form_helpers::ModeText(1, "UPD"), "Update");
    EXPECT_EQ(form_helpers::ModeText(0, "DLT"), "DLT");
}

}  // namespace
