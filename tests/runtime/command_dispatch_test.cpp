// The route of a menu or toolbar command, the application dispatcher, the
// standard commands and the application key handler.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/shell/app_menu.h"
#include "runtime/shell/default_menu.h"
#include "runtime/shell/companions.h"
#include "runtime/system/current_login.h"
#include "runtime/database/program_state.h"
#include "runtime/screens/screen_registry.h"
#include "runtime/shell/screen_dispatch.h"
#include "runtime/menus/menu_bar_model.h"
#include "runtime/screens/yes_no_dialog.h"
#include "runtime/system/msgbox.h"
#include "support/scripted_host.h"
#include "support/program_database.h"
#include "support/test_db.h"
#include "asking_panel.h"
#include "fake_main_window.h"

namespace kodavi {
namespace {

using testing::FakeMainWindow;
using testing::ScriptedHost;

// A list screen that notes the commands and standard actions it receives and
// handles one id of its own.
class ProbeScreen : public Screen {
public:
    ProbeScreen() : Screen("WPROBE", ScreenKind::List) {
        view_.caption = "Probe";
        view_.controls = {{.name = "Btn_cancel", .kind = ControlKind::Button, .tabIndex = 0,
                           .isCancel = true}};
    }
    const ViewDef& View() const override { return view_; }
    int16_t VNObjDsp() { return Envelope(); }
    void VNDspMnu(const std::string& id) override {
        ids.push_back(id);
        if (id == "Agregar") return;  // its own entry
        Screen::VNDspMnu(id);
    }
    void VNMoveMnu(int index) override { moves.push_back(index); }
    std::vector<std::string> ids;
    std::vector<int> moves;

private:
    ViewDef view_;
};

class CommandDispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedHooks_ = Shell();
        screen_dispatch::InstallShellHooks();
        previousEnder_ = screen_dispatch::SetProcessEnder([this](int code) { ended.push_back(code); });
        previousStarter_ = SetCompanionStarter(
            [this](const std::string& program, const std::vector<std::string>& args) {
                started.push_back({program, args});
                return startSucceeds;
            });
        // The main menu panel is open: screens opened here do not end the program.
        Program().ObjectCount = 1;
        Program().DataFolder = dir_.path().string() + "/";
        program_.emplace(dir_);
        dbPath_ = Program().database->path();

        app_menu::AgentId() = Money();
        app_menu::Hooks().currentUser = [](Database&, Money& agent) {
            agent = Money::fromInt(7);
        };
        app_menu::Hooks().exitRoutine = [this](Database& db) {
            exitRoutineRan = &db == Program().database.get();
        };
        for (const char* name : {"WPARAMETROS", "WEXPORTAR", "WRESET", "WTCDECLARACIONES",
                                 "WESTADOS"}) {
            RegisterScreen(name, [this, name](std::vector<Value>& args) {
                calls[name].push_back(args);
            });
        }
    }

    void TearDown() override {
        AppMenuBar().ClearMenu(false);
        AppMenuBar().CurrentForm.clear();
        InstalledMenu().clear();
        InstalledToolbar().clear();
        app_menu::Hooks() = {};
        CloseProgramDatabases();
        program_.reset();
        Program().ObjectCount = 0;
        SetCompanionStarter(previousStarter_);
        screen_dispatch::SetProcessEnder(previousEnder_);
        Shell() = savedHooks_;
    }

    // Runs `body` while the probe screen is the active screen.
    void WithProbe(const std::function<void(ProbeScreen&)>& body) {
        host.OnScreen("WPROBE", [&](Screen& s) { body(static_cast<ProbeScreen&>(s)); });
        probe.VNObjDsp();
    }

    bool Opened(const std::string& name) const {
        return std::find(host.opened.begin(), host.opened.end(), name) != host.opened.end();
    }

    struct Start {
        std::string program;
        std::vector<std::string> args;
    };

