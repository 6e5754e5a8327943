/*
 * Each function opens PARAMETROS afresh. The readers position on the first or last row and return
 * nullopt when the table is empty. SetInEveryRow walks all rows inside one Transaction and commits
 * once at the end.
 */
#include "parameters/parametros_record.h"

#include "parameters/param_section.h"
#include "runtime/database/error_translation.h"

namespace kodavi::parametros_record {

bool HasRow(Database& db) {
    auto rs = db.OpenTable(kTable);
    return !rs->Eof();
}

std::optional<Value> ReadLast(Database& db, std::string_view field) {
    auto rs = db.OpenTable(kTable);
    // On an empty table Eof stays true after MoveLast, so the check follows the move.
    rs->MoveLast();
    if (rs->Eof()) return std::nullopt;
    return rs->Get(field);
}

std::optional<Value> ReadFirst(Database& db, std::string_view field) {
    auto rs = db.OpenTable(kTable);
    if (rs->Eof()) return std::nullopt;
    return rs->Get(field);
}

int SetInEveryRow(Database& db, const std::vector<std::pair<std::string, Value>>& fields) {
    Transaction t(db);
    auto rs = db.OpenTable(kTable);
    int written = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        // EditRecord waits out locks of other programs and re-reads the row.
        lock_wait::EditRecord(*rs);
        // A row that is still not in Edit mode after the lock wait is skipped and not counted.
        if (rs->editMode() != Recordset::EditMode::Edit) continue;
        try {
            for (const auto& [name, value] : fields) rs->Set(name, value);
            rs->Update();
            ++written;
        } catch (const DaoError& e) {
            rs->CancelUpdate();
            // Any other error leaves the loop before Commit.
            if (!param_section::IsRefusedRow(e)) throw;
        }
    }
    t.Commit();
    return written;
}

}  // namespace kodavi::parametros_record
