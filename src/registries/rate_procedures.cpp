#include "registries/rate_procedures.h"

#include "runtime/database/error_translation.h"

namespace kodavi {

namespace {

// Adds one row of COTIZACIONES; the new key, or 0 when any step failed (the
// failure is noted and not shown).
Money AddRate(Database& db, Money currency, Date date, const Money* amount) {
    try {
        auto rs = db.OpenTable("COTIZACIONES", "ICOTIZACIONES");
        rs->AddNew();
        Transaction tx(db);
        rs->Set("MonedaId", Value(currency));
        rs->Set("CotizacionesFecha", Value(date));
        if (amount) rs->Set("CotizacionesImporte", Value(*amount));
        rs->Update();
        tx.Commit();
        Money key;
        if (auto b = rs->LastModified()) {
            rs->SetBookmark(*b);
            key = Money::fromInt(rs->Get("CotizacionesId").toInt());
        }
        db.Idle();
        return key;
    } catch (const DaoError& e) {
        VN_LOCFU_MOD::LastErrorNumber() = e.number();
        VN_LOCFU_MOD::LastErrorText() = e.what();
        return Money();
    }
}

}  // namespace

namespace PAGREGACOTIZ_MOD {
void Execute(Database& db, Money& key, Money currency, Date date) {
    key = AddRate(db, currency, date, nullptr);
}
}  // namespace PAGREGACOTIZ_MOD

namespace PINSCOTIZACION_MOD {
void Execute(Database& db, const Money& currency, const Date& date, const Money& rate) {
    AddRate(db, currency, date, &rate);
}
}  // namespace PINSCOTIZACION_MOD

namespace PBORRACOTIZ_MOD {
void Execute(Database& db, const Money& key) {
    try {
        auto rs = db.OpenTable("COTIZACIONES", "ICOTIZACIONES");
        rs->Seek(">=", {Value(static_cast<int64_t>(key.raw() / Money::kScale))});
        db.Idle();
        if (rs->NoMatch() || Money::fromInt(rs->Get("CotizacionesId").toInt()) != key) return;
        if (vn_stdfu_mod::EditRecord(*rs)) rs->Refresh();
        if (rs->editMode() != Recordset::EditMode::None) rs->CancelUpdate();
        rs->Delete();
        db.Idle();
    } catch (const DaoError& e) {
        VN_LOCFU_MOD::HandleError(e);
    }
}
}  // namespace PBORRACOTIZ_MOD

}  // namespace kodavi
