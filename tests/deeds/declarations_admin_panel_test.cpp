// The declarations administrator reaches the real deed panel by name: each
// of its buttons opens the panel on the current declaration in its mode, and
// a deed entered and rectified there shows in the administrator's lists.
#include <gtest/gtest.h>

#include "deeds/deed_fixtures.h"
#include "deeds/deed_panel.h"
#include "deeds/declarations_administrator.h"
#include "declarations_admin_fixture.h"
#include "deed_panel_fixture.h"
#include "deeds/deeds_screens.h"
#include "support/calc_fixtures.h"

namespace kodavi {
namespace {

using testing::DeclarationsAdminTest;

class AdministratorAndPanel : public DeclarationsAdminTest {};

TEST_F(AdministratorAndPanel, EachButtonOpensTheRealDeedPanelInItsMode) {
    Money stored;
    ASSERT_NO_FATAL_FAILURE(StoreWholeDeclaration(stored));

    testing::ScriptedHost host;
    std::vector<std::pair<DeedMode, Money>> opened;
    for (int i = 0; i < 3; ++i)
        host.OnScreen("WESCRITURAS", [&](Screen& s) {
            auto& panel = static_cast<DeedPanel&>(s);
            opened.emplace_back(panel.PanelMode(), panel.DeclarationId());
            s.UserClose();
        });
    host.OnScreen("WTCDECLARACIONES", [](Screen& s) {
        s.UserClick("Btn_ver");
        s.UserClick("Btn_edit");
        s.UserClick("Btn_mas");
    });
    Money agent;
    ScreenInstance<DeclarationsAdministrator>().VNObjDsp(agent);
    EXPECT_EQ(opened, (std::vector<std::pair<DeedMode, Money>>{
                          {DeedMode::View, stored}, {DeedMode::Modify, stored}, {DeedMode::Add, Money()}}));
}

}  // namespace
}  // namespace kodavi

namespace kodavi::deed_panel {
namespace {

using A = DeclarationsAdministrator;

std::vector<std::string> Column(Screen& s, int column) {
    auto& g = static_cast<A&>(s).Grid();
    std::vector<std::string> out;
    for (int r = 0; r < g.RowCount(); ++r)
        out.push_back(g.CellText(column, g.RowValues(r)[static_cast<size_t>(column)]));
    return out;
}

class AdministratorRoad : public DeedPanelTest {};

// A deed entered from the administrator, sent, then rectified from the sent
// view through the real panel: it leaves the sent list and comes back last
// among the pending, one rectification higher and never exported.
TEST_F(AdministratorRoad, ANewDeedAndItsRectificationThroughTheRealPanel) {
    RegisterDeedsScreens();
    testing::ScriptedHost host;
    host.OnScreen("WESCRITURAS", [this](Screen& s) {
        FillNewDeed(s);
        s.UserClick("Btn_enter");
    });
    host.OnScreen("WTCDECLARACIONES", [](Screen& s) {
        s.UserClick("Btn_mas");
        EXPECT_EQ(s.Text(A::kCount), "Hay 1 declaracion/es en el sistema local");
        EXPECT_EQ(Column(s, A::kNumberColumn), (std::vector<std::string>{"123"}));
        EXPECT_EQ(Column(s, A::kTotalColumn), (std::vector<std::string>{"1.111,82"}));
    });
    Money agent;
    ScreenInstance<A>().VNObjDsp(agent);
    EXPECT_EQ(agent, Money::fromInt(1));

    db().Execute("UPDATE DECJURESCRIBANOSSELLOS SET DecJurEscribanosSellosEnviado = 1, "
                 "DecJurEscribanosSellosFEnvio = ?",
                 {Value(Ymd(2024, 3, 20))});
    host.OnScreen("WESCRITURAS", [](Screen& s) {
        EXPECT_EQ(static_cast<W&>(s).PanelMode(), DeedMode::Modify);
        EXPECT_EQ(s.Text(W::kRectific), "1");
        s.UserClick("Btn_enter");
    });
    host.AnswerDialog("T");  // the overwrite
    host.OnScreen("WTCDECLARACIONES", [](Screen& s) {
        EXPECT_TRUE(Column(s, A::kNumberColumn).empty());
        s.UserClick("Btn_enviados");
        EXPECT_EQ(Column(s, A::kExportColumn), (std::vector<std::string>{"20/03/24"}));
        s.UserClick("Btn_rectificativa");
        EXPECT_TRUE(Column(s, A::kNumberColumn).empty());
        s.UserClick("Btn_pendientes");
        EXPECT_EQ(Column(s, A::kNumberColumn), (std::vector<std::string>{"123"}));
        EXPECT_EQ(Column(s, A::kRecColumn), (std::vector<std::string>{"1"}));
        EXPECT_EQ(Column(s, A::kExportColumn), (std::vector<std::string>{""}));
    });
    ScreenInstance<A>().VNObjDsp(agent);
    EXPECT_EQ(deed_fixtures::Count(db(), "DECJURESCRIBANOSSELLOS"), 1);
}

}  // namespace
}  // namespace kodavi::deed_panel
