/*
 * Checks the Spanish amount-in-words formatter. The cases cover zero to billions, cents rounding
 * with a carry into the whole part, negative amounts, the two extreme raw values, and the
 * per-group helper. Words wraps Execute with an output that already holds text, so every case also
 * proves the result replaces that text.
 */
#include <gtest/gtest.h>

#include "printing/amount_in_words.h"
#include "support/calc_fixtures.h"

namespace kodavi {
namespace {

std::string Words(const char* amount) {
    // The output starts non-empty, so a result appended to it would fail every case.
    std::string out = "previous";
    amount_in_words::Execute(testing::Amount(amount), out);
    return out;
}

// Zero alone is lower-case "cero" with no cents. Below one, the whole part is empty, so the text
// starts " CON". Cents have no leading zero (5/100). 1000 reads MIL, not UN MIL. A thousand
// millions is MIL MILLONES, and BILLON starts only at 10^12.
TEST(AmountInWords, FromZeroToBillions) {
    struct Case {
        const char* amount;
        const char* words;
    } cases[] = {
        {"0", "cero"},
        {"0.50", " CON 50/100"},
        {"0.0001", " CON 0/100"},
        {"1", "UNO CON 0/100"},
        {"10.05", "DIEZ CON 5/100"},
        {"15", "QUINCE CON 0/100"},
        {"16", "DIECISEIS CON 0/100"},
        {"20", "VEINTE CON 0/100"},
        {"21", "VEINTIUNO CON 0/100"},
        {"22", "VEINTIDOS CON 0/100"},
        {"29", "VEINTINUEVE CON 0/100"},
        {"31", "TREINTA Y UNO CON 0/100"},
        {"99", "NOVENTA Y NUEVE CON 0/100"},
        {"100", "CIEN CON 0/100"},
        {"101", "CIENTO UNO CON 0/100"},
        {"200", "DOSCIENTOS CON 0/100"},
        {"555", "QUINIENTOS CINCUENTA Y CINCO CON 0/100"},
        {"1000", "MIL CON 0/100"},
        {"1001", "MIL UNO CON 0/100"},
        {"1100", "MIL CIEN CON 0/100"},
        {"1234.50", "MIL DOSCIENTOS TREINTA Y CUATRO CON 50/100"},
        {"21000", "VEINTIUN MIL CON 0/100"},
        {"21001", "VEINTIUN MIL UNO CON 0/100"},
        {"100000", "CIEN MIL CON 0/100"},
        {"101000", "CIENTO UN MIL CON 0/100"},
        {"1000000", "UN MILLON CON 0/100"},
        {"1000021", "UN MILLON VEINTIUNO CON 0/100"},
        {"1234567.89",
         "UN MILLON DOSCIENTOS TREINTA Y CUATRO MIL QUINIENTOS SESENTA Y SIETE CON 89/100"},
        {"2500000", "DOS MILLONES QUINIENTOS MIL CON 0/100"},
        {"31000000", "TREINTA Y UN MILLONES CON 0/100"},
        {"1000000000", "MIL MILLONES CON 0/100"},
        {"1001000000", "MIL UN MILLONES CON 0/100"},
        {"2000000000", "DOS MIL MILLONES CON 0/100"},
        {"5000000000", "CINCO MIL MILLONES CON 0/100"},
        {"1000000000000", "UN BILLON CON 0/100"},
        {"2000000000000", "DOS BILLONES CON 0/100"},
        {"999999999999.99",
         "NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE MILLONES NOVECIENTOS "
         "NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE CON 99/100"},
    };
    for (const Case& c : cases) EXPECT_EQ(Words(c.amount), c.words) << c.amount;
}

// Cents round half to even: 10.125 gives 12, 10.135 gives 14, and 10.1251 is past the half, so it
// gives 13. When the cents reach 100, as with 124.995, they carry into the whole part and print as
// 0/100.
TEST(AmountInWords, CentsRoundTiesToEvenAndCarryIntoTheWholePart) {
    struct Case {
        const char* amount;
        const char* words;
    } cases[] = {
        {"10.125", "DIEZ CON 12/100"},
        {"10.135", "DIEZ CON 14/100"},
        {"10.1251", "DIEZ CON 13/100"},
        {"124.9949", "CIENTO VEINTICUATRO CON 99/100"},
        // Cents that round to 100 make one unit more.
        {"124.995", "CIENTO VEINTICINCO CON 0/100"},
        {"0.995", "UNO CON 0/100"},
        {"999.9999", "MIL CON 0/100"},
        {"999999.995", "UN MILLON CON 0/100"},
    };
    for (const Case& c : cases) EXPECT_EQ(Words(c.amount), c.words) << c.amount;
}

// The sign becomes a leading MENOS, and the rest reads as the absolute amount, including the carry
// of -0.995.
TEST(AmountInWords, NegativeAmountsReadWithMenos) {
    EXPECT_EQ(Words("-1234.50"), "MENOS MIL DOSCIENTOS TREINTA Y CUATRO CON 50/100");
    EXPECT_EQ(Words("-21"), "MENOS VEINTIUNO CON 0/100");
    EXPECT_EQ(Words("-0.995"), "MENOS UNO CON 0/100");
}

// INT64_MAX reads as 922337203685477 with 58 cents, so raw values carry four decimals. INT64_MIN,
// which has no positive int64 counterpart, gives the same words after MENOS. The second call
// reuses out and must replace it.
TEST(AmountInWords, TheWidestAmountsOfBothSigns) {
    const std::string words =
        "NOVECIENTOS VEINTIDOS BILLONES TRESCIENTOS TREINTA Y SIETE MIL DOSCIENTOS TRES "
        "MILLONES SEISCIENTOS OCHENTA Y CINCO MIL CUATROCIENTOS SETENTA Y SIETE CON 58/100";
    std::string out;
    amount_in_words::Execute(Money::fromRaw(INT64_MAX), out);
    EXPECT_EQ(out, words);
    amount_in_words::Execute(Money::fromRaw(INT64_MIN), out);
    EXPECT_EQ(out, "MENOS " + words);
}

// Lower case here. Each non-empty piece starts with a blank, and a scale word is followed by one.
// A zero in group 1 gives nothing, while a zero in group 3 with the flag set still gives "
// millones ".
TEST(AmountInWords, GroupWordsStartWithABlank) {
    EXPECT_EQ(amount_in_words::GroupToWords(0, 1, false), "");
    EXPECT_EQ(amount_in_words::GroupToWords(0, 3, true), " millones ");
    EXPECT_EQ(amount_in_words::GroupToWords(1, 2, false), " mil ");
    EXPECT_EQ(amount_in_words::GroupToWords(1, 3, false), " un millon ");
    EXPECT_EQ(amount_in_words::GroupToWords(21, 1, false), " veintiuno");
}

}  // namespace
}  // namespace kodavi
