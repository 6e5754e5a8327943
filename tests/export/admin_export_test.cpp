// The declarations administrator's export button reaches the real export
// window by name, in the mode of the administrator's type group, and the
// list is reloaded afterwards.
#include <gtest/gtest.h>

#include "deeds/deeds_screens.h"
#include "deeds/declarations_administrator.h"
#include "export/export_screens.h"
#include "export/export_panel.h"
#include "export_fixtures.h"
#include "export_program.h"
#include "runtime/values/clock.h"
#include "runtime/database/program_state.h"
#include "runtime/screens/screen_registry.h"
#include "support/scripted_host.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

TEST(AdministratorExport, TheExportButtonOpensTheExportWindowOfTheTypeGroup) {
    testing::TempDir dir;
    testing::ScopedExportProgram program(dir);
    FixedClock clock{Date::fromYMDHMS(2026, 12, 12, 10, 0, 0)};
    Database& db = program.db();
    // The screen is opened below with a zero Money argument, and the test expects it back as 1,
    // the agent stored in this parameters row.
    db.Execute("INSERT INTO PARAMETROS (ParametrosId, ParametrosAgente) VALUES (0, ?)",
               {Value(Money::fromInt(1))});
    export_fixtures::AddDeclarations(db);
    RegisterExportScreens();
    RegisterDeedsScreens();

    testing::ScriptedHost host;
    std::vector<bool> deedModes;
    // Two WEXPORTAR handlers are queued because the export button is clicked twice. Each one
    // records the panel's deed mode and closes the panel, so that the administrator's click
    // returns.
    for (int i = 0; i < 2; ++i)
        host.OnScreen("WEXPORTAR", [&](Screen& s) {
            deedModes.push_back(static_cast<ExportPanel&>(s).DeedMode());
            s.UserClose();
        });
    host.OnScreen("WTCDECLARACIONES", [](Screen& s) {
        s.UserClick("Btn_exportar");
        // Switching to the other type group between the two clicks is what turns deed mode off, so
        // the expected modes are true, then false.
        s.UserClick(DeclarationsAdministrator::kOthers);
        s.UserClick("Btn_exportar");
        EXPECT_TRUE(static_cast<DeclarationsAdministrator&>(s).OtherProcedures());
    });
    std::vector<Value> args{Value(Money())};
    OpenScreen("WTCDECLARACIONES", args);
    // The two modes are recorded by the handlers while the administrator is open, in click order.
    EXPECT_EQ(args[0].toMoney(), Money::fromInt(1));
    EXPECT_EQ(deedModes, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace kodavi
