/*
 * Checks the date rules and the text helpers against fixed cases. Dates are serial numbers counted
 * from 30/12/1899. Before that origin the time of day moves the serial further from zero, so
 * comparisons and time extraction have to allow for it. The empty Date, which falls on 1 January
 * of year 100, formats and converts to empty results. Two-digit years are read in a window: 00–39
 * go to the 2000s and 40–99 to the 1900s.
 */
#include "runtime/values/date_rules.h"

#include <gtest/gtest.h>

#include "runtime/values/text_functions.h"

using namespace kodavi;

namespace {

// Each date passed must exist, since the result of fromYMD is dereferenced directly.
Date D(int y, int m, int d) { return *Date::fromYMD(y, m, d); }

// In "hh:mm:ss", "mm" after "hh" reads as minutes. "nn" is also minutes, "MM" is the month, and
// backslash-escaped colons are written literally.
TEST(VndtfunFormatDate, PicturesInUse) {
    const Date dt = Date::fromYMDHMS(2020, 2, 9, 13, 5, 7);
    struct Case { const char* picture; const char* expected; } cases[] = {
        {"dd/mm/yyyy", "09/02/2020"},   {"dd/mm/yy", "09/02/20"},
        {"dd/mm/yy hh:nn", "09/02/20 13:05"}, {"hh:mm:ss", "13:05:07"},
        {"yyyymmdd", "20200209"},       {"yyyymmddhhnnss", "20200209130507"},
        {"yyyy-MM-dd hh\\:nn\\:ss", "2020-02-09 13:05:07"}, {"d/m/yyyy", "9/2/2020"},
    };
    for (const auto& c : cases) EXPECT_EQ(date_rules::FormatDate(dt, c.picture), c.expected) << c.picture;

    // The empty Date prints "" for date pictures, but a time-only picture still gives "00:00:00".
    EXPECT_EQ(date_rules::FormatDate(Date(), "dd/mm/yyyy"), "");
    EXPECT_EQ(date_rules::FormatDate(Date(), "hh:mm:ss"), "00:00:00");
    EXPECT_EQ(date_rules::FormatDate(Value(), "dd/mm/yy"), "");
    EXPECT_EQ(date_rules::FormatDate(Value(D(1935, 3, 15)), "dd/mm/yy"), "15/03/35");
}

TEST(VndtfunYmdToDate, WindowAndImpossibleDays) {
    // 29 February of a non-leap year rolls over to 1 March. Any other day past the month's end,
    // month 0 or 13, day 0 or 32, year −1 or year 10000 gives the empty Date.
    struct Case { int y, m, d; int ey, em, ed; } cases[] = {
        {19, 5, 8, 2019, 5, 8},     {40, 1, 1, 1940, 1, 1},    {0, 1, 1, 2000, 1, 1},
        {39, 12, 31, 2039, 12, 31}, {99, 6, 1, 1999, 6, 1},    {2019, 2, 29, 2019, 3, 1},
        {2020, 2, 29, 2020, 2, 29}, {1899, 12, 30, 1899, 12, 30},
        {2019, 4, 31, 0, 0, 0},     {2019, 13, 1, 0, 0, 0},    {2019, 2, 30, 0, 0, 0},
        {2019, 0, 1, 0, 0, 0},      {2019, 1, 0, 0, 0, 0},     {2019, 1, 32, 0, 0, 0},
        {-1, 1, 1, 0, 0, 0},        {10000, 1, 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        Date r = date_rules::YmdToDate(c.y, c.m, c.d);
        if (c.ey == 0) {
            EXPECT_TRUE(r.isEmpty()) << c.y << "-" << c.m << "-" << c.d;
        } else {
            EXPECT_EQ(r, D(c.ey, c.em, c.ed)) << c.y << "-" << c.m << "-" << c.d;
        }
    }
    EXPECT_TRUE(date_rules::YmdToDate(100, 1, 1).isEmpty());  // the empty date itself
}

TEST(VndtfunDates, MonthDateOnlyEndOfMonth) {
    // The month of the empty Date is 0. EndOfMonth moves to the last day at 23:59:59, so in 2020
    // it gives 29 February, and the empty Date stays empty.
    EXPECT_EQ(date_rules::Month(Date()), 0);
    EXPECT_EQ(date_rules::Month(D(2020, 11, 3)), 11);
    EXPECT_EQ(date_rules::DateOnly(Date::fromYMDHMS(2020, 2, 9, 13, 5, 7)), D(2020, 2, 9));
    EXPECT_TRUE(date_rules::DateOnly(Date()).isEmpty());
    EXPECT_EQ(date_rules::EndOfMonth(D(2020, 2, 15)), Date::fromYMDHMS(2020, 2, 29, 23, 59, 59));
    EXPECT_EQ(date_rules::EndOfMonth(D(2021, 12, 31)), Date::fromYMDHMS(2021, 12, 31, 23, 59, 59));
    EXPECT_TRUE(date_rules::EndOfMonth(Date()).isEmpty());
    // Time is added, or taken away before the serial origin.
    EXPECT_DOUBLE_EQ(date_rules::YmdhmsToDateTime(1899, 12, 29, 6, 0, 0).serial(), -1.25);
    // The 90 minutes carry into the hour, giving 01:30.
    EXPECT_EQ(date_rules::YmdhmsToDateTime(2020, 1, 1, 0, 90, 0), Date::fromYMDHMS(2020, 1, 1, 1, 30, 0));
}

TEST(VndtfunDateAdd, MonthsClampToTheMonthEnd) {
    // Going from 31 January 2020 to February clamps to 29 February, since 2020 is a leap year.
    // Adding 13 months to December 2020 lands in January 2022. The time of day is kept.
    EXPECT_EQ(date_rules::DateAdd("m", 1, D(2020, 1, 31)), D(2020, 2, 29));
    EXPECT_EQ(date_rules::DateAdd("m", -1, D(2021, 3, 31)), D(2021, 2, 28));
    EXPECT_EQ(date_rules::DateAdd("m", 13, D(2020, 12, 15)), D(2022, 1, 15));
    EXPECT_EQ(date_rules::DateAdd("yyyy", 1, D(2020, 2, 29)), D(2021, 2, 28));
    EXPECT_EQ(date_rules::DateAdd("d", -1, D(2020, 3, 1)), D(2020, 2, 29));
    EXPECT_EQ(date_rules::DateAdd("m", 1, Date::fromYMDHMS(2020, 1, 31, 10, 0, 0)),
              Date::fromYMDHMS(2020, 2, 29, 10, 0, 0));
    EXPECT_TRUE(date_rules::DateAdd("m", 1, Date()).isEmpty());
}

TEST(VndtfunCompareDates, OperatorsAndTimeOrder) {
    const Date a = D(2020, 1, 1), b = D(2020, 1, 2);
    // Spaces around the operator are allowed. "=<" and an empty operator are not recognised, so
    // they give false.
    EXPECT_TRUE(date_rules::CompareDates(a, " < ", b));
    EXPECT_FALSE(date_rules::CompareDates(a, ">", b));
    EXPECT_TRUE(date_rules::CompareDates(a, "<=", a));
    EXPECT_TRUE(date_rules::CompareDates(a, ">=", a));
    EXPECT_TRUE(date_rules::CompareDates(a, "=", a));
    EXPECT_TRUE(date_rules::CompareDates(a, "<>", b));
    EXPECT_FALSE(date_rules::CompareDates(a, "=<", b));
    EXPECT_FALSE(date_rules::CompareDates(a, "", b));
    // 06:00 and 12:00 of 29/12/1899 (-1.25 and -1.5): earlier time, larger serial.
    const Date six = Date::fromSerial(-1.25), noon = Date::fromSerial(-1.5);
    EXPECT_TRUE(date_rules::CompareDates(six, "<", noon));
    EXPECT_TRUE(date_rules::CompareDates(noon, ">", six));
    // Serial −2 is midnight of 28/12/1899, a day earlier than −1.25.
    EXPECT_TRUE(date_rules::CompareDates(Date::fromSerial(-2), "<", six));
}

TEST(VndtfunTimePart, StoringAndReadingBack) {
    // TimeToDateTime(TimePart(x)) gives x back for the empty date with any
    // time and every date from 31/12/1899 on.
    const Date values[] = {
        Date(),
        Date::fromSerial(Date::kEmptySerial - 0.5),
        Date::fromSerial(Date::kEmptySerial - 0.75),
        D(1899, 12, 31),
        Date::fromYMDHMS(2020, 2, 9, 13, 5, 7),
    };
    for (const Date& x : values) {
        EXPECT_EQ(date_rules::TimeToDateTime(date_rules::TimePart(x)), x) << x.serial();
    }
    EXPECT_EQ(date_rules::TimePart(Date()).serial(), 0);
    // The time part is always positive: 06:00 of −1.25 gives 0.25. A zero time turns back into the
    // empty Date, and 0.5 becomes noon on the empty Date's year 100.
    EXPECT_EQ(date_rules::TimePart(Date::fromSerial(-1.25)).serial(), 0.25);
    EXPECT_TRUE(date_rules::TimeToDateTime(Date::fromSerial(0)).isEmpty());
    const Date noon = date_rules::TimeToDateTime(Date::fromSerial(0.5));
    EXPECT_EQ(noon.year(), 100);
    EXPECT_EQ(noon.hour(), 12);
}

TEST(VnStrf, PaddingSearchAndReplace) {
    // PadL keeps the rightmost characters when it cuts and PadR keeps the leftmost. Only the first
    // character of the pad is used, and an empty pad means spaces.
    EXPECT_EQ(text_functions::PadL("12345", 3, "0"), "345");
    EXPECT_EQ(text_functions::PadL("7", 3, "0"), "007");
    EXPECT_EQ(text_functions::PadL("7", 3), "  7");
    EXPECT_EQ(text_functions::PadR("ab", 4, ""), "ab  ");
    EXPECT_EQ(text_functions::PadR("abcdef", 3), "abc");
    EXPECT_EQ(text_functions::PadR("ab", 4, "xy"), "abxx");
    // Widths count characters, not bytes.
    EXPECT_EQ(text_functions::PadR("ñandú", 3), "ñan");
    EXPECT_EQ(text_functions::PadR("Peña", 6), "Peña  ");
    EXPECT_EQ(text_functions::PadL("Peña", 3), "eña");

    EXPECT_EQ(text_functions::StrReplace("a-b-c", "-", "--"), "a--b--c");
    // Replacement scans left to right without overlap, so "aaa" gives "ba". It is case-sensitive,
    // and an empty search text leaves the input unchanged.
    EXPECT_EQ(text_functions::StrReplace("aaa", "aa", "b"), "ba");
    EXPECT_EQ(text_functions::StrReplace("Abc", "a", "x"), "Abc");
    EXPECT_EQ(text_functions::StrReplace("abc", "", "x"), "abc");

    // Positions are 1-based, with 0 meaning not found. InStrRev only counts a match that ends by
    // the start position: with 5, the "bc" at 5–6 does not fit, so it finds 2.
    EXPECT_EQ(text_functions::InStr("abcabc", "bc"), 2);
    EXPECT_EQ(text_functions::InStr("abcabc", "bc", 3), 5);
    EXPECT_EQ(text_functions::InStr("abcabc", "x"), 0);
    EXPECT_EQ(text_functions::InStr("abc", "B"), 0);
    EXPECT_EQ(text_functions::InStrRev("abcabc", "bc"), 5);
    EXPECT_EQ(text_functions::InStrRev("abcabc", "bc", 5), 2);
    EXPECT_EQ(text_functions::InStrRev("abcabc", "bc", 6), 5);
    EXPECT_EQ(text_functions::InStrRev("abc", "x"), 0);
    EXPECT_EQ(text_functions::NewLine(), "\r\n");
}

}  // namespace
