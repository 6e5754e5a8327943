/*
 * Tests the runtime's value types: Money as an amount held as a 64-bit raw count of
 * ten-thousandths, Date as a serial day count whose fraction is the time of day, Value's
 * conversions between numbers, money, text and dates, and a clock that can be fixed. Each test
 * builds values through parse, fromYMD or fromSerial and checks the raw number or the parts read
 * back.
 */
#include <gtest/gtest.h>

#include "runtime/values/clock.h"
#include "runtime/values/date.h"
#include "runtime/values/money.h"
#include "runtime/values/value.h"

using namespace kodavi;

namespace {

// Shorthand for amounts written as text; every literal given to it is one that parse accepts,
// since the optional is dereferenced unchecked.
Money M(const char* text) { return *Money::parse(text); }

TEST(Money, FromDoubleRoundsToFourDecimalsTiesToEven) {
    // Raw is the amount times 10000, so 1.5 gives 15000; the cases expect 1.00005 to land on the
    // even raw 10000 and 1.00015 on 10002.
    struct Case { double in; int64_t raw; } cases[] = {
        {1.5, 15000},      {0.29, 2900},      {-0.29, -2900},   {1.00005, 10000},
        {1.00015, 10002},  {-1.00005, -10000}, {2.34567, 23457}, {123456789.1234, 1234567891234},
    };
    for (const auto& c : cases) EXPECT_EQ(Money::fromDouble(c.in).raw(), c.raw) << c.in;
}

TEST(Money, ParseAndToString) {
    // A missing raw marks text parse must refuse: empty, non-numeric, two points, a lone sign, or
    // twenty digits, which times 10000 passes the 64-bit range. Commas and outer blanks are
    // accepted; a fifth decimal rounds to even; toString drops trailing zeros.
    struct Case { const char* in; std::optional<int64_t> raw; const char* text; } cases[] = {
        {"1234", 12340000, "1234"},        {"-12.5", -125000, "-12.5"},
        {"1,234.56", 12345600, "1234.56"}, {" 0.0001 ", 1, "0.0001"},
        {"0.00005", 0, "0"},               {"0.00015", 2, "0.0002"},
        {"", std::nullopt, ""},            {"abc", std::nullopt, ""},
        {"1.2.3", std::nullopt, ""},       {"-", std::nullopt, ""},
        {"99999999999999999999", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        auto m = Money::parse(c.in);
        // ASSERT rather than EXPECT, so a refused case never reaches the dereference of c.raw.
        ASSERT_EQ(m.has_value(), c.raw.has_value()) << c.in;
        if (m) {
            EXPECT_EQ(m->raw(), *c.raw) << c.in;
            EXPECT_EQ(m->toString(), c.text) << c.in;
        }
    }
}

TEST(Money, RoundAndTruncate) {
    // round breaks ties away from zero by default and to even when given false; a negative digit
    // count rounds left of the point, 1234.5 to 1200. truncate cuts toward zero.
    EXPECT_EQ(M("2.345").round(2), M("2.35"));
    EXPECT_EQ(M("-2.345").round(2), M("-2.35"));         // away from zero
    EXPECT_EQ(M("2.345").round(2, false), M("2.34"));    // ties to even
    EXPECT_EQ(M("2.355").round(2, false), M("2.36"));
    EXPECT_EQ(M("1.005").round(2), M("1.01"));
    EXPECT_EQ(M("1234.5").round(-2), M("1200"));
    EXPECT_EQ(M("2.349").truncate(2), M("2.34"));
    EXPECT_EQ(M("-2.349").truncate(2), M("-2.34"));
    EXPECT_EQ(M("2.349").truncate(0), M("2"));
}

TEST(Money, ProductIsExactThenRoundedTiesToEven) {
    // The product is taken exactly first, 0.00005 here, and only then rounded to four decimals.
    EXPECT_EQ(M("0.0001") * M("0.5"), M("0"));       // 0.00005 -> even 0
    EXPECT_EQ(M("0.0003") * M("0.5"), M("0.0002"));  // 0.00015 -> even 0.0002
    EXPECT_EQ(M("-0.0003") * M("0.5"), M("-0.0002"));
    EXPECT_EQ(M("123456789.12") * M("1.5"), M("185185183.68"));
    // The intermediate product does not fit 64 bits.
    EXPECT_EQ(M("900000000") * M("1000"), M("900000000000"));
}

TEST(Date, SerialOrigin) {
    // Serial 0 is 30/12/1899, so 01/01/1900 is 2; year 100 maps to kEmptySerial, which counts as
    // the empty date.
    EXPECT_EQ(Date::fromYMD(1899, 12, 30)->serial(), 0);
    EXPECT_EQ(Date::fromYMD(1900, 1, 1)->serial(), 2);
    EXPECT_EQ(Date::fromYMD(2020, 2, 29)->serial(), 43890);
    EXPECT_EQ(Date::fromYMD(100, 1, 1)->serial(), Date::kEmptySerial);
    EXPECT_TRUE(Date::fromYMD(100, 1, 1)->isEmpty());
}

TEST(Date, ImpossibleDaysAndLeapYears) {
    EXPECT_FALSE(Date::fromYMD(2019, 2, 29));
    EXPECT_TRUE(Date::fromYMD(2000, 2, 29));
    // 1900 is divisible by 100 but not 400, so it has no 29 February; 2000 does.
    EXPECT_FALSE(Date::fromYMD(1900, 2, 29));
    EXPECT_FALSE(Date::fromYMD(2019, 4, 31));
    EXPECT_FALSE(Date::fromYMD(2019, 13, 1));
    EXPECT_FALSE(Date::fromYMD(2019, 0, 1));
    EXPECT_FALSE(Date::fromYMD(2019, 1, 0));
    EXPECT_FALSE(Date::fromYMD(10000, 1, 1));
}

TEST(Date, SerialOfRollsOver) {
    // serialOf rolls parts over instead of refusing them: month 13 is January of the next year,
    // day 0 the last day of the month before, month -11 twelve months before January 2020.
    EXPECT_EQ(Date::serialOf(2019, 13, 1), *Date::fromYMD(2020, 1, 1));
    EXPECT_EQ(Date::serialOf(2020, 3, 0), *Date::fromYMD(2020, 2, 29));
    EXPECT_EQ(Date::serialOf(2019, 2, 29), *Date::fromYMD(2019, 3, 1));
    EXPECT_EQ(Date::serialOf(2020, 0, 1), *Date::fromYMD(2019, 12, 1));
    EXPECT_EQ(Date::serialOf(2020, -11, 1), *Date::fromYMD(2019, 1, 1));
}

TEST(Date, PartsAndTimeBeforeTheOrigin) {
    Date d = Date::fromYMDHMS(2021, 7, 4, 13, 45, 30);
    EXPECT_EQ(d.year(), 2021);
    EXPECT_EQ(d.month(), 7);
    EXPECT_EQ(d.day(), 4);
    EXPECT_EQ(d.hour(), 13);
    EXPECT_EQ(d.minute(), 45);
    EXPECT_EQ(d.second(), 30);
    // weekday numbers Sunday as 1, so 6 below is Friday.
    EXPECT_EQ(d.weekday(), 1);  // a Sunday
    EXPECT_EQ(d.dateOnly(), *Date::fromYMD(2021, 7, 4));

    // 06:00 on 29/12/1899 is -1.25: the time runs away from zero.
    Date before = Date::fromYMDHMS(1899, 12, 29, 6, 0, 0);
    // Day -1 is 29/12/1899, and its 06:00 is added away from zero, making -1.25; dateOnly keeps
    // -1.
    EXPECT_DOUBLE_EQ(before.serial(), -1.25);
    EXPECT_EQ(before.day(), 29);
    EXPECT_EQ(before.hour(), 6);
    EXPECT_EQ(before.dateOnly().serial(), -1);
    EXPECT_EQ(before.weekday(), 6);  // Friday

    // The empty date may carry a time of day.
    Date noon = Date::fromSerial(Date::kEmptySerial - 0.5);
    EXPECT_EQ(noon.year(), 100);
    EXPECT_EQ(noon.day(), 1);
    EXPECT_EQ(noon.hour(), 12);
    EXPECT_TRUE(noon.dateOnly().isEmpty());

    // Seconds round to the nearest; 23:59:59.9 carries into the next day.
    Date late = Date::fromSerial(10.0 + 86399.9 / 86400.0);
    // 86399.9 seconds rounds to 86400, so the time carries to 00:00 of day 11.
    EXPECT_EQ(late.day(), Date::fromSerial(11).day());
    EXPECT_EQ(late.hour(), 0);
}

TEST(Date, AddDaysKeepsTimeAcrossTheOrigin) {
    Date d = Date::fromYMDHMS(1899, 12, 31, 6, 0, 0);  // 1.25
    // Days are added to the date part and the time kept: 1.25 minus two days is -1.25, not plain
    // -0.75.
    EXPECT_DOUBLE_EQ(d.addDays(-2).serial(), -1.25);
    EXPECT_DOUBLE_EQ(Date::fromSerial(-1.25).addDays(2).serial(), 1.25);
}

TEST(Date, ToDMY) {
    EXPECT_EQ(Date().toDMY(), "");
    EXPECT_EQ(Date::fromYMD(2020, 2, 9)->toDMY(), "09/02/2020");
    EXPECT_EQ(Date::fromYMD(1935, 3, 15)->addDays(0).toDMY(), "15/03/1935");
}

TEST(Value, Coercions) {
    EXPECT_EQ(Value().toInt(), 0);
    EXPECT_EQ(Value().toText(), "");
    EXPECT_TRUE(Value().toDate().isEmpty());
    // toInt rounds halves to even, text is read as a number and unreadable text gives 0; the
    // serial 43890 converts to a date.
    EXPECT_EQ(Value(2.5).toInt(), 2);
    EXPECT_EQ(Value(3.5).toInt(), 4);
    EXPECT_EQ(Value(-2.5).toInt(), -2);
    EXPECT_EQ(Value(M("2.5")).toInt(), 2);
    EXPECT_EQ(Value("12.5").toInt(), 12);
    EXPECT_EQ(Value("abc").toInt(), 0);
    EXPECT_EQ(Value("1,234.5").toMoney(), M("1234.5"));
    EXPECT_EQ(Value(0.1 + 0.2).toMoney(), M("0.3"));
    EXPECT_EQ(Value(0.1 + 0.2).toText(), "0.3");
    EXPECT_EQ(Value(1e20).toText(), "1E+20");
    EXPECT_EQ(Value(M("-3")).toText(), "-3");
    EXPECT_EQ(Value(int64_t{7}).toDouble(), 7.0);
    EXPECT_EQ(Value(*Date::fromYMD(2020, 2, 9)).toText(), "09/02/2020");
    EXPECT_EQ(Value(Date::fromYMDHMS(2020, 2, 9, 8, 5, 0)).toText(), "09/02/2020 08:05:00");
    EXPECT_EQ(Value(Date()).toText(), "");
    EXPECT_EQ(Value("09/02/2020").toDate(), *Date::fromYMD(2020, 2, 9));
    EXPECT_EQ(Value("2020-02-09 08:05:00").toDate(), Date::fromYMDHMS(2020, 2, 9, 8, 5, 0));
    EXPECT_TRUE(Value("31/02/2020").toDate().isEmpty());
    EXPECT_EQ(Value(43890).toDate(), *Date::fromYMD(2020, 2, 29));
}

TEST(Clock, FixedClockOverridesNow) {
    const Date fixed = Date::fromYMDHMS(2020, 2, 29, 10, 30, 0);
    {
        // While the FixedClock lives, now and today return its date; once it is gone they follow
        // the real clock again.
        FixedClock clock(fixed);
        EXPECT_EQ(Clock::now(), fixed);
        EXPECT_EQ(Clock::today(), *Date::fromYMD(2020, 2, 29));
    }
    EXPECT_NE(Clock::now(), fixed);
    EXPECT_GT(Clock::today().year(), 2020);
}

}  // namespace
