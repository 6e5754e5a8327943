#include "printing/amount_words.h"

#include "printing/pimp2text_mod.h"

namespace kodavi {

std::string TotalInWords(Money total) {
    if (total < Money()) return std::string(75, '-');
    std::string words;
    PIMP2TEXT_MOD::Execute(total, words);
    return words;
}

}  // namespace kodavi
