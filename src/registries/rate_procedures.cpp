/*
 * Adds, deletes and looks up rows of COTIZACIONES, each rate known by its CotizacionesId. Both
 * adding procedures go through AddRate and differ only in whether an amount is stored. The blank
 * delete reads the stored amount, then hands the key to the plain delete, which seeks the row
 * again by its index.
 */
#include "registries/rate_procedures.h"

#include "runtime/database/error_translation.h"

namespace kodavi {

namespace {

// Adds one row of COTIZACIONES; the new key, or 0 when any step failed (the
// failure is noted and not shown).
Money AddRate(Database& db, Money currency, Date date, const Money* amount) {
    try {
        auto rs = db.OpenTable("COTIZACIONES", "ICOTIZACIONES");
        // The new row is started before the transaction opens; Update stores it and Commit makes
        // it permanent.
        rs->AddNew();
        Transaction tx(db);
        rs->Set("MonedaId", Value(currency));
        rs->Set("CotizacionesFecha", Value(date));
        if (amount) rs->Set("CotizacionesImporte", Value(*amount));
        rs->Update();
        tx.Commit();
        Money key;
        // The key is read back through the bookmark of the last modified row; when there is none,
        // the key stays 0, the same value the callers get for a failed insert.
        if (auto b = rs->LastModified()) {
            rs->SetBookmark(*b);
            key = Money::fromInt(rs->Get("CotizacionesId").toInt());
        }
        db.Idle();
        return key;
    } catch (const DaoError& e) {
        // The error is only recorded for later inquiry, not shown, so the caller learns of it
        // through the 0 key alone.
        db_errors::LastErrorNumber() = e.number();
        db_errors::LastErrorText() = e.what();
        return Money();
    }
}

}  // namespace

namespace exchange_rate_add {
void Execute(Database& db, Money& key, Money currency, Date date) {
    key = AddRate(db, currency, date, nullptr);
}
}  // namespace exchange_rate_add

namespace exchange_rate_insert {
void Execute(Database& db, const Money& currency, const Date& date, const Money& rate) {
    AddRate(db, currency, date, &rate);
}
}  // namespace exchange_rate_insert

namespace exchange_rate_delete {
void Execute(Database& db, const Money& key) {
    try {
        auto rs = db.OpenTable("COTIZACIONES", "ICOTIZACIONES");
        // The Money key becomes the integer id by dividing its raw value by the scale. Seek ">="
        // lands on the first id at or above it, so the next line must check equality: with ids 12
        // and 15 stored, key 13 lands on 15 and nothing is deleted.
        rs->Seek(">=", {Value(static_cast<int64_t>(key.raw() / Money::kScale))});
        db.Idle();
        if (rs->NoMatch() || Money::fromInt(rs->Get("CotizacionesId").toInt()) != key) return;
        if (lock_wait::EditRecord(*rs)) rs->Refresh();
        // No pending edit may remain when Delete runs.
        if (rs->editMode() != Recordset::EditMode::None) rs->CancelUpdate();
        rs->Delete();
        db.Idle();
    } catch (const DaoError& e) {
        db_errors::HandleError(e);
    }
}
}  // namespace exchange_rate_delete

namespace exchange_rate_delete_blank {
void Execute(Database& db, const Money& key) {
    // A key of 0 or below never names a stored rate, so no query is made.
    if (key <= Money()) return;
    try {
        auto q = db.Select("SELECT CotizacionesImporte FROM COTIZACIONES WHERE CotizacionesId = ?",
                           {Value(static_cast<int64_t>(key.raw() / Money::kScale))});
        if (q->Eof() || !q->Get(0).toMoney().isZero()) return;
    } catch (const DaoError& e) {
        db_errors::HandleError(e);
        return;
    }
    // The plain delete seeks the key again on its own; the query above only decided whether to
    // call it.
    exchange_rate_delete::Execute(db, key);
}
}  // namespace exchange_rate_delete_blank

namespace exchange_rate_of_day {
std::optional<Money> Execute(Database& db, const Money& currency, const Date& day) {
    std::optional<Money> rate;
    auto q = db.Select(
        "SELECT CotizacionesFecha, CotizacionesImporte FROM COTIZACIONES WHERE MonedaId = ? "
        "ORDER BY CotizacionesId",
        {Value(currency)});
    // Every row of the currency is read in key order and each match overwrites rate, so the last
    // one of that day wins; an empty day matches none. Database errors here are not caught and
    // reach the caller.
    for (; !q->Eof(); q->MoveNext())
        if (q->Get(0).toDate().dateOnly() == day.dateOnly() && !day.isEmpty() &&
            !q->Get(1).toMoney().isZero())
            rate = q->Get(1).toMoney();
    return rate;
}
}  // namespace exchange_rate_of_day

}  // namespace kodavi
