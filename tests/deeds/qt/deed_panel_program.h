#pragma once
// The program's database in a temporary folder, on a fixed day, holding what
// the deed panel reads on opening: the parties' references, the working
// days and the rate tables.
#include <memory>
#include <vector>

#include "deeds/deed_fixtures.h"
#include "runtime/screens/screen_registry.h"
#include "runtime/values/clock.h"
#include "support/calc_fixtures.h"
#include "support/program_database.h"
#include "support/test_db.h"

namespace kodavi::testing {

struct DeedPanelProgram {
    DeedPanelProgram() {
        deed_fixtures::AddPartyReferences(db());
        LoadCalendar(db());
        LoadRateTables(db());
    }
    Database& db() { return program.db(); }

    TempDir dir;
    FixedClock clock{Ymd(2024, 4, 15)};
    ScopedProgramDatabase program{dir};
};

// What confirming a new deed needs besides: the interest table, agent 1 and
// the periods in the parameters, and a seller "GOMEZ ANA" and a buyer
// "PEREZ LUIS" that the party dialog's stand-in hands back in turn.
inline void ReadyForNewDeeds(Database& db) {
    LoadInterestTable(db);
    db.Execute("UPDATE PARAMETROS SET ParametrosAgente = ?, ParametrosParmFecha = ?, "
               "ParametrosPeriodo = 15, ParametrosPeriodoDoc = 10",
               {Value(Money::fromInt(1)), Value(Ymd(2024, 1, 2))});
    const Money seller = deed_fixtures::AddPerson(db, "GOMEZ ANA");
    const Money buyer = deed_fixtures::AddPerson(db, "PEREZ LUIS");
    // The count is shared: the registry may call a copy of the opener.
    auto party = std::make_shared<int>(0);
    RegisterScreen("WCARGACONTRATANTES", [seller, buyer, party](std::vector<Value>& a) {
        const bool first = (*party)++ % 2 == 0;
        a[0] = Value("F");
        a[1] = Value(first ? seller : buyer);
        a[2] = Value(first ? "GOMEZ ANA" : "PEREZ LUIS");
        a[3] = Value(first ? 1 : 2);
        a[4] = Value(first ? "VENDEDOR" : "COMPRADOR");
        a[5] = Value(first ? 2 : 1);
        a[6] = Value(0);
    });
}

}  // namespace kodavi::testing
