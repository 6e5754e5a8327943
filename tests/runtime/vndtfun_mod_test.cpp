/*
 * Tests the date helpers of vndtfun_mod and the text helpers of vn_strf_mod against tables of
 * inputs and expected results. Dates are built with the local D helper or the Date factories,
 * passed to one helper each, and compared with a Date or string. The checks cover empty dates,
 * two-digit years, impossible days, month ends and times before the serial origin.
 */
#include "runtime/values/vndtfun_mod.h"

#include <gtest/gtest.h>

#include "runtime/values/vn_strf_mod.h"

using namespace kodavi;

namespace {

// Dereferences fromYMD's result without a check, so it may only be given real calendar dates.
Date D(int y, int m, int d) { return *Date::fromYMD(y, m, d); }

TEST(VndtfunFormatDate, PicturesInUse) {
    const Date dt = Date::fromYMDHMS(2020, 2, 9, 13, 5, 7);
    // Per these expectations, "mm" after "hh" reads as minutes, backslash-escaped colons come out
    // literally, and a single d or m drops the leading zero ("d/m/yyyy" gives 9/2/2020).
    struct Case { const char* picture; const char* expected; } cases[] = {
        {"dd/mm/yyyy", "09/02/2020"},   {"dd/mm/yy", "09/02/20"},
        {"dd/mm/yy hh:nn", "09/02/20 13:05"}, {"hh:mm:ss", "13:05:07"},
        {"yyyymmdd", "20200209"},       {"yyyymmddhhnnss", "20200209130507"},
        {"yyyy-MM-dd hh\\:nn\\:ss", "2020-02-09 13:05:07"}, {"d/m/yyyy", "9/2/2020"},
    };
    for (const auto& c : cases) EXPECT_EQ(vndtfun_mod::FormatDate(dt, c.picture), c.expected) << c.picture;

    // An empty Date prints as nothing under a date picture but as 00:00:00 under a time-only one.
    // An empty Value prints as nothing, like an empty Date.
    EXPECT_EQ(vndtfun_mod::FormatDate(Date(), "dd/mm/yyyy"), "");
    EXPECT_EQ(vndtfun_mod::FormatDate(Date(), "hh:mm:ss"), "00:00:00");
    EXPECT_EQ(vndtfun_mod::FormatDate(Value(), "dd/mm/yy"), "");
    EXPECT_EQ(vndtfun_mod::FormatDate(Value(D(1935, 3, 15)), "dd/mm/yy"), "15/03/35");
}

TEST(VndtfunYmdToDate, WindowAndImpossibleDays) {
    // Two-digit years 0 to 39 become 20xx and 40 to 99 become 19xx (19 gives 2019, 40 gives 1940).
    // 29/02/2019 rolls to 01/03, while 31/04 and 30/02 give the empty date. An expected year of 0
    // marks an expected empty result.
    struct Case { int y, m, d; int ey, em, ed; } cases[] = {
        {19, 5, 8, 2019, 5, 8},     {40, 1, 1, 1940, 1, 1},    {0, 1, 1, 2000, 1, 1},
        {39, 12, 31, 2039, 12, 31}, {99, 6, 1, 1999, 6, 1},    {2019, 2, 29, 2019, 3, 1},
        {2020, 2, 29, 2020, 2, 29}, {1899, 12, 30, 1899, 12, 30},
        {2019, 4, 31, 0, 0, 0},     {2019, 13, 1, 0, 0, 0},    {2019, 2, 30, 0, 0, 0},
        {2019, 0, 1, 0, 0, 0},      {2019, 1, 0, 0, 0, 0},     {2019, 1, 32, 0, 0, 0},
        {-1, 1, 1, 0, 0, 0},        {10000, 1, 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        Date r = vndtfun_mod::YmdToDate(c.y, c.m, c.d);
        if (c.ey == 0) {
            EXPECT_TRUE(r.isEmpty()) << c.y << "-" << c.m << "-" << c.d;
        } else {
            EXPECT_EQ(r, D(c.ey, c.em, c.ed)) << c.y << "-" << c.m << "-" << c.d;
        }
    }
    // 01/01/0100 is the day the empty date falls on, as the noon check at the end of TimePart's
    // test also shows, so it comes back empty.
    EXPECT_TRUE(vndtfun_mod::YmdToDate(100, 1, 1).isEmpty());  // the empty date itself
}

TEST(VndtfunDates, MonthDateOnlyEndOfMonth) {
    EXPECT_EQ(vndtfun_mod::Month(Date()), 0);
    EXPECT_EQ(vndtfun_mod::Month(D(2020, 11, 3)), 11);
    EXPECT_EQ(vndtfun_mod::DateOnly(Date::fromYMDHMS(2020, 2, 9, 13, 5, 7)), D(2020, 2, 9));
    EXPECT_TRUE(vndtfun_mod::DateOnly(Date()).isEmpty());
    // The month end carries 23:59:59. February 2020 ends on the 29th because it is a leap year.
    EXPECT_EQ(vndtfun_mod::EndOfMonth(D(2020, 2, 15)), Date::fromYMDHMS(2020, 2, 29, 23, 59, 59));
    EXPECT_EQ(vndtfun_mod::EndOfMonth(D(2021, 12, 31)), Date::fromYMDHMS(2021, 12, 31, 23, 59, 59));
    EXPECT_TRUE(vndtfun_mod::EndOfMonth(Date()).isEmpty());
    // Time is added, or taken away before the serial origin.
    EXPECT_DOUBLE_EQ(vndtfun_mod::YmdhmsToDateTime(1899, 12, 29, 6, 0, 0).serial(), -1.25);
    // Overflowing fields carry over: 90 minutes become 01:30.
    EXPECT_EQ(vndtfun_mod::YmdhmsToDateTime(2020, 1, 1, 0, 90, 0), Date::fromYMDHMS(2020, 1, 1, 1, 30, 0));
}

TEST(VndtfunDateAdd, MonthsClampToTheMonthEnd) {
    // Adding months keeps the day unless the target month is shorter: 31/01/2020 plus one month
    // clamps to 29/02. Thirteen months from 15/12/2020 land on 15/01/2022.
    EXPECT_EQ(vndtfun_mod::DateAdd("m", 1, D(2020, 1, 31)), D(2020, 2, 29));
    EXPECT_EQ(vndtfun_mod::DateAdd("m", -1, D(2021, 3, 31)), D(2021, 2, 28));
    EXPECT_EQ(vndtfun_mod::DateAdd("m", 13, D(2020, 12, 15)), D(2022, 1, 15));
    // Adding a year to 29/02/2020 clamps to 28/02/2021.
    EXPECT_EQ(vndtfun_mod::DateAdd("yyyy", 1, D(2020, 2, 29)), D(2021, 2, 28));
    EXPECT_EQ(vndtfun_mod::DateAdd("d", -1, D(2020, 3, 1)), D(2020, 2, 29));
    // The time of day survives the month step.
    EXPECT_EQ(vndtfun_mod::DateAdd("m", 1, Date::fromYMDHMS(2020, 1, 31, 10, 0, 0)),
              Date::fromYMDHMS(2020, 2, 29, 10, 0, 0));
    EXPECT_TRUE(vndtfun_mod::DateAdd("m", 1, Date()).isEmpty());
}

TEST(VndtfunCompareDates, OperatorsAndTimeOrder) {
    const Date a = D(2020, 1, 1), b = D(2020, 1, 2);
    // Blanks around the operator are ignored. The unknown spellings "=<" and "" below give false.
    EXPECT_TRUE(vndtfun_mod::CompareDates(a, " < ", b));
    EXPECT_FALSE(vndtfun_mod::CompareDates(a, ">", b));
    EXPECT_TRUE(vndtfun_mod::CompareDates(a, "<=", a));
    EXPECT_TRUE(vndtfun_mod::CompareDates(a, ">=", a));
    EXPECT_TRUE(vndtfun_mod::CompareDates(a, "=", a));
    EXPECT_TRUE(vndtfun_mod::CompareDates(a, "<>", b));
    EXPECT_FALSE(vndtfun_mod::CompareDates(a, "=<", b));
    EXPECT_FALSE(vndtfun_mod::CompareDates(a, "", b));
    // 06:00 and 12:00 of 29/12/1899 (-1.25 and -1.5): earlier time, larger serial.
    const Date six = Date::fromSerial(-1.25), noon = Date::fromSerial(-1.5);
    // Ordering follows real time, not the raw serial. Here -1.25 (06:00) comes before -1.5 (noon).
    EXPECT_TRUE(vndtfun_mod::CompareDates(six, "<", noon));
    EXPECT_TRUE(vndtfun_mod::CompareDates(noon, ">", six));
    // Serial -2 is midnight of 28/12/1899, a day before six.
    EXPECT_TRUE(vndtfun_mod::CompareDates(Date::fromSerial(-2), "<", six));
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
        // The round trip holds only for the cases described above, so these values stay within
        // that range.
        EXPECT_EQ(vndtfun_mod::TimeToDateTime(vndtfun_mod::TimePart(x)), x) << x.serial();
    }
    EXPECT_EQ(vndtfun_mod::TimePart(Date()).serial(), 0);
    // Before the origin the time part is still a positive fraction: 06:00 of 29/12/1899 (-1.25)
    // gives 0.25.
    EXPECT_EQ(vndtfun_mod::TimePart(Date::fromSerial(-1.25)).serial(), 0.25);
    // A bare time of zero maps to the empty date. A bare time of 0.5 maps to noon of the empty
    // date's day, in year 100.
    EXPECT_TRUE(vndtfun_mod::TimeToDateTime(Date::fromSerial(0)).isEmpty());
    const Date noon = vndtfun_mod::TimeToDateTime(Date::fromSerial(0.5));
    EXPECT_EQ(noon.year(), 100);
    EXPECT_EQ(noon.hour(), 12);
}

TEST(VnStrf, PaddingSearchAndReplace) {
    // PadL cuts from the left, keeping the rightmost characters. Spaces are the default fill, an
    // empty fill also pads with spaces, and only the first character of "xy" is used.
    EXPECT_EQ(vn_strf_mod::PadL("12345", 3, "0"), "345");
    EXPECT_EQ(vn_strf_mod::PadL("7", 3, "0"), "007");
    EXPECT_EQ(vn_strf_mod::PadL("7", 3), "  7");
    EXPECT_EQ(vn_strf_mod::PadR("ab", 4, ""), "ab  ");
    EXPECT_EQ(vn_strf_mod::PadR("abcdef", 3), "abc");
    EXPECT_EQ(vn_strf_mod::PadR("ab", 4, "xy"), "abxx");
    // Widths count characters, not bytes.
    EXPECT_EQ(vn_strf_mod::PadR("ñandú", 3), "ñan");
    EXPECT_EQ(vn_strf_mod::PadR("Peña", 6), "Peña  ");
    EXPECT_EQ(vn_strf_mod::PadL("Peña", 3), "eña");

    EXPECT_EQ(vn_strf_mod::StrReplace("a-b-c", "-", "--"), "a--b--c");
    // Replacement runs left to right without overlap ("aaa" gives "ba"), is case-sensitive, and
    // leaves the text unchanged for an empty search string.
    EXPECT_EQ(vn_strf_mod::StrReplace("aaa", "aa", "b"), "ba");
    EXPECT_EQ(vn_strf_mod::StrReplace("Abc", "a", "x"), "Abc");
    EXPECT_EQ(vn_strf_mod::StrReplace("abc", "", "x"), "abc");

    // Positions are 1-based, 0 means not found, and the third argument is where the search starts.
    EXPECT_EQ(vn_strf_mod::InStr("abcabc", "bc"), 2);
    EXPECT_EQ(vn_strf_mod::InStr("abcabc", "bc", 3), 5);
    EXPECT_EQ(vn_strf_mod::InStr("abcabc", "x"), 0);
    EXPECT_EQ(vn_strf_mod::InStr("abc", "B"), 0);
    EXPECT_EQ(vn_strf_mod::InStrRev("abcabc", "bc"), 5);
    // With a start of 5, the match at 5 would run past that position, so the earlier match at 2 is
    // returned. Starting at 6 finds the one at 5.
    EXPECT_EQ(vn_strf_mod::InStrRev("abcabc", "bc", 5), 2);
    EXPECT_EQ(vn_strf_mod::InStrRev("abcabc", "bc", 6), 5);
    EXPECT_EQ(vn_strf_mod::InStrRev("abc", "x"), 0);
    EXPECT_EQ(vn_strf_mod::NewLine(), "\r\n");
}

}  // namespace
