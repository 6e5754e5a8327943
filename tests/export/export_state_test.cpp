/*
 * Checks the export state operations against a fresh database seeded by the export fixtures:
 * replacing and clearing each declaration's tick, marking ticked declarations as sent, and
 * advancing the presentation sequence in PARAMETROS. Each test reads the declaration table back
 * through States(). States() renders Marca, Enviado and the sending date of each row in key order,
 * so one expected list of five strings pins every declaration at once. The fixed clock supplies
 * "today" for the sent-date checks.
 */
#include <gtest/gtest.h>

#include "export/export_state.h"
#include "export_fixtures.h"
#include "runtime/values/clock.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

using Strings = std::vector<std::string>;

class ExportState : public ::testing::Test {
protected:
    void SetUp() override {
        export_fixtures::AddReferences(db());
        // keys holds the declaration keys in row order, so keys[0] to keys[4] match the five
        // States() entries.
        keys = export_fixtures::AddDeclarations(db());  // ticked: 1, 3, 4 (sent on 01/10/2026), 5
    }
    Database& db() { return fresh.db(); }
    // Marca|Enviado|FEnvio of every declaration in key order.
    Strings States() {
        Strings out;
        auto q = db().Select("SELECT DecJurEscribanosSellosMarca, DecJurEscribanosSellosEnviado, "
                             "DecJurEscribanosSellosFEnvio FROM DECJURESCRIBANOSSELLOS ORDER BY DecJurEscribanosSellosid");
        // An empty FEnvio renders as an empty text, which is why every unsent row ends in a bare
        // "|".
        for (; !q->Eof(); q->MoveNext())
            out.push_back(q->Get(0).toText() + "|" + q->Get(1).toText() + "|" + q->Get(2).toDate().toDMY());
        return out;
    }
    testing::FreshDatabase fresh;
    // The time is just before midnight, so the marking test can show that the stored sending date
    // drops the time of day.
    FixedClock clock{Date::fromYMDHMS(2026, 12, 12, 23, 59, 0)};
    std::vector<Money> keys;
};

TEST_F(ExportState, TheListsTicksReplaceEveryStoredTick) {
    // StoreListTicks clears every tick and then applies the pairs. Rows 3 and 5 were ticked by the
    // fixtures but are not in the list, so they become 0, and only keys[1] ends up ticked.
    export_tick::StoreListTicks(db(), {{keys[0], 0}, {keys[1], 1}});
    EXPECT_EQ(States(), (Strings{"0|0|", "1|0|", "0|0|", "0|1|01/10/2026", "0|0|"}));
    // A key no declaration has changes nothing; any tick but 1 is 0.
    export_tick::Execute(db(), Money::fromInt(99), 1);
    // Execute sets one declaration's tick. Here keys[2] gets 1, and the 7 given to keys[1] is
    // stored as 0, as the next expectation shows.
    export_tick::Execute(db(), keys[2], 1);
    export_tick::Execute(db(), keys[1], 7);
    EXPECT_EQ(States(), (Strings{"0|0|", "0|0|", "1|0|", "0|1|01/10/2026", "0|0|"}));
    // ClearTicks zeroes every Marca and leaves Enviado and the sending date as they were.
    export_tick::ClearTicks(db());
    EXPECT_EQ(States(), (Strings{"0|0|", "0|0|", "0|0|", "0|1|01/10/2026", "0|0|"}));
}

TEST_F(ExportState, MarkingSentKeepsAFirstSendingDateAndClearsEveryTick) {
    // Each ticked row gets Enviado 1 and today's date, and every tick is cleared. Row 4 was
    // already sent and keeps its earlier date. Row 2 was unticked and stays unsent.
    export_mark::Execute(db());
    EXPECT_EQ(States(),
              (Strings{"0|1|12/12/2026", "0|0|", "0|1|12/12/2026", "0|1|01/10/2026", "0|1|12/12/2026"}));
    // The date is today's, without the time of day.
    EXPECT_EQ(db().Select("SELECT DecJurEscribanosSellosFEnvio FROM DECJURESCRIBANOSSELLOS "
                          "WHERE DecJurEscribanosSellosid = 1")->Get(0).toDate(),
              Date::serialOf(2026, 12, 12));
}

TEST_F(ExportState, TheSequenceNumberGrowsOnEveryRow) {
    Money sequence = Money::fromInt(5);
    export_sequence::Execute(db(), sequence);  // no row: 0, nothing written
    EXPECT_EQ(sequence, Money());
    db().Execute("INSERT INTO PARAMETROS (ParametrosId, ParametrosSecPres) VALUES (1, ?), (2, ?)",
                 {Value(Money::fromInt(41)), Value(Money::fromInt(7))});
    // Each row's ParametrosSecPres is incremented and written back (41 to 42, 7 to 8). The out
    // value is the last row's in key order.
    export_sequence::Execute(db(), sequence);
    EXPECT_EQ(sequence, Money::fromInt(8));  // the last row's
    auto q = db().Select("SELECT ParametrosSecPres FROM PARAMETROS ORDER BY ParametrosId");
    EXPECT_EQ(q->Get(0).toMoney(), Money::fromInt(42));
    q->MoveNext();
    EXPECT_EQ(q->Get(0).toMoney(), Money::fromInt(8));
}

}  // namespace
}  // namespace kodavi
