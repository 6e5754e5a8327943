#pragma once
// The total in words as the certificate panel and the college slip show it:
// the words of amount_in_words for 0 ("cero") and above, and for a negative
// total the line of 75 dashes the receipts print.
#include <string>

#include "runtime/values/money.h"

namespace kodavi {

std::string TotalInWords(Money total);

}  // namespace kodavi
