/*
 * Spells a money amount as upper-case Spanish words, with its cents written as a fraction of 100.
 * Execute takes the magnitude, rounds it to cents and calls Words. Words cuts the whole part into
 * five groups of three digits, from billions down to units. It then joins the words GroupToWords
 * gives for each group, trimming blanks between the pieces with Append and Glue.
 */
#include "printing/amount_in_words.h"

#include <cctype>
#include <cstdint>

#include "runtime/values/trim.h"

namespace kodavi::amount_in_words {

namespace {

const char* const kHundreds[10] = {"",           "ciento ",     "doscientos ",
                                   "trescientos ", "cuatrocientos ", "quinientos ",
                                   "seiscientos ", "setecientos ", "ochocientos ",
                                   "novecientos "};
const char* const kTens[10] = {"", "", "veinti", "treinta ", "cuarenta ", "cincuenta ",
                               "sesenta ", "setenta ", "ochenta ", "noventa "};
const char* const kTeens[10] = {"diez ",    "once ",       "doce ",       "trece ",
                                "catorce ", "quince ",     "dieciseis ",  "diecisiete ",
                                "dieciocho ", "diecinueve "};
const char* const kUnits[10] = {"",      "un ",   "dos ",  "tres ", "cuatro ",
                                "cinco ", "seis ", "siete ", "ocho ", "nueve "};
// Indexed by k, the word placed after a group of that magnitude; index 0 is unused because k runs
// from 1 to 5.
const char* const kMagnitude[6] = {"", " ", "mil ", "millon ", "mil ", "billon "};

// W without trailing blanks, one blank, the piece.
void Append(std::string& w, const std::string& piece) { w = TrimTrailingBlanks(w) + " " + piece; }

// Glued to the end of W, trailing blanks of W dropped first.
void Glue(std::string& w, const std::string& piece) { w = TrimTrailingBlanks(w) + piece; }

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Words of a non-negative whole number and its cents (0..99).
std::string Words(int64_t whole, int64_t cents) {
    constexpr int64_t kBillion = 1'000'000'000'000;
    constexpr int64_t kThousandMillion = 1'000'000'000;
    constexpr int64_t kMillion = 1'000'000;
    int64_t groups[6] = {};
    int64_t rest = whole;
    // Example: 1234567 gives groups[3]=1, groups[2]=234, groups[1]=567, and 0 for the others.
    groups[5] = rest / kBillion;
    rest %= kBillion;
    groups[4] = rest / kThousandMillion;
    rest %= kThousandMillion;
    groups[3] = rest / kMillion;
    rest %= kMillion;
    groups[2] = rest / 1000;
    groups[1] = rest % 1000;

    std::string result;
    for (int k = 5; k >= 1; --k)
        result = TrimTrailingBlanks(result) + GroupToWords(static_cast<int>(groups[k]), k, groups[4] != 0);
    result = TrimBlanks(result);
    result = TrimTrailingBlanks(result) + " con " + std::to_string(cents) + "/100";
    return Upper(result);
}

}  // namespace

std::string GroupToWords(int group, int k, bool group4NonZero) {
    std::string w;
    const int h = group / 100;
    const int t = (group / 10) % 10;
    const int u = group % 10;

    // Exactly 100 is "cien"; 101 to 199 use "ciento".
    if (group == 100) {
        Append(w, "cien ");
    } else if (h >= 1 && h <= 9) {
        Append(w, kHundreds[h]);
    }

    if (t == 1) {
        Append(w, kTeens[u]);
    } else if (t == 2) {
        Append(w, u == 0 ? "veinte " : "veinti");
    } else if (t >= 3 && t <= 9) {
        Append(w, kTens[t]);
    }

    // Only from thirty up are tens and units joined by "y"; in the twenties the unit is glued onto
    // "veinti".
    if (u > 0 && t > 2) Append(w, "y");

    // A thousand is "mil", never "un mil".
    if (u > 0 && t != 1 && !(group == 1 && (k == 2 || k == 4))) {
        if (t == 2)
            Glue(w, kUnits[u]);  // veintiun, veintidos...
        else
            Append(w, kUnits[u]);
    }

    // A group of 0 adds no magnitude word, except millions under a nonzero thousands-of-millions
    // group: 5000000000 reads "cinco mil millones".
    if (group > 0 || (k == 3 && group4NonZero)) {
        Append(w, kMagnitude[k]);
        const bool plural = ((k == 3 || k == 5) && group > 1) || (k == 3 && group4NonZero);
        if (plural) Glue(w, "es ");
    }

    // A units group ending in one, but not eleven, reads "uno": 21 gives "veintiun", then "o".
    if (k == 1 && t != 1 && u == 1) Glue(w, "o");
    return w;
}

void Execute(Money amount, std::string& result) {
    if (amount.isZero()) {
        result = "cero";
        return;
    }
    const bool negative = amount < Money();
    // The magnitude in unsigned arithmetic: the most negative amount has no
    // positive twin in the signed type.
    const uint64_t raw = negative ? 0 - static_cast<uint64_t>(amount.raw())
                                  : static_cast<uint64_t>(amount.raw());
    int64_t whole = static_cast<int64_t>(raw / Money::kScale);
    const int64_t fraction = static_cast<int64_t>(raw % Money::kScale);  // ten-thousandths
    // Cents to the nearest, ties to even.
    int64_t cents = fraction / 100;
    const int64_t rem = fraction % 100;
    // Example: a fraction of 3450 gives cents 34 and rem 50; 34 is even, so it stays 34. A
    // fraction of 3550 rounds to 36.
    if (rem > 50 || (rem == 50 && (cents & 1) != 0)) ++cents;
    // 0.995 and above round to a whole unit more, not to "100/100".
    if (cents == 100) {
        ++whole;
        cents = 0;
    }
    result = Words(whole, cents);
    // The sign goes ahead of the trimmed words, which Words has already put in capitals.
    if (negative) result = "MENOS " + TrimBlanks(result);
}

}  // namespace kodavi::amount_in_words
