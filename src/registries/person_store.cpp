// The person procedures: add, rewrite and delete one person row.
#include "registries/person_insert.h"
#include "registries/person_delete.h"
#include "registries/person_update.h"
#include "runtime/database/error_translation.h"

namespace kodavi {

namespace {

constexpr const char* kTable = "CONTRIBUYENTESSELLOS";
constexpr const char* kIndex = "ICONTRIBUYENTESSELLOS";
constexpr const char* kKey = "ContribuyentesSellosid";

void SetFields(Recordset& rs, const PersonRecord& p) {
    rs.Set("ContribuyentesSellosNombreRs", Value(p.name));
    rs.Set("DocCod", Value(p.docType));
    rs.Set("ContribuyentesSellosNroDoc", Value(p.docNumber));
    rs.Set("ContribuyentesSellosCUIT", Value(p.cuit));
    rs.Set("ProCod", Value(p.province));
    rs.Set("LocCod", Value(p.locality));
    rs.Set("CalCod", Value(p.street));
    rs.Set("ContribuyentesSellosNroPuerta", Value(p.door));
    rs.Set("ContribuyentesSellosPiso", Value(p.floor));
    rs.Set("ContribuyentesSellosDto", Value(p.flat));
    rs.Set("ContribuyentesSellosDomicilio", Value(p.address));
    rs.Set("ContribuyentesSellosTipoIva", Value(p.vat));
}

StoreOutcome Failure(const DaoError& e) {
    return {StoreOutcome::Failed, e.number(), e.description()};
}

void CancelPending(Recordset& rs) {
    try {
        if (rs.editMode() != Recordset::EditMode::None) rs.CancelUpdate();
    } catch (...) {
    }
}

// A database error while an existing person row was being changed: a row
// that went meanwhile reads as not found.
StoreOutcome ChangeFailure(const DaoError& e, Recordset* rs) {
    if (rs) CancelPending(*rs);
    if (e.number() == daoerr::kNoCurrentRecord || e.number() == daoerr::kRecordDeleted)
        return StoreOutcome::Of(StoreOutcome::NotFound);
    return Failure(e);
}

// Positions on the person with exactly that key; false when there is none.
bool SeekPerson(Recordset& rs, const Money& key) {
    rs.Seek(">=", {Value(key)});
    return !rs.NoMatch() && rs.Get(kKey).toMoney() == key;
}

// Positions on the person with that key and puts it in edit mode; false when
// there is none or it could not be edited. EditRecord waits out a lock of
// another program and re-reads the row.
bool SeekAndEdit(Recordset& rs, const Money& key) {
    if (!SeekPerson(rs, key)) return false;
    lock_wait::EditRecord(rs);
    return rs.editMode() == Recordset::EditMode::Edit;
}

}  // namespace

namespace person_insert {

StoreOutcome Execute(Database& db, const PersonRecord& person, Money& personKey) {
    personKey = Money();
    std::unique_ptr<Recordset> rs;
    try {
        rs = db.OpenTable(kTable, kIndex);
        Transaction tx(db);
        rs->AddNew();
        SetFields(*rs, person);
        rs->Update();
        rs->SetBookmark(*rs->LastModified());
        const Money key = rs->Get(kKey).toMoney();
        tx.Commit();
        personKey = key;
        return StoreOutcome::Of(StoreOutcome::Written);
    } catch (const DaoError& e) {
        if (rs) CancelPending(*rs);
        return Failure(e);
    }
}

}  // namespace person_insert

namespace person_update {

StoreOutcome Execute(Database& db, const Money& personKey, const PersonRecord& person) {
    std::unique_ptr<Recordset> rs;
    try {
        rs = db.OpenTable(kTable, kIndex);
        if (!SeekAndEdit(*rs, personKey)) return StoreOutcome::Of(StoreOutcome::NotFound);
        Transaction tx(db);
        SetFields(*rs, person);
        rs->Update();
        tx.Commit();
        return StoreOutcome::Of(StoreOutcome::Written);
    } catch (const DaoError& e) {
        return ChangeFailure(e, rs.get());
    }
}

}  // namespace person_update

namespace person_delete {

StoreOutcome Execute(Database& db, const Money& personKey) {
    std::unique_ptr<Recordset> rs;
    try {
        rs = db.OpenTable(kTable, kIndex);
        if (!SeekAndEdit(*rs, personKey)) return StoreOutcome::Of(StoreOutcome::NotFound);
        rs->CancelUpdate();
        rs->Delete();
        return StoreOutcome::Of(StoreOutcome::Written);
    } catch (const DaoError& e) {
        return ChangeFailure(e, rs.get());
    }
}

}  // namespace person_delete

}  // namespace kodavi
