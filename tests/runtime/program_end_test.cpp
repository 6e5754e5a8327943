// The end of the program through the count of open screens, the toolbar
// docking rule, and the menus a screen installs when it is shown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/shell/app_menu.h"
#include "runtime/system/current_login.h"
#include "runtime/reports/print_jobs.h"
#include "runtime/database/program_state.h"
#include "runtime/shell/screen_menus.h"
#include "runtime/database/tempdb.h"
#include "runtime/shell/screen_dispatch.h"
#include "runtime/menus/menu_bar_model.h"
#include "support/scripted_host.h"
#include "support/program_database.h"
#include "support/test_db.h"
#include "fake_main_window.h"

namespace kodavi {
namespace {

using testing::FakeMainWindow;
using testing::ScriptedHost;

// A report output whose viewer stays open for a number of questions.
class ViewerOpenFor : public print_jobs::ReportOutput {
public:
    explicit ViewerOpenFor(int times) : left(times) {}
    int Deliver(const ReportDocument&) override { return 0; }
    int IsAlive() override { return left > 0 ? left-- : 0; }
    int left;
};

class ProgramEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousEnder_ = screen_dispatch::SetProcessEnder([this](int code) { ended.push_back(code); });
        Program().ObjectCount = 0;
    }
    void TearDown() override {
        CloseProgramDatabases();
        Program().ObjectCount = 0;
        screen_dispatch::SetProcessEnder(previousEnder_);
    }

    FakeMainWindow main;
    std::vector<int> ended;

private:
    screen_dispatch::ProcessEnder previousEnder_;
};

TEST_F(ProgramEndTest, TheProgramEndsWhenTheLastScreenCloses) {
    testing::TempDir dir;
    testing::ScopedProgramDatabase program(dir);  // the end closes it; this puts TEMP back
    ASSERT_NE(temp_database::TempDatabase(1), nullptr);

    // Start-up: +1 around the login window, which counts itself.
    int16_t plus = 1, minus = -1;
    screen_dispatch::AddObjectRef(plus);   // start-up
    screen_dispatch::AddObjectRef(plus);   // login window loads
    screen_dispatch::AddObjectRef(minus);  // start-up done
    screen_dispatch::AddObjectRef(plus);   // main menu panel
    screen_dispatch::AddObjectRef(minus);  // login window closes
    EXPECT_TRUE(ended.empty());
    EXPECT_EQ(Program().ObjectCount, 1);
    EXPECT_TRUE(Program().database != nullptr);

    screen_dispatch::AddObjectRef(minus);  // the panel closes
    EXPECT_EQ(ended, std::vector<int>{0});
    EXPECT_TRUE(Program().database == nullptr);
    // Windows hidden, then one wait even though no report viewer was opened.
    EXPECT_EQ(main.calls, std::vector<std::string>{"hide"});
    EXPECT_EQ(main.waits, std::vector<int>{800});
}

TEST_F(ProgramEndTest, TheEndWaitsForTheReportViewerToClose) {
    auto previous = print_jobs::SetReportOutput(std::make_shared<ViewerOpenFor>(3));
    int16_t plus = 1, minus = -1;
    screen_dispatch::AddObjectRef(plus);
    screen_dispatch::AddObjectRef(minus);
    print_jobs::SetReportOutput(previous);
    EXPECT_EQ(main.waits, (std::vector<int>{800, 800, 800, 800}));
    EXPECT_EQ(ended, std::vector<int>{0});
}

TEST(ToolbarDockSide, TheSidesAreTriedTopBottomLeftRight) {
    struct Case {
        float x, y;
        int side;
    };
    const float w = 12000, h = 9000;
    const std::vector<Case> cases = {
        {1999, 1999, 1},  // top wins over left
        {6000, 0, 1},
        {6000, 7001, 2},  // y + 2000 > height
        {6000, 7000, 0},
        {100, 8500, 2},   // bottom wins over left
        {1999, 4500, 3},
        {10001, 4500, 4},
        {10000, 4500, 0},
        {6000, 4500, 0},  // the middle: none
    };
    for (const Case& c : cases)
        EXPECT_EQ(screen_dispatch::ToolbarDockSide(c.x, c.y, w, h), c.side)
            << "x " << c.x << " y " << c.y;
}

// Screens of each kind, to watch what they do with the menus.
class MenuProbe : public Screen {
public:
    MenuProbe(std::string name, ScreenKind kind, MenuStyle menu, std::vector<std::string> own)
        : Screen(std::move(name), kind), menu_(menu), own_(std::move(own)) {
        view_.controls = {{.name = "Btn_cancel", .kind = ControlKind::Button, .tabIndex = 0,
                           .isCancel = true}};
    }
    const ViewDef& View() const override { return view_; }
    MenuStyle Menu() const override { return menu_; }
    std::vector<std::string> OwnMenuEntries() const override { return own_; }
    int16_t VNObjDsp() { return Envelope(); }

private:
    ViewDef view_;
    MenuStyle menu_;
    std::vector<std::string> own_;
};

