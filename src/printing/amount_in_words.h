// PIMP2TEXT_MOD — an amount in Spanish words
#pragma once
// A money amount in Spanish words, as the certificate, the receipts and the
// college slip print it: "MIL DOSCIENTOS TREINTA Y CUATRO CON 50/100".
#include <string>

#include "runtime/values/money.h"

namespace kodavi::amount_in_words {

// Exactly 0 gives "cero". The cents are rounded ties to even; cents that
// round to 100 carry into the whole part. A negative amount reads as
// "MENOS " followed by the words of its magnitude.
void Execute(Money amount, std::string& result);

// Words of one group of three digits (0..999) of magnitude k (5 billions,
// 4 thousands of millions, 3 millions, 2 thousands, 1 units); group4NonZero
// tells whether the thousands-of-millions group is not zero. The words start
// with a blank.
std::string GroupToWords(int group, int k, bool group4NonZero);

}  // namespace kodavi::amount_in_words
