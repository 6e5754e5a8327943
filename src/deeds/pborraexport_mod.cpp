#include "deeds/pborraexport_mod.h"

#include "runtime/values/date.h"
#include "runtime/values/value.h"

namespace kodavi::PBORRAEXPORT_MOD {

void Execute(Database& db) {
    // One statement in one transaction: a failure part-way leaves every
    // declaration as it was, never some cleared and some still sent.
    Transaction t(db);
    db.Execute(
        "UPDATE DECJURESCRIBANOSSELLOS SET DecJurEscribanosSellosEnviado = 0, "
        "DecJurEscribanosSellosFEnvio = ? WHERE DecJurEscribanosSellosEnviado = 1",
        {Value(Date())});
    t.Commit();
}

}  // namespace kodavi::PBORRAEXPORT_MOD