class ScreenMenusTest : public ::testing::Test {
protected:
    ScopedLogin login_;  // the menus of a working session
    void SetUp() override {
        saved_ = Shell();
        Shell() = {};
        Shell().screenEvent = ScreenMenuEvent;
    }
    void TearDown() override {
        AppMenuBar().ClearMenu(false);
        AppMenuBar().CurrentForm.clear();
        AppToolBar().SetTBar(nullptr);
        InstalledMenu().clear();
        InstalledToolbar().clear();
        Shell() = saved_;
    }
    ScriptedHost host;
    FakeMainWindow main;
    ShellHooks saved_;
};

TEST_F(ScreenMenusTest, EachScreenInstallsItsMenuAndTheLoginRemovesThem) {
    MenuProbe panel("WMENUESCRIBANOS", ScreenKind::Panel, MenuStyle::Application, {});
    MenuProbe list("WTCPAISES", ScreenKind::List, MenuStyle::Default,
                   {"Agregar", "Borrar", "Editar"});
    MenuProbe dialog("WDIALOGO", ScreenKind::Dialog, MenuStyle::None, {"Aceptar", "Cancelar"});
    MenuProbe login("UKODAVI", ScreenKind::Panel, MenuStyle::None, {});
    MenuBarModel& bar = AppMenuBar();

    host.OnScreen("WMENUESCRIBANOS", [&](Screen&) {
        EXPECT_EQ(InstalledMenu(), "BBARRAMENU");
        EXPECT_EQ(InstalledToolbar(), "BBARRAMENU");
        EXPECT_TRUE(main.menuVisible);
        EXPECT_EQ(bar.CurrentForm, "WMENUESCRIBANOS");
        EXPECT_EQ(bar.EventsForm(), &panel);
        list.VNObjDsp();
        panel.Activate();
        // Back on the panel: its menu again, without the list's entries.
        EXPECT_EQ(InstalledMenu(), "BBARRAMENU");
        EXPECT_EQ(bar.CurrentForm, "WMENUESCRIBANOS");
        EXPECT_EQ(bar.GetLevel("Agregar"), 0);
    });
    host.OnScreen("WTCPAISES", [&](Screen&) {
        EXPECT_EQ(InstalledMenu(), "VNDefMenu");
        EXPECT_EQ(InstalledToolbar(), "VNDefMenu");
        const int actions = bar.GetLevel("Vn_actions");
        ASSERT_GT(actions, 0);
        EXPECT_EQ(bar.GetLevel("Agregar"), 33);
        EXPECT_EQ(bar.Entry(35).id, "Editar");
        EXPECT_EQ(bar.Entry(35).parent, actions);
        dialog.VNObjDsp();
        // The caller becomes the active window again (the test host does not
        // report that activation by itself).
        list.Activate();
        EXPECT_EQ(bar.CurrentForm, "WTCPAISES");
        EXPECT_EQ(bar.GetLevel("Aceptar"), 0);
        EXPECT_EQ(bar.GetLevel("Agregar"), 33);
    });
    host.OnScreen("WDIALOGO", [&](Screen&) {
        EXPECT_EQ(bar.CurrentForm, "WDIALOGO");
        EXPECT_EQ(bar.UserForm(), &dialog);
        EXPECT_EQ(bar.EventsForm(), &list);
        EXPECT_EQ(bar.Entry(33).id, "Aceptar");
        EXPECT_EQ(bar.GetLevel("Editar"), 0);
    });
    panel.VNObjDsp();

    host.OnScreen("UKODAVI", [&](Screen&) {
        EXPECT_TRUE(InstalledMenu().empty());
        EXPECT_TRUE(InstalledToolbar().empty());
        EXPECT_FALSE(main.menuVisible);
        EXPECT_FALSE(main.toolbarVisible);
        EXPECT_EQ(bar.CurrentForm, "UKODAVI");
        EXPECT_EQ(bar.ItemCount(), 0);
    });
    login.VNObjDsp();

    // The holder-user registration takes the menus away as the login does.
    MenuProbe holder("WINSUSUARIO", ScreenKind::Panel, MenuStyle::None, {});
    host.OnScreen("WMENUESCRIBANOS", [&](Screen&) {
        EXPECT_EQ(InstalledMenu(), "BBARRAMENU");
        holder.VNObjDsp();
    });
    host.OnScreen("WINSUSUARIO", [&](Screen&) {
        EXPECT_TRUE(InstalledMenu().empty());
        EXPECT_FALSE(main.menuVisible);
        EXPECT_EQ(bar.CurrentForm, "WINSUSUARIO");
    });
    panel.VNObjDsp();
}

}  // namespace
}  // namespace kodavi
