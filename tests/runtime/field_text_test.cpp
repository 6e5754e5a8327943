/*
 * Checks the field text helpers and the program file helpers against fixed expectations. It covers
 * rounding and truncation of doubles and Money, fixed-width and picture-driven number text,
 * separator swapping, date and time parsing by picture, the clock-based now text, and file lookups
 * under a per-process temporary folder. The table-driven loops stream each failing row's inputs,
 * so a mismatch names its case. Tests that change process-wide state (the numeric locale, the
 * picture folder, the sleep handler) restore the old value before returning.
 */
#include "runtime/values/field_text.h"
#include "runtime/database/program_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "runtime/values/clock.h"
#include "runtime/database/program_state.h"

using namespace kodavi;
namespace fs = std::filesystem;

namespace {

// The parse result is dereferenced without a check, so only literals that parse may be passed.
Money M(const char* text) { return *Money::parse(text); }

TEST(VnStdfuRound, HalfUpOnTheDecimalValue) {
    // Rounding works on the decimal value, not on the binary double. For example, 1.005 becomes
    // 1.01 even though the double is slightly below it. Halves go toward plus infinity: -2.5 gives
    // -2 and -2.345 gives -2.34. Negative decimals round to tens or hundreds: 1234.567 with -1
    // gives 1230.
    struct Case { double value; int decimals; double expected; } cases[] = {
        {2.345, 2, 2.35},   {1.005, 2, 1.01},       {2.5, 0, 3},        {-2.5, 0, -2},
        {-2.345, 2, -2.34}, {-2.346, 2, -2.35},     {0.1 + 0.2, 2, 0.3}, {1234.567, -1, 1230},
        {1250, -2, 1300},   {-1250, -2, -1200},     {0.0049, 2, 0},      {99999, -2, 100000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(field_text::Round(c.value, c.decimals), c.expected) << c.value << " " << c.decimals;
    }
    EXPECT_EQ(field_text::Round(M("2.345"), 2), M("2.35"));
    EXPECT_EQ(field_text::Round(M("-2.345"), 2), M("-2.34"));
    // -0.0050 rounds half up to -0.00, which must compare equal to zero.
    EXPECT_EQ(field_text::Round(M("-0.0050"), 2), M("0"));
}

TEST(VnStdfuTruncate, CutsNeverRounds) {
    // Truncation cuts toward zero on the decimal value. 0.29 stays 0.29 and -1.999 becomes -1.99,
    // never -2.00.
    EXPECT_EQ(field_text::Truncate(0.29, 2), 0.29);
    EXPECT_EQ(field_text::Truncate(1.999, 2), 1.99);
    EXPECT_EQ(field_text::Truncate(-1.999, 2), -1.99);
    EXPECT_EQ(field_text::Truncate(1234.5, 0), 1234);
    EXPECT_EQ(field_text::Truncate(M("1.9999"), 2), M("1.99"));
}

TEST(VnStdfuNumToStr, DropsDecimalsFirstThenKeepsTheLeftmost) {
    // When the number does not fit the width, decimals are dropped first and then the leftmost
    // characters are kept. For 1234.567 at width 6, "1234.57" has 7 characters, so one decimal
    // gives "1234.6". At width 5 no decimals give " 1235", and at width 3 only "123" remains.
    // Width 0 gives an empty text.
    struct Case { double value; int width; int decimals; const char* expected; } cases[] = {
        {1234.567, 8, 2, " 1234.57"}, {1234.567, 6, 2, "1234.6"}, {1234.567, 5, 2, " 1235"},
        {1234.567, 3, 2, "123"},      {99999, 3, 0, "100"},       {100, 2, 0, "10"},
        {0, 3, 0, "  0"},             {-5.5, 5, 1, " -5.5"},      {-5.55, 4, 2, "-5.5"},
        {1.005, 4, 2, "1.01"},        {2.5, 3, 0, "  3"},         {-2.5, 3, 0, " -2"},
        {12, 6, 2, " 12.00"},         {5, 0, 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(field_text::NumToStr(c.value, c.width, c.decimals), c.expected)
            << c.value << " w" << c.width << " d" << c.decimals;
    }
    // Money 100 times 100 is 10000, and at width 2 only its leftmost "10" is kept.
    EXPECT_EQ(field_text::NumToStr(M("100") * 100, 2, 0), "10");
    EXPECT_EQ(field_text::NumToStr(M("1234.5678"), 10, 3), "  1234.568");
    // Text values come back unchanged whatever the width, and a large integer keeps every digit.
    EXPECT_EQ(field_text::NumToStr(Value("texto"), 3, 0), "texto");
    EXPECT_EQ(field_text::NumToStr(Value(int64_t{20123456789}), 11, 0), "20123456789");
}

TEST(VnStdfuFormatNumber, PicturesInUse) {
    // After ';' comes the picture for negatives. '0' forces a digit and '#' shows one only when
    // needed, so an all-'#' picture shows zero as "". Halves round away from zero here: -2.5 gives
    // "-3", unlike Round's -2.
    struct Case { double value; const char* picture; const char* expected; } cases[] = {
        {1234.5, "#,##0.00", "1,234.50"},
        {1234567.891, "#,###,##0.00;-####,##0.00", "1,234,567.89"},
        {-1234567.891, "#,###,##0.00;-####,##0.00", "-1,234,567.89"},
        {123, "#,###,##0.00;-####,##0.00", "123.00"},
        {0, "###0;-##0", "0"},
        {-5, "###0;-##0", "-5"},
        {2.5, "###0;-##0", "3"},
        {-2.5, "###0;-##0", "-3"},
        {2.345, "##0.00", "2.35"},
        {1.005, "0.00", "1.01"},
        {-2.345, "0.00", "-2.35"},
        {20123456789, "00-00000000-0;-0-00000000-0", "20-12345678-9"},
        {5, "00-00000000-0", "00-00000000-5"},
        {20123456789, "##-########-0;-#-########-0", "20-12345678-9"},
        {0, "###########;-##########", ""},
        {-0.5, "0.000000;-.000000", "-.500000"},
        {12, "######00000;-#####00000", "00012"},
        {1234567, "######00000;-#####00000", "1234567"},
        {12345678901.5, "##,###,###,##0.00;-#,###,###,##0.00", "12,345,678,901.50"},
        {7, "#", "7"},
        {0, "0", "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(field_text::FormatNumber(c.value, c.picture), c.expected) << c.value << " " << c.picture;
    }
    EXPECT_EQ(field_text::FormatNumber(M("1234.5"), "########0.00;-#######0.00"), "1234.50");
    // 0.0005 at three decimals rounds up to "0.001".
    EXPECT_EQ(field_text::FormatNumber(M("0.0005"), "#0.000;-0.000"), "0.001");
    // Text that is not a number is returned as is, while numeric text such as "12.5" is formatted
    // like a number.
    EXPECT_EQ(field_text::FormatNumber(Value("abc"), "###0"), "abc");
    EXPECT_EQ(field_text::FormatNumber(Value("12.5"), "###0.00"), "12.50");
    EXPECT_EQ(field_text::FormatNumber(Value(int64_t{42}), "###0;-##0"), "42");
    // Text pictures: names and descriptions are shown in capitals.
    EXPECT_EQ(field_text::FormatNumber(Value("Pérez, ñandú"), ">"), "PÉREZ, ÑANDÚ");
    EXPECT_EQ(field_text::FormatNumber(Value("AbC"), "<"), "abc");
    EXPECT_EQ(field_text::FormatNumber(Value("12.5"), ">"), "12.5");
}

TEST(VnStdfuFormatNumber, IgnoresTheProcessLocale) {
    // A comma-decimal locale must not leak into the shown numbers.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // setlocale's returned string may be overwritten by the next setlocale call, so it is copied
    // first.
    std::string saved = old ? old : "C";
    // The checks run only if one of these locales is installed; otherwise the test passes without
    // asserting.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "es_AR.UTF-8")) {
        EXPECT_EQ(field_text::FormatNumber(1234.5, "#,##0.00"), "1,234.50");
        EXPECT_EQ(field_text::NumToStr(1234.567, 8, 2), " 1234.57");
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(VnStdfuConvertDecimalPoint, SwapsSeparators) {
    // The arguments are the decimal separator the text uses, then the wanted one. The thousands
    // separator takes the other character, so "1,234.56" becomes "1.234,56".
    EXPECT_EQ(field_text::ConvertDecimalPoint(".", ",", "1,234.56"), "1.234,56");
    EXPECT_EQ(field_text::ConvertDecimalPoint(",", ".", "1.234.567,5"), "1,234,567.5");
    EXPECT_EQ(field_text::ConvertDecimalPoint(".", ",", "1234.5"), "1234,5");
    // When both separators are the same, the text is returned unchanged.
    EXPECT_EQ(field_text::ConvertDecimalPoint(".", ".", "1,234.5"), "1,234.5");
    EXPECT_EQ(field_text::ConvertDecimalPoint("W", "W", "1,5"), "1,5");
    const std::string w = field_text::DecimalSeparator();
    EXPECT_TRUE(w == "." || w == ",") << w;
}

// Each row pairs a typed text and picture with the expected date, or an empty date when y is 0,
// and whether an error is expected.
struct DateCase {
    const char* text;
    const char* picture;
    int y, m, d;  // 0: the empty date
    bool error;
};

TEST(VnStdfuStrToDateTime, DatesByPicture) {
    const DateCase cases[] = {
        {"01/02/2020", "dd/mm/yyyy", 2020, 2, 1, false},
        {"1/2/20", "dd/mm/yy", 2020, 2, 1, false},
        {"01/01/40", "dd/mm/yy", 1940, 1, 1, false},
        {"31/12/39", "dd/mm/yy", 2039, 12, 31, false},
        {"29/02/20", "dd/mm/yy", 2020, 2, 29, false},
        {"29/02/21", "dd/mm/yy", 0, 0, 0, true},
        {"31/02/20", "dd/mm/yy", 0, 0, 0, true},
        {"32/01/20", "dd/mm/yy", 0, 0, 0, true},
        {"01/13/20", "dd/mm/yy", 0, 0, 0, true},
        {"00/01/20", "dd/mm/yy", 0, 0, 0, true},
        {"01/02/2020", "dd/mm/yy", 0, 0, 0, true},  // four year digits in a two-digit picture
        {"ab/cd/ef", "dd/mm/yy", 0, 0, 0, true},
        {"1/2", "dd/mm/yyyy", 0, 0, 0, true},       // no year typed
        {"", "dd/mm/yyyy", 0, 0, 0, false},
        {" / / ", "dd/mm/yyyy", 0, 0, 0, false},
        {"20200201", "yyyymmdd", 2020, 2, 1, false},
        {"01-02-2020", "dd/mm/yyyy", 2020, 2, 1, false},
    };
    for (const auto& c : cases) {
        // The flag is preset to the opposite of the expected value, proving the call writes it in
        // both directions.
        bool error = !c.error;
        Date d = field_text::StrToDateTime(c.text, c.picture, Date(), error);
        EXPECT_EQ(error, c.error) << c.text;
        if (c.y == 0) {
            EXPECT_TRUE(d.isEmpty()) << c.text;
        } else {
            EXPECT_EQ(d, *Date::fromYMD(c.y, c.m, c.d)) << c.text;
        }
    }
}

TEST(VnStdfuStrToDateTime, TwoDigitYearKeepsTheCenturyOfTheShownValue) {
    // With 1935 shown, typing "35" on the same day keeps 1935 instead of the window's 2035. A
    // different day or a four-digit year falls back to the window or the text.
    const Date stored = *Date::fromYMD(1935, 3, 15);
    bool error = false;
    EXPECT_EQ(field_text::StrToDateTime("15/03/35", "dd/mm/yy", stored, error), stored);
    EXPECT_FALSE(error);
    // Two year digits typed in a four-digit picture keep the century too.
    EXPECT_EQ(field_text::StrToDateTime("15/03/35", "dd/mm/yyyy", stored, error), stored);
    // Another day, or four year digits typed, follow the window or the text.
    EXPECT_EQ(field_text::StrToDateTime("16/03/35", "dd/mm/yy", stored, error), *Date::fromYMD(2035, 3, 16));
    EXPECT_EQ(field_text::StrToDateTime("15/03/2035", "dd/mm/yyyy", stored, error), *Date::fromYMD(2035, 3, 15));
}

TEST(VnStdfuStrToDateTime, Times) {
    // "12 PM" is hour 12 and "12 AM" is hour 0, and lower-case "pm" is accepted. A time alone
    // leaves the date part empty.
    bool error = true;
    Date t = field_text::StrToDateTime("12:30 PM", "hh:nn", Date(), error);
    EXPECT_FALSE(error);
    EXPECT_TRUE(t.dateOnly().isEmpty());
    EXPECT_EQ(t.hour(), 12);
    EXPECT_EQ(t.minute(), 30);
    t = field_text::StrToDateTime("12:30 AM", "hh:nn", Date(), error);
    EXPECT_EQ(t.hour(), 0);
    EXPECT_EQ(t.minute(), 30);
    t = field_text::StrToDateTime("3:05 pm", "hh:nn", Date(), error);
    EXPECT_EQ(t.hour(), 15);
    t = field_text::StrToDateTime("1/2/2020 9:30", "dd/mm/yyyy hh:nn", Date(), error);
    EXPECT_FALSE(error);
    EXPECT_EQ(t, Date::fromYMDHMS(2020, 2, 1, 9, 30, 0));
    // An hour of 25 sets the error and returns an empty value; minute 60 also sets the error.
    t = field_text::StrToDateTime("25:00", "hh:nn", Date(), error);
    EXPECT_TRUE(error);
    EXPECT_TRUE(t.isEmpty());
    t = field_text::StrToDateTime("10:60", "hh:nn", Date(), error);
    EXPECT_TRUE(error);
}

TEST(VnStdfuCharToDate, NormalisesFreelyTypedDates) {
    struct Case {
        const char* text;
        const char* picture;
        const char* pictureAfter;
        int y, m, d;
        bool error;
    } cases[] = {
        {"1/2/20", "dd/mm/yy", "dd/mm/yy", 2020, 2, 1, false},
        {"1/2/1935", "dd/mm/yy", "dd/mm/yyyy", 1935, 2, 1, false},
        {"1.2.1935", "dd/mm/yy", "dd/mm/yyyy", 1935, 2, 1, false},
        {"15-3-2021", "dd/mm/yyyy", "dd/mm/yyyy", 2021, 3, 15, false},
        {"01022020", "dd/mm/yy", "dd/mm/yyyy", 2020, 2, 1, false},
        {"010220", "dd/mm/yy", "dd/mm/yy", 2020, 2, 1, false},
        {"31/02/20", "dd/mm/yy", "dd/mm/yy", 0, 0, 0, true},
        {"", "dd/mm/yyyy", "dd/mm/yyyy", 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        std::string picture = c.picture;
        bool error = !c.error;
        Date d = field_text::CharToDate(c.text, picture, error);
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_EQ(picture, c.pictureAfter) << c.text;
        if (c.y == 0) {
            EXPECT_TRUE(d.isEmpty()) << c.text;
        } else {
            EXPECT_EQ(d, *Date::fromYMD(c.y, c.m, c.d)) << c.text;
        }
    }
}

TEST(VnStdfuCharToDate, TimesAndDateTimes) {
    std::string picture = "dd/mm/yyyy";
    bool error = true;
    // A time typed where the picture was a date switches the picture to "hh:nn".
    Date t = field_text::CharToDate("12:30 PM", picture, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(picture, "hh:nn");
    EXPECT_TRUE(t.dateOnly().isEmpty());
    EXPECT_EQ(t.hour(), 12);
    EXPECT_EQ(t.minute(), 30);

    picture = "dd/mm/yyyy hh:nn:ss";
    t = field_text::CharToDate("01/02/2020 10:20:30", picture, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(t, Date::fromYMDHMS(2020, 2, 1, 10, 20, 30));

    // A text after the date that is no time: the picture loses its time part.
    picture = "dd/mm/yyyy hh:nn";
    t = field_text::CharToDate("01/02/2020 xx", picture, error);
    EXPECT_EQ(picture, "dd/mm/yyyy");
}

TEST(VnStdfuNowText, UsesTheProgramClock) {
    FixedClock clock(Date::fromYMDHMS(2020, 2, 29, 9, 5, 7));
    EXPECT_EQ(field_text::NowText(), "2020-02-29 09:05:07");
}

// The folder is named after the process id so concurrent test processes do not collide. It is
// removed before use to clear leftovers and again afterwards.
class VnStdfuFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("vnstdfu_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    void Touch(const std::string& name, const std::string& content = "x") {
        std::ofstream(dir_ / name) << content;
    }
    // The trailing '/' lets tests build paths by plain concatenation.
    std::string Dir() const { return dir_.string() + "/"; }
    fs::path dir_;
};

TEST_F(VnStdfuFiles, FileExistsAndDeleteFileWithPatterns) {
    Touch("a.tmp");
    Touch("b.tmp");
    Touch("c.txt");
    EXPECT_TRUE(program_files::FileExists(Dir() + "a.tmp"));
    // Wildcards are matched against file names. A folder does not count as a file, and an empty
    // name gives false.
    EXPECT_TRUE(program_files::FileExists(Dir() + "*.tmp"));
    EXPECT_FALSE(program_files::FileExists(Dir() + "*.doc"));
    EXPECT_FALSE(program_files::FileExists(dir_.string()));  // a folder is no file
    EXPECT_TRUE(program_files::DeleteFile(Dir() + "*.tmp"));
    EXPECT_FALSE(fs::exists(dir_ / "a.tmp"));
    EXPECT_FALSE(fs::exists(dir_ / "b.tmp"));
    EXPECT_TRUE(fs::exists(dir_ / "c.txt"));
    // DeleteFile returns false when no file matches the pattern.
    EXPECT_FALSE(program_files::DeleteFile(Dir() + "*.tmp"));  // nothing matched
    EXPECT_FALSE(program_files::FileExists(""));
}

TEST_F(VnStdfuFiles, ImagePathLooksInThePictureFolder) {
    Touch("logo.bmp");
    // PictureFolder is program-wide state, so its value is saved here and restored at the end.
    const std::string saved = Program().PictureFolder;
    Program().PictureFolder = Dir();
    EXPECT_EQ(program_files::ImagePath("logo.bmp"), Dir() + "logo.bmp");
    // Surrounding spaces are trimmed and full paths are accepted as given. A missing or blank name
    // gives "".
    EXPECT_EQ(program_files::ImagePath(" logo.bmp "), Dir() + "logo.bmp");
    EXPECT_EQ(program_files::ImagePath(Dir() + "logo.bmp"), Dir() + "logo.bmp");
    EXPECT_EQ(program_files::ImagePath("nada.bmp"), "");
    EXPECT_EQ(program_files::ImagePath("   "), "");
    Program().PictureFolder = saved;
}

TEST_F(VnStdfuFiles, ReadIniFolders) {
    // The INI file is named after the running executable, read through /proc/self/exe.
    const std::string stem = fs::read_symlink("/proc/self/exe").stem().string();
    Touch(stem + ".INI",
          "[Otra]\nDataPath=/no/\n[VNFiles]\nDataPath=C:\\Kodavi\\Datos\nGraphPath=\nAuxPath=/srv/aux/\n");
    const std::string folder = dir_.string();  // without the trailing separator
    // Only the [VNFiles] section counts. Backslashes become '/' and a trailing separator is added.
    // An empty value, a missing key or a missing INI file all fall back to the folder with a
    // trailing separator.
    EXPECT_EQ(program_files::ReadIni(folder, "DataPath"), "C:/Kodavi/Datos/");
    EXPECT_EQ(program_files::ReadIni(folder, "AuxPath"), "/srv/aux/");
    EXPECT_EQ(program_files::ReadIni(folder, "GraphPath"), Dir());  // empty value: the folder
    EXPECT_EQ(program_files::ReadIni(folder, "MenuPath"), Dir());   // missing key: the folder
    EXPECT_EQ(program_files::ReadIni(Dir() + "nowhere", "DataPath"), Dir() + "nowhere/");
}

TEST(VnStdfuHelpers, SmallOnes) {
    EXPECT_TRUE(field_text::IsControlChar(8));
    EXPECT_FALSE(field_text::IsControlChar(32));
    EXPECT_EQ(field_text::AfterColon("Error:algo"), "algo");
    // AfterColon keeps the text after the last colon, and the whole text when there is none.
    EXPECT_EQ(field_text::AfterColon("a:b:c"), "c");
    EXPECT_EQ(field_text::AfterColon("abc"), "abc");
    EXPECT_TRUE(std::regex_match(field_text::RandomName(), std::regex("[0-9]{5}_vn")));

    int waited = -1;
    // A recording handler replaces the real sleep so the test does not wait 800 ms. The previous
    // handler is restored afterwards.
    auto previous = field_text::SetSleepHandler([&](int ms) { waited = ms; });
    field_text::Sleep(800);
    EXPECT_EQ(waited, 800);
    field_text::SetSleepHandler(previous);
}

}  // namespace
