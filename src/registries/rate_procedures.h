// PAGREGACOTIZ_MOD, PINSCOTIZACION_MOD, PBORRACOTIZ_MOD — the exchange-rate procedures
#pragma once
// The procedures that write exchange rates outside the rate screen: a
// placeholder rate (currency and date, no amount) that the deed panel adds
// when a declaration's currency has no rate for its date, a complete rate
// from the add-rate dialog, and the deletion of one rate by its key (any,
// or only a placeholder still blank). None of them shows anything; a failed
// write leaves the table as it was.
#include <optional>

#include "runtime/database/dao.h"
#include "runtime/values/date.h"
#include "runtime/values/money.h"

namespace kodavi {

namespace exchange_rate_add {
// Adds a rate of `currency` on `date` without an amount (it reads as 0) in
// its own transaction and returns its CotizacionesId in `key`; 0 when the
// insert failed. Two calls with the same currency and date add two rows.
void Execute(Database& db, Money& key, Money currency, Date date);
}  // namespace exchange_rate_add

namespace exchange_rate_insert {
// Adds a complete rate in its own transaction. The arguments are not
// checked (the caller passes only amounts above 0) and stay unchanged.
void Execute(Database& db, const Money& currency, const Date& date, const Money& rate);
}  // namespace exchange_rate_insert

namespace exchange_rate_delete {
// Deletes the rate with that key, whatever its amount, waiting out a lock
// held by another program; a key that is not stored (0 included) deletes
// nothing. The decision to delete only rates of 0 is the caller's.
void Execute(Database& db, const Money& key);
}  // namespace exchange_rate_delete

namespace exchange_rate_delete_blank {
// Deletes the rate with that key only while its stored amount is 0: the
// placeholder its caller added and nobody filled. A rate with an amount, or
// a key that is not stored, is left alone.
void Execute(Database& db, const Money& key);
}  // namespace exchange_rate_delete_blank

namespace exchange_rate_of_day {
// The rate of the currency stored for the day (the last of that day in key
// order); nullopt when there is none or the day is empty. A row of amount 0
// is a placeholder nobody filled, never a rate.
std::optional<Money> Execute(Database& db, const Money& currency, const Date& day);
}  // namespace exchange_rate_of_day

}  // namespace kodavi
