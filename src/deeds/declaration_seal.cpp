#include "deeds/declaration_seal.h"

#include "deeds/control_sum.h"
#include "runtime/database/error_translation.h"

namespace kodavi::declaration_seal {

bool Execute(Database& db, const Money& key) {
    Money sum;
    control_sum::Execute(db, key, sum);

    auto rs = db.OpenTable("DECJURESCRIBANOSSELLOS", "IDECJURESCRIBANOSSELLOS");
    rs->Seek(">=", {Value(key)});
    if (rs->NoMatch() || !rs->HasCurrent() || rs->Eof()) return false;
    if (rs->Get("DecJurEscribanosSellosid").toMoney() != key) return false;

    try {
        // Bounded: a lock held beyond the wait limit gives up. After a wait
        // the row may have changed: compute its sum again.
        if (lock_wait::EditRecord(*rs)) control_sum::Execute(db, key, sum);
    } catch (const DaoError&) {
        return false;
    }
    if (rs->editMode() != Recordset::EditMode::Edit) return false;
    try {
        Transaction t(db);
        rs->Set("DecJurEscribanosSellosChk", sum.toDouble());
        rs->Update();
        t.Commit();
    } catch (const DaoError&) {
        rs->CancelUpdate();
        return false;
    }
    return true;
}

}  // namespace kodavi::declaration_seal
