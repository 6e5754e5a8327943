/*
 * Gives a negative total 75 dashes, and any other total the Spanish words from amount_in_words.
 */
#include "printing/amount_words.h"

#include "printing/amount_in_words.h"

namespace kodavi {

std::string TotalInWords(Money total) {
    if (total < Money()) return std::string(75, '-');
    std::string words;
    amount_in_words::Execute(total, words);
    return words;
}

}  // namespace kodavi
