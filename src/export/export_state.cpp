/*
 * Writes the declarations' export tick, sent mark and presentation sequence with SQL against
 * DECJURESCRIBANOSSELLOS and PARAMETROS; each routine with more than one statement wraps them in
 * one Transaction that is committed at the end.
 */
#include "export/export_state.h"

#include "runtime/values/clock.h"

namespace kodavi {

namespace export_tick {

void Execute(Database& db, Money key, int16_t tick) {
    // The Money key becomes the integer id by dividing its raw value by Money::kScale, so a key of
    // 42 matches id 42; any tick other than 1 is written as 0.
    db.Execute("UPDATE DECJURESCRIBANOSSELLOS SET DecJurEscribanosSellosMarca = ? WHERE DecJurEscribanosSellosid = ?",
               {Value(int64_t{tick == 1 ? 1 : 0}), Value(key.raw() / Money::kScale)});
}

void StoreListTicks(Database& db, const std::vector<std::pair<Money, int16_t>>& rows) {
    Transaction t(db);
    db.Execute("UPDATE DECJURESCRIBANOSSELLOS SET DecJurEscribanosSellosMarca = 0 "
               "WHERE DecJurEscribanosSellosMarca <> 0");
    for (const auto& [key, tick] : rows) Execute(db, key, tick);
    t.Commit();
}

void ClearTicks(Database& db) {
    Transaction t(db);
    db.Execute("UPDATE DECJURESCRIBANOSSELLOS SET DecJurEscribanosSellosMarca = 0 "
               "WHERE DecJurEscribanosSellosMarca <> 0");
    t.Commit();
}

}  // namespace export_tick

namespace export_mark {

void Execute(Database& db) {
    Transaction t(db);
    // This marking must come before the clearing below, because it picks the declarations by their
    // tick; the Enviado <> 1 test leaves an earlier sending date untouched.
    db.Execute("UPDATE DECJURESCRIBANOSSELLOS SET DecJurEscribanosSellosEnviado = 1, "
               "DecJurEscribanosSellosFEnvio = ? "
               "WHERE DecJurEscribanosSellosMarca = 1 AND DecJurEscribanosSellosEnviado <> 1",
               {Value(Clock::today())});
    db.Execute("UPDATE DECJURESCRIBANOSSELLOS SET DecJurEscribanosSellosMarca = 0 "
               "WHERE DecJurEscribanosSellosMarca <> 0");
    t.Commit();
}

}  // namespace export_mark

namespace export_sequence {

void Execute(Database& db, Money& sequence) {
    sequence = Money();
    Transaction t(db);
    auto rows = db.Select("SELECT ParametrosId, ParametrosSecPres FROM PARAMETROS ORDER BY ParametrosId");
    // The new values are gathered first and the result set is released before any UPDATE runs;
    // with rows 1→7 and 2→9, both become 8 and 10 and the answer is 10.
    std::vector<std::pair<int64_t, Money>> next;
    for (; !rows->Eof(); rows->MoveNext())
        next.emplace_back(rows->Get(0).toInt(), rows->Get(1).toMoney() + Money::fromInt(1));
    rows.reset();
    for (const auto& [id, value] : next) {
        db.Execute("UPDATE PARAMETROS SET ParametrosSecPres = ? WHERE ParametrosId = ?", {Value(value), Value(id)});
        sequence = value;
    }
    t.Commit();
}

}  // namespace export_sequence

}  // namespace kodavi
