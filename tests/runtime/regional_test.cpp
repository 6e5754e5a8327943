// The regional formatter: numbers by picture and plain value texts under the
// default settings (decimal comma) and under a decimal point, and the
// settings read from the settings file.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "runtime/values/regional.h"
#include "runtime/system/regional_settings.h"
#include "runtime/values/field_text.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

const RegionalSettings kComma{};  // the defaults: ",", ".", "dd/MM/yyyy", ":"
// Fields in the order decimal, thousands, short date, time, matching the order the defaults are
// checked below.
const RegionalSettings kPoint{".", ",", "MM/dd/yy", "."};

// One value and picture, with the text expected under each of the two settings.
struct NumberCase {
    double value;
    const char* picture;
    const char* comma;
    const char* point;
};

TEST(RegionalFormatter, NumbersByPictureUnderBothSeparators) {
    // Two decimals round, so .891 becomes 89. The part after ';' serves negatives: -0.5 shows as
    // (0,5) in parentheses without a minus. Digits beyond the grouping, as in "###0", pass through
    // ungrouped.
    const NumberCase cases[] = {
        {1234567.891, "#,##0.00", "1.234.567,89", "1,234,567.89"},
        {-1234.5, "#,##0.00", "-1.234,50", "-1,234.50"},
        {0, "#,##0.00", "0,00", "0.00"},
        {0, "#,###.##", ",", "."},  // only the decimal separator is left
        {999999999999.99, "#,##0.00", "999.999.999.999,99", "999,999,999,999.99"},
        {-0.5, "0.0;(0.0)", "(0,5)", "(0.5)"},
        {42, "###0", "42", "42"},
    };
    for (const auto& c : cases) {
        // The value and picture are streamed so a failing case can be identified.
        EXPECT_EQ(regional::FormatNumber(c.value, c.picture, kComma), c.comma) << c.value << " " << c.picture;
        EXPECT_EQ(regional::FormatNumber(c.value, c.picture, kPoint), c.point) << c.value << " " << c.picture;
    }
    // Amounts format exactly, without passing through a double.
    EXPECT_EQ(regional::FormatNumber(Money::parse("-98765432.125").value(), "#,##0.00", kComma),
              "-98.765.432,13");
}

// A value with its expected plain text under each setting.
struct ValueCase {
    Value value;
    const char* comma;
    const char* point;
};

TEST(RegionalFormatter, PlainValueTexts) {
    // Amounts drop trailing zeros and are never grouped, while doubles switch to a two-digit
    // exponent at 1e15 and 0.000015. Dates follow the short date pattern, so the empty date gives
    // year 0100 under four digits and 00 under two. Strings pass through unchanged even when they
    // hold a point, and an empty Value gives "".
    const ValueCase cases[] = {
        {Value(Money::parse("1234.5").value()), "1234,5", "1234.5"},
        {Value(Money::fromInt(100)), "100", "100"},
        {Value(Money::parse("-0.25").value()), "-0,25", "-0.25"},
        {Value(Money()), "0", "0"},
        {Value(Money::parse("12345678901.0001").value()), "12345678901,0001", "12345678901.0001"},
        {Value(0.1), "0,1", "0.1"},
        {Value(-2.5), "-2,5", "-2.5"},
        {Value(1e15), "1E+15", "1E+15"},
        {Value(0.000015), "1,5E-05", "1.5E-05"},
        {Value(0.0), "0", "0"},
        {Value(int64_t{-7}), "-7", "-7"},
        {Value(Date::serialOf(2026, 3, 5)), "05/03/2026", "03/05/26"},
        {Value(Date::empty()), "01/01/0100", "01/01/00"},
        {Value(std::string("1.5")), "1.5", "1.5"},
        {Value(), "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(regional::Text(c.value, kComma), c.comma) << c.comma;
        EXPECT_EQ(regional::Text(c.value, kPoint), c.point) << c.point;
    }
    const Date t = Date::fromYMDHMS(2026, 1, 2, 7, 5, 9);
    // Each part is padded to two digits and joined by the setting's time separator.
    EXPECT_EQ(regional::TimeText(t, kComma), "07:05:09");
    EXPECT_EQ(regional::TimeText(t, kPoint), "07.05.09");
}

// The amount written straight from the scaled integer reads as the exact
// decimal text of the amount, at the ends of the range too, and appending
// keeps what the text held.
TEST(RegionalFormatter, AmountTextIsTheExactDecimalText) {
    // The raws include small negatives, values ending in zeros and both int64 ends, so the sign,
    // padding and overflowing magnitudes are all exercised.
    const int64_t raws[] = {0, 1, -1, 10, 1000, 9999, 10000, -10001, 12345678, 120000, -5,
                            std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()};
    for (int64_t raw : raws) {
        const Money m = Money::fromRaw(raw);
        // toString is the reference text. Under kPoint, AmountText must match it exactly, with no
        // grouping.
        std::string exact = m.toString();
        EXPECT_EQ(regional::AmountText(m, kPoint), exact) << raw;
        // Under kComma only the decimal point changes, so the reference swaps '.' for ','.
        std::replace(exact.begin(), exact.end(), '.', ',');
        // The leading "x" checks that AppendAmount adds after what the string already held.
        std::string appended = "x";
        regional::AppendAmount(appended, m, kComma);
        EXPECT_EQ(appended, "x" + exact) << raw;
    }
}

TEST(RegionalSettings, ReadFromTheSettingsFileWithDefaultsAndDrivesTheDecimalSeparator) {
    testing::TempDir dir;
    const std::string ini = dir.file("kodavi.INI");
    // The temporary folder starts empty, so the path names no file and every field takes the
    // kComma default.
    RegionalSettings none = ReadRegionalSettings(ini);  // no file
    EXPECT_EQ(none.decimalSeparator, ",");
    EXPECT_EQ(none.thousandsSeparator, ".");
    EXPECT_EQ(none.shortDate, "dd/MM/yyyy");
    EXPECT_EQ(none.timeSeparator, ":");

    // The [VNFiles] section comes before [Regional] and changes none of the fields. The blank
    // sThousand and the missing time key both keep their defaults.
    testing::WriteFile(ini, "[VNFiles]\nDataPath=.\n[Regional]\nsDecimal=.\nsThousand=\nsShortDate=yyyy-MM-dd\n");
    RegionalSettings r = ReadRegionalSettings(ini);
    EXPECT_EQ(r.decimalSeparator, ".");
    EXPECT_EQ(r.thousandsSeparator, ".");  // blank: the default
    EXPECT_EQ(r.shortDate, "yyyy-MM-dd");
    // No time key is written, so the default stays.
    EXPECT_EQ(r.timeSeparator, ":");

    // The regional settings are global; saving them lets the last line hand the next test what it
    // had.
    const RegionalSettings saved = Regional();
    SetRegional(kPoint);
    EXPECT_EQ(field_text::DecimalSeparator(), ".");
    // Under a decimal point the text already matches and comes back unchanged. Under the comma
    // setting the two separators swap.
    EXPECT_EQ(field_text::ConvertDecimalPoint(".", "W", "1,234.5"), "1,234.5");
    SetRegional(kComma);
    EXPECT_EQ(field_text::DecimalSeparator(), ",");
    EXPECT_EQ(field_text::ConvertDecimalPoint(".", "W", "1,234.5"), "1.234,5");
    SetRegional(saved);
}

}  // namespace
}  // namespace kodavi
