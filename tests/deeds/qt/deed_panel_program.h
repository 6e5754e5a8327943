#pragma once
// The program's database in a temporary folder, on a fixed day, holding what
// the deed panel reads on opening: the parties' references, the working
// days and the rate tables.
#include "deeds/deed_fixtures.h"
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

}  // namespace kodavi::testing