    ScopedLogin login_;  // the commands below run after a login unless a test says otherwise
    testing::TempDir dir_;
    std::optional<testing::ScopedProgramDatabase> program_;
    ScriptedHost host;
    FakeMainWindow main;
    ProbeScreen probe;
    std::vector<int> ended;
    std::vector<Start> started;
    bool startSucceeds = true;
    bool exitRoutineRan = false;
    std::map<std::string, std::vector<std::vector<Value>>> calls;
    std::string dbPath_;

private:
    ShellHooks savedHooks_;
    screen_dispatch::ProcessEnder previousEnder_;
    CompanionStarter previousStarter_;
};

TEST_F(CommandDispatchTest, EachIdReachesItsHandler) {
    struct Case {
        std::string id;
        std::vector<std::string> screenGot;  // ids the active screen received
        std::string opens;                    // screen opened, if any
        std::vector<std::string> mainCalls;   // what the main window was asked
        std::vector<int> moves;               // standard actions of the screen
    };
    const std::vector<Case> cases = {
        {"Vn_cascade", {}, "", {"cascade"}, {}},
        {"Vn_arrange", {}, "", {"tile"}, {}},
        {"vn_ARRANGE", {}, "", {}, {}},      // the runtime's prefix, but no such command
        {"Vn_help", {}, "", {}, {}},         // there is no help
        {"Vn_index", {}, "", {}, {}},
        {"Vn_copy", {}, "", {"edit 1"}, {}},
        {"Vn_selectall", {}, "", {"edit 4"}, {}},
        {"Vn_exit", {}, "", {"unload"}, {}},
        {"Vn_prev", {}, "", {}, {0}},
        {"Vn_refresh", {}, "", {}, {4}},
        {"Vn_confirm", {}, "", {}, {7}},
        {"Id_moneda", {"Id_moneda"}, "WMONEDA", {}, {}},
        {"Id_regimenes", {"Id_regimenes"}, "WREGIMENES", {}, {}},
        {"Id_caracter_investido", {"Id_caracter_investido"}, "WTCCARACTERINV", {}, {}},
        {"Id_limpiar_temporales", {"Id_limpiar_temporales"}, "WBORRATEMP", {}, {}},
        {"Id_acerca", {"Id_acerca"}, "WSPLASH", {}, {}},
        {"Agregar", {"Agregar"}, "", {}, {}},             // the screen's own entry
        {"Id_agentes", {"Id_agentes"}, "", {}, {}},       // greyed: no action
        {"Id_tipos_trm", {"Id_tipos_trm"}, "", {}, {}},
        {"Id_alcuotas", {"Id_alcuotas"}, "", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        host.opened.clear();
        main.calls.clear();
        WithProbe([&](ProbeScreen& s) {
            s.ids.clear();
            s.moves.clear();
            screen_dispatch::RouteCommand(c.id);
            EXPECT_EQ(s.ids, c.screenGot);
            EXPECT_EQ(s.moves, c.moves);
        });
        std::vector<std::string> others;
        for (const auto& name : host.opened)
            if (name != "WPROBE") others.push_back(name);
        EXPECT_EQ(others, c.opens.empty() ? std::vector<std::string>{}
                                          : std::vector<std::string>{c.opens});
        EXPECT_EQ(main.calls, c.mainCalls);
    }
    EXPECT_TRUE(ended.empty());
}

// Before anyone has logged in, a screen shown (the welcome, the start-up
// import) installs no menu, and no command reaches the dispatcher by any
// road: the menu bar, the toolbar, a screen passing a command on, Shift+P.
TEST_F(CommandDispatchTest, BeforeALoginNoCommandRunsAndNoMenuIsInstalled) {
    CurrentLogin::Reset();
    const std::vector<std::string> ids = {"Id_importar", "Id_restaurar", "Id_bak",
                                          "Id_compactar_base_de_datos", "Id_salir",
                                          "Id_escrituras", "Vn_arrange", "Vn_exit"};
    WithProbe([&](ProbeScreen& s) {
        EXPECT_TRUE(InstalledMenu().empty());
        EXPECT_TRUE(InstalledToolbar().empty());
        EXPECT_FALSE(main.menuVisible);
        for (const std::string& id : ids) {
            screen_dispatch::RouteCommand(id);
            screen_dispatch::ToolbarClick(id);
            s.UserMenu(id);
        }
        s.UserKey('P', keys::ShiftMask);
    });
    EXPECT_EQ(host.opened, std::vector<std::string>{"WPROBE"});
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(host.fileRequests.empty());
    EXPECT_TRUE(host.folderRequests.empty());
    EXPECT_TRUE(main.calls.empty());
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(ended.empty());
    EXPECT_FALSE(exitRoutineRan);

    // Once a login has succeeded the same screen installs the application
    // menu and Shift+P opens the import.
    CurrentLogin::SetAgent(Money::fromInt(3));
    WithProbe([&](ProbeScreen& s) {
        EXPECT_EQ(InstalledMenu(), app_menu::kName);
        EXPECT_TRUE(main.menuVisible);
        s.UserKey('P', keys::ShiftMask);
    });
    EXPECT_EQ(calls["WPARAMETROS"].size(), 1u);
}

TEST_F(CommandDispatchTest, ScreensThatNeedTheAgentGetTheActiveOne) {
    WithProbe([&](ProbeScreen&) {
        for (const char* id : {"Id_importar", "Id_exportar_escrituras", "Id_escrituras",
                               "Id_esctado_escrituras", "Id_limpiar_base_de_datos",
                               "Id_eliminar_todas"})
            screen_dispatch::RouteCommand(id);
    });
    ASSERT_EQ(calls["WPARAMETROS"].size(), 1u);
    EXPECT_EQ(calls["WPARAMETROS"][0], std::vector<Value>{Value(std::string())});
    const Value agent(Money::fromInt(7));
    EXPECT_EQ(calls["WEXPORTAR"], (std::vector<std::vector<Value>>{{agent, Value(1)}}));
    EXPECT_EQ(calls["WTCDECLARACIONES"], (std::vector<std::vector<Value>>{{agent}}));
    EXPECT_EQ(calls["WESTADOS"], (std::vector<std::vector<Value>>{{agent}}));
    EXPECT_EQ(calls["WRESET"], (std::vector<std::vector<Value>>{{Value(1)}, {Value(0)}}));
}

TEST_F(CommandDispatchTest, ShiftPOpensTheParameterImportAndNothingElseDoes) {
    WithProbe([&](ProbeScreen& s) {
        s.UserKey('P', keys::ShiftMask);
        EXPECT_EQ(s.ids, std::vector<std::string>{"Id_importar"});
        s.ids.clear();
        s.UserKey('P', 0);
        s.UserKey('P', keys::ShiftMask | keys::CtrlMask);
        s.UserKey('Q', keys::ShiftMask);
        // Every key reaches the screen, with no id: nothing happens.
        EXPECT_EQ(s.ids, (std::vector<std::string>{"", "", ""}));
    });
    EXPECT_EQ(calls["WPARAMETROS"].size(), 1u);
}

// A screen of a given name and menu, to see which key handler its keys reach.
class KeyProbe : public Screen {
public:
    KeyProbe(std::string name, ScreenKind kind, MenuStyle menu)
        : Screen(std::move(name), kind), menu_(menu) {
        view_.controls = {{.name = "Btn_cancel", .kind = ControlKind::Button, .tabIndex = 0,
                           .isCancel = true}};
    }
    const ViewDef& View() const override { return view_; }
    MenuStyle Menu() const override { return menu_; }
    int16_t VNObjDsp() { return Envelope(); }

private:
    ViewDef view_;
    MenuStyle menu_;
};

TEST_F(CommandDispatchTest, ShiftPWorksOnEveryScreenButTheDefaultMenuOnesAndTheLogin) {
    struct Case {
        std::string name;
        ScreenKind kind;
        MenuStyle menu;
        bool opensImport;
    };
    const std::vector<Case> cases = {
        {"WSELLOCALIDADES", ScreenKind::Prompt, MenuStyle::None, true},  // installs no menu
        {"WTCAGENTES", ScreenKind::List, MenuStyle::Application, true},
        {"TPAIS", ScreenKind::RecordEntry, MenuStyle::Default, false},
        {"UKODAVI", ScreenKind::Panel, MenuStyle::None, false},
        {"WINSUSUARIO", ScreenKind::Panel, MenuStyle::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        KeyProbe screen(c.name, c.kind, c.menu);
        host.OnScreen(c.name, [](Screen& s) { s.UserKey('P', keys::ShiftMask); });
        screen.VNObjDsp();
        EXPECT_EQ(calls["WPARAMETROS"].size(), c.opensImport ? 1u : 0u);
    }
}

// The states of "Parametros Generales" and its entries follow the login
// every time the application menu is built, also when a default-menu screen
// (the document type entry) gives it way and is closed again.
TEST_F(CommandDispatchTest, TheGeneralParametersGroupFollowsTheLoginEachTimeTheBarIsBuilt) {
    struct Case {
        const char* name;
        bool administrator;
    };
    const std::vector<std::pair<std::string, bool>> adminStates = {
        {"Parametros Generales", true}, {"Tipos Documento", true}, {"Estado Civil", false},
        {"Paises", false},  {"Provincias", false}, {"Localidades", false},
        {"Parametros de Sistema", true}};
    const auto stateOf = [](const std::string& caption) {
        const MenuBarModel& bar = AppMenuBar();
        for (int i = 1; i <= bar.ItemTotal(); ++i)
            if (bar.Entry(i).created && bar.Entry(i).caption == caption) return bar.Entry(i).enabled;
        ADD_FAILURE() << "no entry " << caption;
        return false;
    };
    for (const Case& c : {Case{"administrator", true}, Case{"agent", false}}) {
        SCOPED_TRACE(c.name);
        if (c.administrator) CurrentLogin::SetAdministrator();
        else CurrentLogin::SetAgent(Money::fromInt(3));
        const auto check = [&] {
            ASSERT_EQ(InstalledMenu(), app_menu::kName);
            for (const auto& [caption, forAdministrator] : adminStates) {
                // For an agent the whole group stays greyed (its popup).
                const bool expected = c.administrator ? forAdministrator
                                                      : caption != "Parametros Generales";
                EXPECT_EQ(stateOf(caption), expected) << caption;
            }
            EXPECT_FALSE(stateOf("Tipos Trámite"));
            EXPECT_FALSE(stateOf("Impuestos y Tasas"));
            EXPECT_TRUE(stateOf("Caracter Investido"));
        };
        KeyProbe entry("TDOCUMENTO", ScreenKind::RecordEntry, MenuStyle::Default);
        host.OnScreen("TDOCUMENTO", [&](Screen& s) {
            EXPECT_EQ(InstalledMenu(), "VNDefMenu");
            s.UserClick("Btn_cancel");
        });
        WithProbe([&](ProbeScreen& s) {
            check();
            entry.VNObjDsp();
            // Back on the list (the main window activates it again): the
            // application menu is built again from its table.
            s.Activate();
            check();
            // The two entries open their screens only for the administrator.
            s.UserMenu("Id_parm_sistema");
            s.UserMenu("Id_tipos_documento");
        });
        EXPECT_EQ(Opened("TPARAMETROS"), c.administrator);
        EXPECT_EQ(Opened("WTCTIPOSDOCUMENTO"), c.administrator);
        host.opened.clear();
        AppMenuBar().ClearMenu(false);
        InstalledMenu().clear();
    }
}

// A capital P typed into a box that takes text is a letter; elsewhere
// Shift+P opens the import.
TEST_F(CommandDispatchTest, ShiftPInABoxThatTakesTextIsALetter) {
    class Boxes : public Screen {
    public:
        Boxes() : Screen("WCAJAS", ScreenKind::Panel) {
            view_.controls = {
                {.name = "txtNombre", .kind = ControlKind::TextBox, .tabIndex = 0},
                {.name = "txtFijo", .kind = ControlKind::TextBox, .tabIndex = 1, .locked = true},
                {.name = "cboTipo", .kind = ControlKind::ComboBox, .tabIndex = 3},
                {.name = "chkMarca", .kind = ControlKind::CheckBox, .tabIndex = 4},
                {.name = "Btn_cancel", .kind = ControlKind::Button, .tabIndex = 5,
                 .isCancel = true}};
        }
        const ViewDef& View() const override { return view_; }
        int16_t VNObjDsp() { return Envelope(); }

    private:
        ViewDef view_;
    };
    const std::vector<std::pair<std::string, bool>> cases = {
        {"txtNombre", false},  // the letter is the box's
        {"txtFijo", true},     // locked: shows only
        {"cboTipo", true},     // a drop-down list
        {"chkMarca", true},    {"Btn_cancel", true}};
    Boxes boxes;
    for (const auto& [box, opensImport] : cases) {
        const std::string control = box;  // clang 14 lets no lambda capture a structured binding
        SCOPED_TRACE(control);
        calls.clear();
        host.OnScreen("WCAJAS", [&](Screen& s) {
            s.UserFocus(control);
            ASSERT_EQ(s.FocusedControl(), control);
            s.UserKey('P', keys::ShiftMask);
        });
        boxes.VNObjDsp();
        EXPECT_EQ(calls["WPARAMETROS"].size(), opensImport ? 1u : 0u);
    }
}

TEST_F(CommandDispatchTest, ACommandWithoutAnActiveScreenIsDropped) {
    screen_dispatch::RouteCommand("Id_moneda");
    screen_dispatch::RouteCommand("Id_importar");
    EXPECT_TRUE(host.opened.empty());
    EXPECT_TRUE(calls["WPARAMETROS"].empty());
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(CommandDispatchTest, CompactBackupAndRestoreStartTheirCompanionAndEndTheProgram) {
    const std::string copy = dir_.file("Copias/VN_DATA_20240101_120000.MDB");
    const std::string folder = dir_.file("destino");
    struct Case {
        std::string id;
        std::string answer;                // of the yes/no question
        std::optional<std::string> chosen; // folder or file chosen
        std::string companion;             // started; empty: nothing started
        std::vector<std::string> args;
    };
    const std::vector<Case> cases = {
        {"Id_compactar_base_de_datos", "T", std::nullopt, kCompactCompanion, {dbPath_}},
        {"Id_compactar_base_de_datos", "F", std::nullopt, "", {}},
        {"Id_compactar_base_de_datos", "", std::nullopt, "", {}},
        {"Id_bak", "T", folder, kSecurityCopyCompanion, {folder, dbPath_}},
        {"Id_bak", "T", std::nullopt, "", {}},  // folder dialog cancelled
        {"Id_bak", "F", folder, "", {}},
        {"Id_restaurar", "T", copy, kRestoreCompanion, {copy, dbPath_}},
        {"Id_restaurar", "T", std::nullopt, "", {}},
        {"Id_restaurar", "", copy, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id + " " + c.answer);
        started.clear();
        ended.clear();
        host.folderAnswers.clear();
        host.fileAnswers.clear();
        if (!Program().database) Program().database = Database::Open(dbPath_);
        host.AnswerDialog(c.answer);
        if (c.id == "Id_bak") host.folderAnswers.push_back(c.chosen);
        if (c.id == "Id_restaurar") host.fileAnswers.push_back(c.chosen);
        WithProbe([&](ProbeScreen&) { screen_dispatch::RouteCommand(c.id); });
        // Only the restore replaces data: its question opens on "Cancelar".
        ASSERT_FALSE(host.questionFocus.empty());
        EXPECT_EQ(host.questionFocus.back().second,
                  c.id == "Id_restaurar" ? "Btn_cancel" : "Btn_enter");
        if (c.companion.empty()) {
            EXPECT_TRUE(started.empty());
            EXPECT_TRUE(ended.empty());
            EXPECT_TRUE(Program().database != nullptr);
        } else {
            ASSERT_EQ(started.size(), 1u);
            EXPECT_EQ(started[0].program, CompanionPath(c.companion));
            EXPECT_EQ(started[0].args, c.args);
            EXPECT_EQ(ended, std::vector<int>{0});
            EXPECT_TRUE(Program().database == nullptr);  // closed before the end
        }
    }
    // The restore offers the copies folder first.
    ASSERT_FALSE(host.fileRequests.empty());
    EXPECT_EQ(host.fileRequests[0].initialFolder, dir_.file("Copias"));
}

TEST_F(CommandDispatchTest, ACompanionThatCannotStartLeavesTheProgramRunning) {
    startSucceeds = false;
    host.AnswerDialog("T");
    WithProbe([&](ProbeScreen&) { screen_dispatch::RouteCommand("Id_compactar_base_de_datos"); });
    EXPECT_TRUE(ended.empty());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find(kCompactCompanion), std::string::npos);
    EXPECT_TRUE(Program().database != nullptr);
}

TEST_F(CommandDispatchTest, LeavingRunsTheExitRoutineAndEndsAtOnce) {
    WithProbe([&](ProbeScreen& s) {
        screen_dispatch::RouteCommand("Id_salir");
        // No close handling of any screen ran.
        EXPECT_TRUE(s.Loaded());
    });
    EXPECT_TRUE(exitRoutineRan);
    EXPECT_EQ(ended, std::vector<int>{0});
    EXPECT_TRUE(Program().database == nullptr);
}

TEST_F(CommandDispatchTest, ToolbarAndStatusBarCommandsToggleAndCheckTheirEntries) {
    default_menu::BuildMenu(AppMenuBar(), main.MenuTarget(), 0);
    MenuBarModel& bar = AppMenuBar();
    const int toolbarEntry = bar.GetLevel("Vn_toolbar");
    const int statusEntry = bar.GetLevel("Vn_statusbar");

    screen_dispatch::RouteCommand("Vn_toolbar");
    EXPECT_TRUE(main.toolbarVisible);
    EXPECT_TRUE(bar.Entry(toolbarEntry).checked);
    screen_dispatch::RouteCommand("Vn_toolbar");
    EXPECT_FALSE(main.toolbarVisible);
    EXPECT_FALSE(bar.Entry(toolbarEntry).checked);

    screen_dispatch::RouteCommand("Vn_statusbar");
    EXPECT_FALSE(main.statusBarVisible);
    EXPECT_FALSE(bar.Entry(statusEntry).checked);

    // A chosen menu entry arrives as its element.
    const int element = bar.Entry(statusEntry).element;
    screen_dispatch::MenuClick(element);
    EXPECT_TRUE(main.statusBarVisible);
    EXPECT_TRUE(bar.Entry(statusEntry).checked);
}

TEST_F(CommandDispatchTest, TheCloseCommandUnloadsTheActiveScreen) {
    WithProbe([&](ProbeScreen& s) {
        screen_dispatch::RouteCommand("Vn_close");
        EXPECT_FALSE(s.Loaded());
    });
    EXPECT_TRUE(host.closedByHost.empty());
}

// The asking panel, asking as well by one of the roads on which a screen's
// own rules start without an action of the user: its start, in view as it
// opens, its activation.
class RulesProbe : public testing::AskingPanel {
public:
    enum class Road { Start, StartWithoutWaiting, FirstFocus, InView, Activation };
    RulesProbe(Road road, bool byDialog) : AskingPanel(byDialog), road_(road) {}
    int16_t Open() {
        return road_ == Road::StartWithoutWaiting ? ShowWithoutWaiting() : Envelope();
    }
    // The next activation asks.
    void AskOnActivation() { armed_ = true; }

protected:
    void Start() override {
        if (road_ == Road::Start || road_ == Road::StartWithoutWaiting) Ask();
    }
    void OnGotFocus(const std::string& control) override {
        // The window's first focus move reaches the first field, whose rule
        // asks once.
        if (road_ == Road::FirstFocus && control == "edtMoneda" && !std::exchange(askedOnFocus_, true))
            Ask();
        AskingPanel::OnGotFocus(control);
    }
    void OnShown() override {
        if (road_ == Road::InView) Ask();
    }
    void OnActivate() override {
        if (std::exchange(armed_, false)) Ask();
    }

private:
    void Ask() {
        AskTheRate();
        ruleReturned = true;
    }
    Road road_;
    bool armed_ = false;
    bool askedOnFocus_ = false;
};

// Another window of the desktop, shown without waiting, that the screens it
// opens leave enabled, as they leave the main menu panel.
class OtherWindow : public Screen {
public:
    OtherWindow() : Screen("VN_MENU", ScreenKind::List) {}
    const ViewDef& View() const override {
        static const ViewDef v{.caption = "Otra", .controls = {
            {.name = "Btn_cancel", .kind = ControlKind::Button, .tabIndex = 0, .isCancel = true}}};
        return v;
    }
    int16_t Show() { return ShowWithoutWaiting(); }
};

// Whatever the user does once a question has closed and before the rule
// that asked it has returned starts nothing on that screen and does not
// unload it, whatever started the rule: the screen's start, its first focus
// move (the first field's rule), what it does in view of the user as it
// opens, its activation. Through the menus and keys of the
// shell too, which reach the active screen. Once the rule has returned,
// the screen answers again.
TEST_F(CommandDispatchTest, InputBehindAQuestionOfAScreensOwnRuleStartsNothingThere) {
    using Road = RulesProbe::Road;
    struct Act {
        const char* what;
        std::function<void(RulesProbe&, OtherWindow&)> act;
        bool throughTheActiveWindow = false;  // reaches the probe only while it is active
        bool answersTheDialog = false;  // given instead of the answer, by the yes/no dialog only
    };
    const Act acts[] = {
        {"Enter", [](RulesProbe& s, OtherWindow&) { s.UserKey(keys::Enter); }},
        {"a click on Confirmar", [](RulesProbe& s, OtherWindow&) { s.UserClick("Btn_enter"); }},
        {"a press and its release",
         [](RulesProbe& s, OtherWindow&) {
             s.UserPressButton("Btn_enter");
             s.UserReleaseButton("Btn_enter");
         }},
        {"typing", [](RulesProbe& s, OtherWindow&) { s.UserType("edtNumero", "12"); }},
        {"a move of the focus", [](RulesProbe& s, OtherWindow&) { s.UserFocus("edtNumero"); }},
        {"a double click and a mouse press",
         [](RulesProbe& s, OtherWindow&) {
             s.UserDoubleClick("edtNumero");
             s.UserMouseDown("edtNumero", 1);
         }},
        {"the close box", [](RulesProbe& s, OtherWindow&) { s.UserClose(); }},
        {"Escape", [](RulesProbe& s, OtherWindow&) { s.UserKey(keys::Escape); }},
        {"the menu's Confirma",
         [](RulesProbe&, OtherWindow&) { screen_dispatch::RouteCommand("Vn_confirm"); }, true},
        {"the menu's Cerrar",
         [](RulesProbe&, OtherWindow&) { screen_dispatch::RouteCommand("Vn_close"); }, true},
        {"the screen's own menu entry",
         [](RulesProbe&, OtherWindow&) { screen_dispatch::RouteCommand("Guardar"); }, true},
        {"Shift+P typed into another window",
         [](RulesProbe&, OtherWindow& other) { other.UserKey('P', keys::ShiftMask); }, true},
        // The dialog passes the command on to the screen beneath once it
        // has closed: inside the rule that asked.
        {"the dialog answered from the menu",
         [](RulesProbe&, OtherWindow&) { screen_dispatch::RouteCommand("Cancelar"); }, true,
         true},
    };
    const std::pair<Road, const char*> roads[] = {
        {Road::Start, "its start"},
        {Road::StartWithoutWaiting, "the start of a window shown without waiting"},
        {Road::FirstFocus, "its first focus move"},
        {Road::InView, "in view as it opens"},
        {Road::Activation, "its activation"}};
    // (The road is copied, not bound: a lambda below takes it.)
    for (const auto& roadAndName : roads)
        for (const bool byDialog : {true, false})
            for (const Act& a : acts) {
                const Road road = roadAndName.first;
                const char* const roadName = roadAndName.second;
                // At its start the screen is neither shown nor active: the
                // shell's roads lead elsewhere.
                if ((road == Road::Start || road == Road::StartWithoutWaiting) &&
                    a.throughTheActiveWindow)
                    continue;
                if (a.answersTheDialog && !byDialog) continue;
                SCOPED_TRACE(std::string(roadName) + (byDialog ? ", dialog, " : ", message box, ") +
                             a.what);
                calls.clear();
                testing::TypedAheadHost typedAhead;
                typedAhead.ownQuestions = true;
                OtherWindow other;
                other.Show();
                RulesProbe panel(road, byDialog);
                const auto behind = [&] {
                    EXPECT_FALSE(panel.ruleReturned);
                    a.act(panel, other);
                };
                if (byDialog)
                    typedAhead.OnScreen("WDIALOGO", [&](Screen& d) {
                        if (a.answersTheDialog) {
                            behind();
                            ASSERT_TRUE(d.DoneEvent);
                            return;
                        }
                        d.UserClick("Btn_cancel");
                        ASSERT_TRUE(d.DoneEvent);
                        behind();
                    });
                else
                    typedAhead.behindTheAnswer = behind;
                const auto afterTheRule = [&] {
                    if (road == Road::Activation) {
                        typedAhead.ActivateScreen(other);
                        panel.AskOnActivation();
                        typedAhead.ActivateScreen(panel);
                    }
                    EXPECT_TRUE(panel.ruleReturned);
                    ASSERT_TRUE(panel.Loaded());
                    EXPECT_EQ(panel.stored, std::vector<std::string>{});
                    EXPECT_EQ(panel.ids, std::vector<std::string>{});
                    EXPECT_EQ(panel.changes + panel.closeAsked + panel.doubles + panel.presses +
                                  panel.numberFocused,
                              0);
                    EXPECT_EQ(panel.Text("edtMoneda"), "PESOS");
                    EXPECT_EQ(panel.Text("edtNumero"), "");
                    EXPECT_TRUE(calls["WPARAMETROS"].empty());
                    EXPECT_FALSE(panel.Acting());
                    // The rule has returned: the user's next confirmation runs.
                    panel.UserKey(keys::Enter);
                    EXPECT_EQ(panel.stored, std::vector<std::string>{"PESOS"});
                    panel.UserClose();
                    EXPECT_EQ(panel.closeAsked, 1);
                };
                typedAhead.OnScreen("TPREGUNTA", [&](Screen&) { afterTheRule(); });
                panel.Open();
                if (road == Road::StartWithoutWaiting) {
                    afterTheRule();
                    panel.CloseForMainWindow();
                }
                other.CloseForMainWindow();
            }
}

}  // namespace
}  // namespace kodavi
