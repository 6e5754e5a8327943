/*
 * Tests the main menu panel on top of ScreensFixture. Each test opens the panel with Open, drives
 * it with simulated clicks, keys, menu commands and timer ticks, and checks the status line, the
 * screens opened with their arguments, the exit routine and the program's end. SetUp logs in as
 * administrator and freezes the clock at 15 March 2024 10:30. Many checks run inside host.OnScreen
 * callbacks, which fire while a named screen opened from the panel is still open. Through them a
 * test can act in the middle of an opening that has not returned yet.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "agents/active_agent.h"
#include "runtime/shell/app_menu.h"
#include "runtime/values/clock.h"
#include "runtime/shell/program_launcher.h"
#include "runtime/fake_main_window.h"
#include "runtime/shell/screen_menus.h"
#include "runtime/menus/menu_bar_model.h"
#include "screens_fixture.h"

using namespace kodavi::testing;

namespace kodavi {
namespace {

// Each test gets a fresh database and screen host from ScreensFixture; the helpers below shorten
// opening the panel and editing the parameters row.
class PanelTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        CurrentLogin::SetAdministrator();  // the panel opens after a login
        // The frozen clock explains why "Fecha Actual" reads 15/03/24 and why every exit writes 15
        // March 2024 into ParametrosFechaHora.
        Clock::setFixed(Date::fromYMDHMS(2024, 3, 15, 10, 30, 0));
    }
    void TearDown() override {
        ScreensFixture::TearDown();
        Clock::reset();
        // LinksAndManual points the opener at other programs; clearing it keeps later tests from
        // launching anything.
        ProgramLauncher::SetDocumentOpener("");
    }
    // The id is passed to VNObjDsp by reference and returned afterwards, so the result is the
    // agent the panel settled on. In the first test, Open(0) returns ana's id because a stored
    // active agent replaces the login's 0.
    Money Open(int64_t agent = 0) {
        Money id = Money::fromInt(agent);
        Panel().VNObjDsp(id);
        return id;
    }
    // There is no WHERE clause, so every PARAMETROS row gets the value. The column name is pasted
    // into the SQL, while the value is bound to the placeholder.
    void SetParameters(const char* field, const Value& value) {
        db().Execute(std::string("UPDATE PARAMETROS SET ") + field + " = ?", {value});
    }
};

TEST_F(PanelTest, StatusLineFollowsTheActiveAgentTheDateAndTheParameters) {
    // The blanks around the name must not reach the status line, which expects "Escribana Ana"
    // trimmed.
    const int64_t ana = AddAgentWithPassword("  Escribana Ana  ", "ana", "x");
    const int64_t beto = AddAgentWithPassword("Escribano Beto", "beto", "y");
    AddParametersRow(db(), 1, ana);
    SetParameters("ParametrosParmFecha", *Date::fromYMD(2021, 1, 5));

    EXPECT_EQ(Open(0), Money::fromInt(ana));  // the stored active agent, not the login's 0
    // Dates are shown as dd/mm/yy: the clock's 15 March 2024 becomes 15/03/24 and the stored 5
    // January 2021 becomes 05/01/21.
    EXPECT_EQ(Panel().StatusLine(),
              " Usuario Actual: Escribana Ana - Fecha Actual: 15/03/24 - Versión: 1.5.5 - "
              "Parámetros: 05/01/21");
    EXPECT_EQ(Panel().Caption(), "Menú Principal - Kodavi");
    EXPECT_TRUE(Panel().TimerEnabled());
    EXPECT_EQ(MainMenuPanel::kTimerInterval, 5000);

    // Meanwhile another agent logs in elsewhere, new parameters arrive and
    // the day changes: the next tick shows it all.
    Money b = Money::fromInt(beto);
    // This records beto as the active agent in the database only; the panel does not see the
    // change until its next tick.
    active_agent::Execute(db(), b);
    SetParameters("ParametrosParmFecha", *Date::fromYMD(2024, 3, 1));
    // Moving the clock past midnight makes the next tick show 16/03/24.
    Clock::setFixed(Date::fromYMDHMS(2024, 3, 16, 0, 0, 5));
    Panel().TimerTick();
    EXPECT_EQ(Panel().StatusLine(),
              " Usuario Actual: Escribano Beto - Fecha Actual: 16/03/24 - Versión: 1.5.5 - "
              "Parámetros: 01/03/24");
    EXPECT_EQ(Panel().AgentId(), b);
    EXPECT_TRUE(Panel().TimerEnabled());

    // While a screen opened from the panel is open, the ticks change nothing.
    std::string during;
    // The callback runs while WIMPUESTOS, opened by Btn_impuestos, is still open. A tick at that
    // moment leaves Beto on the status line, and Ana appears only at the first tick after the
    // screen closes.
    host.OnScreen("WIMPUESTOS", [&](Screen&) {
        Money a = Money::fromInt(ana);
        active_agent::Execute(db(), a);
        Panel().TimerTick();
        during = Panel().StatusLine();
    });
    Panel().UserClick("Btn_impuestos");
    EXPECT_NE(during.find("Escribano Beto"), std::string::npos);
    Panel().TimerTick();
    EXPECT_NE(Panel().StatusLine().find("Escribana Ana"), std::string::npos);
}

// With no PARAMETROS row, the given agent is kept, and the version and parameter date come out
// empty.
TEST_F(PanelTest, WithoutParametersTheLoginAgentStaysAndTheNameIsEmpty) {
    const int64_t ana = AddAgentWithPassword("Ana", "ana", "x");
    EXPECT_EQ(Open(ana), Money::fromInt(ana));
    EXPECT_EQ(Panel().StatusLine(),
              " Usuario Actual: Ana - Fecha Actual: 15/03/24 - Versión:  - Parámetros: ");
}

TEST_F(PanelTest, AClockSetBackSinceTheLastExitIsReportedBeforeTheSplash) {
    struct Case {
        int lastExitDay;  // of March 2024; today is the 15th
        bool warned;
    };
    // A last exit on the same day or the day before gives no warning. A last exit on the 16th,
    // later than today, gives exactly one Information message.
    for (const Case& c : {Case{15, false}, Case{14, false}, Case{16, true}}) {
        SCOPED_TRACE(c.lastExitDay);
        db().Execute("DELETE FROM PARAMETROS");
        AddParametersRow(db(), 1, 0);
        SetParameters("ParametrosFechaHora", *Date::fromYMD(2024, 3, c.lastExitDay));
        host.messages.clear();
        // The value 99 can only change if the splash callback ran.
        size_t messagesAtSplash = 99;
        host.OnScreen("WSPLASH", [&](Screen&) { messagesAtSplash = host.messages.size(); });

        Open();

        if (c.warned) {
            EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{MainMenuPanel::kMsgClock});
            EXPECT_EQ(host.messages[0].icon, MsgIcon::Information);
        } else {
            EXPECT_TRUE(host.messages.empty());
        }
        // The count taken at the splash equals the final count, which shows the warning comes
        // before the splash.
        EXPECT_EQ(messagesAtSplash, c.warned ? 1u : 0u);
        EXPECT_TRUE(Panel().IsRunning);  // the program goes on
        // Closing here lets the next case open the panel from scratch.
        Panel().CloseForMainWindow();
    }
}

TEST_F(PanelTest, ClosingRunsTheExitRoutine) {
    AddParametersRow(db(), 1, 0);
    // Two rows make the check below prove that the exit date is written to every row, not just the
    // first.
    AddParametersRow(db(), 2, 0);
    // An old date makes the exit routine's overwrite with 15 March visible.
    SetParameters("ParametrosFechaHora", *Date::fromYMD(2024, 3, 1));
    for (bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape);
        // Clearing started in each round makes the single start checked below belong to this exit
        // alone.
        started.clear();
        Open();
        EXPECT_EQ(objectCount, 1);

        if (byEscape) {
            Panel().UserKey(keys::Escape);
        } else {
            Panel().UserClick("Btn_salir");
        }

        EXPECT_FALSE(Panel().Loaded());
        EXPECT_FALSE(Panel().TimerEnabled());
        // An object count of zero means nothing opened by the panel is left alive.
        EXPECT_EQ(objectCount, 0);  // the program ends
        auto rs = db().OpenTable("PARAMETROS");
        for (; !rs->Eof(); rs->MoveNext())
            EXPECT_EQ(rs->Get("ParametrosFechaHora").toDate(), *Date::fromYMD(2024, 3, 15));
        ASSERT_EQ(started.size(), 1u);
        // The exit routine starts the backup companion once and passes the database's absolute
        // path as its only argument.
        EXPECT_EQ(started[0].first, CompanionPath(kBackupCompanion));
        EXPECT_EQ(started[0].second,
                  std::vector<std::string>{std::filesystem::absolute(db().path()).string()});
    }
}

TEST_F(PanelTest, ButtonsPassTheAgentToTheScreensTheyOpen) {
    // Recording these screen names makes their openings appear in OpenedScreens calls, each with
    // the arguments passed.
    for (const char* name : {"WTCAGENTES", "WTCDECLARACIONES", "WESTADOS", "WEXPORTAR"})
        OpenedScreens::Get().Record(name);
    const int64_t ana = AddAgentWithPassword("Ana", "ana", "x");
    AddParametersRow(db(), 1, ana);
    // Here 0 becomes ana's id through the stored parameters row, so each button below passes ana.
    Open(0);

    for (const char* button :
         {"Btn_escribanos", "Btn_admescrituras", "Btn_estadoescrituras", "Btn_exportar"})
        Panel().UserClick(button);

    const Value agent = Money::fromInt(ana);
    const auto& calls = OpenedScreens::Get().calls;
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0], (std::pair<std::string, std::vector<Value>>{"WTCAGENTES", {agent}}));
    EXPECT_EQ(calls[1], (std::pair<std::string, std::vector<Value>>{"WTCDECLARACIONES", {agent}}));
    EXPECT_EQ(calls[2], (std::pair<std::string, std::vector<Value>>{"WESTADOS", {agent}}));
    // Only WEXPORTAR gets a second argument, 1, after the agent.
    EXPECT_EQ(calls[3], (std::pair<std::string, std::vector<Value>>{"WEXPORTAR", {agent, 1}}));
    EXPECT_FALSE(Panel().IsBusy);

    // A screen not built yet opens its placeholder.
    Panel().UserClick("Btn_moneda");
    EXPECT_EQ(host.opened.back(), "WMONEDA");
    // Both the opening and the host's own close of the placeholder are recorded.
    EXPECT_EQ(host.closedByHost.back(), "WMONEDA");
}

// A screen opened with the agent by reference may hand another one back.
TEST_F(PanelTest, AScreenCanHandTheAgentBack) {
    OpenedScreens::Get().Record("WTCDECLARACIONES");
    // The hook overwrites the first argument, as a screen holding the agent by reference would;
    // the panel then adopts 77.
    OpenedScreens::Get().onOpen = [](const std::string&, std::vector<Value>& args) {
        args[0] = Money::fromInt(77);
    };
    Open(5);
    Panel().UserClick("Btn_admescrituras");
    EXPECT_EQ(Panel().AgentId(), Money::fromInt(77));
}

// Records each icon the panel sets on the main window instead of applying it.
class MainWindowRecorder : public FakeMainWindow {
public:
    void SetIcon(const std::string& path) override { icons.push_back(path); }
    std::vector<std::string> icons;
};

TEST_F(PanelTest, SetsTheMainWindowIconAndReservesMenuRoomWithoutEntries) {
    // The hooks are saved so that the screen event can be restored at the end of the test.
    const ShellHooks saved = Shell();
    Shell().screenEvent = ScreenMenuEvent;
    MainWindowRecorder main;
    // Without the icon file the main window keeps its icon.
    Open();
    EXPECT_TRUE(main.icons.empty());
    MenuBarModel& bar = AppMenuBar();
    EXPECT_EQ(InstalledMenu(), app_menu::kName);
    // ItemCount includes the room reserved by the panel, while ItemTotal counts only the fixed
    // entries, so the reserved slots hold no entries.
    EXPECT_EQ(bar.ItemCount(),
              app_menu::kFixedEntries + MainMenuPanel::kReservedMenuEntries);
    EXPECT_EQ(bar.ItemTotal(), app_menu::kFixedEntries);
    EXPECT_EQ(bar.CurrentForm, "WMENUESCRIBANOS");
    EXPECT_EQ(bar.EventsForm(), &Panel());
    Panel().CloseForMainWindow();

    // Creating imagenes/libro.ico under the test directory makes the second opening set it as the
    // icon.
    std::filesystem::create_directories(dir.file("imagenes"));
    std::ofstream(dir.file("imagenes/libro.ico")) << "ico";
    Open();
    EXPECT_EQ(main.icons, std::vector<std::string>{dir.file("imagenes/libro.ico")});
    Panel().CloseForMainWindow();

    // The menu bar, toolbar and installed names are shared state, so they are emptied for the
    // tests that follow.
    bar.ClearMenu(false);
    bar.CurrentForm.clear();
    AppToolBar().SetTBar(nullptr);
    InstalledMenu().clear();
    InstalledToolbar().clear();
    Shell().screenEvent = saved.screenEvent;
}

// "Cerrar Programa" has no entry of its own in any menu; it leaves the way
// "Salir" does.
TEST_F(PanelTest, TheCloseProgramCommandRunsTheExitRoutineAndEndsAtOnce) {
    AddParametersRow(db(), 1, 0);
    const std::string dbPath = db().path();
    std::vector<std::string> dispatched;
    // Every menu id the panel passes on is collected, which shows which commands reach the
    // dispatcher.
    Shell().dispatchMenu = [&](Screen&, const std::string& id) { dispatched.push_back(id); };
    Open();
    Panel().UserMenu("Id_moneda");
    EXPECT_EQ(dispatched, std::vector<std::string>{"Id_moneda"});
    EXPECT_TRUE(endedWith.empty());

    // The close command is never dispatched. It runs the exit routine once, closes the database
    // and ends with code 0.
    Panel().UserMenu(MainMenuPanel::kCmdCloseProgram);
    Shell().dispatchMenu = nullptr;

    EXPECT_EQ(dispatched.size(), 1u);
    EXPECT_EQ(endedWith, std::vector<int>{0});
    EXPECT_EQ(started.size(), 1u);
    EXPECT_FALSE(Program().database);  // closed before the end
    // Program().database is null by now, so the file is reopened by path to read the exit date.
    auto reopened = Database::Open(dbPath);
    EXPECT_EQ(reopened->OpenTable("PARAMETROS")->Get("ParametrosFechaHora").toDate(),
              *Date::fromYMD(2024, 3, 15));
}

// The main window closing while a screen opened from the panel is open:
// every screen closes and the exit routine runs once.
TEST_F(PanelTest, ClosingTheMainWindowOverAnOpenScreenRunsTheExitRoutineOnce) {
    AddParametersRow(db(), 1, 0);
    Open();
    // Closing WTASAS and then the panel from inside the callback must still run the exit routine
    // only once.
    host.OnScreen("WTASAS", [&](Screen& tasas) {
        tasas.CloseForMainWindow();
        Panel().CloseForMainWindow();
    });
    Panel().UserClick("Btn_tasas");
    EXPECT_FALSE(Panel().Loaded());
    EXPECT_EQ(objectCount, 0);
    EXPECT_EQ(started.size(), 1u);
    EXPECT_EQ(db().OpenTable("PARAMETROS")->Get("ParametrosFechaHora").toDate(),
              *Date::fromYMD(2024, 3, 15));
}

TEST_F(PanelTest, ThePanelCannotBeClosedWhileAScreenOpenedFromItIsOpen) {
    Open();
    bool closedMeanwhile = true;
    host.OnScreen("WTASAS", [&](Screen&) {
        // The panel refuses to close while WTASAS, opened from it, is still open.
        Panel().UserClose();
        closedMeanwhile = !Panel().Loaded();
    });
    Panel().UserClick("Btn_tasas");
    EXPECT_FALSE(closedMeanwhile);
    EXPECT_TRUE(Panel().IsRunning);
    // No companion was started, so the exit routine did not run.
    EXPECT_TRUE(started.empty());
}

TEST_F(PanelTest, LinksAndManual) {
    Open();
    // Pages not configured: the link says so.
    Panel().UserClick("Lbl_presenta");
    Panel().UserClick("Lbl_actualiza");
    EXPECT_EQ(host.MessageTexts(),
              (std::vector<std::string>{
                  MainMenuPanel::PageNotSetMessage(MainMenuPanel::kServicesPageKey),
                  MainMenuPanel::PageNotSetMessage(MainMenuPanel::kDownloadPageKey)}));
    ASSERT_TRUE(SaveSetting(MainMenuPanel::kPagesSection, MainMenuPanel::kServicesPageKey,
                            "https://orv.example/consultas/ServiciosLinea_Sellos.html"));
    ASSERT_TRUE(SaveSetting(MainMenuPanel::kPagesSection, MainMenuPanel::kDownloadPageKey,
                            "https://orv.example/aplicativos/Kodavi.htm"));

    // No browser could be started.
    host.messages.clear();
    // Pointing the opener at a program that does not exist makes both the page and the manual
    // report a failure, and the program goes on.
    ProgramLauncher::SetDocumentOpener(dir.file("no-existe"));
    Panel().UserClick("Lbl_actualiza");
    Panel().UserClick("Btn_manual");
    EXPECT_EQ(host.MessageTexts(),
              (std::vector<std::string>{MainMenuPanel::kMsgPageFailed,
                                        MainMenuPanel::ManualFailedMessage()}));
    EXPECT_TRUE(endedWith.empty());

    // The browser opens the pages; the manual is there.
    host.messages.clear();
    ProgramLauncher::SetDocumentOpener("/bin/true");
    // Creating the manual file lets Btn_manual open it without a message.
    std::ofstream(dir.file(MainMenuPanel::kManualFile)) << "%PDF-1.4\n";
    Panel().UserClick("Btn_manual");
    Panel().UserClick("Lbl_presenta");
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(endedWith.empty());
    EXPECT_TRUE(Panel().IsRunning);

    // Looking for an update ends the program at once: no exit routine.
    Panel().UserClick("Lbl_actualiza");
    EXPECT_EQ(endedWith, std::vector<int>{0});
    EXPECT_TRUE(started.empty());
}

}  // namespace
}  // namespace kodavi
