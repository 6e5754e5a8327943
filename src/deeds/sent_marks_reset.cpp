#include "deeds/sent_marks_reset.h"

#include "runtime/values/date.h"
#include "runtime/values/value.h"

namespace kodavi::sent_marks_reset {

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

}  // namespace kodavi::sent_marks_reset
