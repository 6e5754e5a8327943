/*
 * Walks PARAMETROS in index order and writes one field into each row it can edit, inside a nested
 * transaction, yielding to the windows between rows so long tables do not freeze them.
 */
#include "agents/parameters_rows.h"

#include "parameters/param_section.h"
#include "runtime/database/error_translation.h"
#include "runtime/screens/ui_yield.h"

namespace kodavi {

int SetInEveryParametersRow(Database& db, const std::string& field, const Value& value) {
    Transaction tx(db);
    auto rs = db.OpenTable("PARAMETROS", "IPARAMETROS");
    UiYield yield;
    int seen = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        ++seen;
        // EditRecord waits out locks of other programs and re-reads the row.
        lock_wait::EditRecord(*rs);
        // A row the lock wait left outside edit mode is counted but not written.
        if (rs->editMode() == Recordset::EditMode::Edit) {
            try {
                rs->Set(field, value);
                rs->Update();
            } catch (const DaoError& e) {
                rs->CancelUpdate();
                // Only a refusal of this row is absorbed, after its edit is cancelled; any other
                // error escapes before Commit, so tx writes nothing.
                if (!param_section::IsRefusedRow(e)) throw;
            }
        }
        yield.Step();
    }
    tx.Commit();
    // seen includes skipped and refused rows, so it is zero only for an empty table.
    return seen;
}

}  // namespace kodavi
