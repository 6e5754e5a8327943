#include "printing/declaration_fine.h"

#include "runtime/database/error_translation.h"
#include "runtime/values/value.h"

namespace kodavi::declaration_fine {

bool Execute(Database& db, Money declarationId, Money fine) {
    try {
        Transaction tx(db);
        auto rs = db.OpenTable("DECJURESCRIBANOSSELLOS", "IDECJURESCRIBANOSSELLOS");
        rs->Seek(">=", {Value(declarationId)});
        // The first key at or above the one asked for counts only when it is
        // that key: a missing declaration never passes its fine to the next.
        if (rs->NoMatch() || rs->Get("DecJurEscribanosSellosid").toMoney() != declarationId)
            return false;
        lock_wait::EditRecord(*rs);
        if (rs->editMode() != Recordset::EditMode::Edit) return false;
        try {
            rs->Set("DecJurEscribanosSellosMulta", Value(fine));
            rs->Update();
        } catch (const DaoError&) {
            rs->CancelUpdate();
            return false;
        }
        tx.Commit();
        return true;
    } catch (const DaoError&) {
        return false;
    }
}

}  // namespace kodavi::declaration_fine
