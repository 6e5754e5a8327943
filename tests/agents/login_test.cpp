#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

#include "agents/admin_password_change.h"
#include "parameters/admin_password.h"
#include "runtime/system/admin_credential.h"
#include "runtime/system/msgbox.h"
#include "runtime/values/password_hash.h"
#include "parameters/param_import.h"
#include "parameters/param_import_panel.h"
#include "runtime/shell/app_menu.h"
#include "runtime/system/current_login.h"
#include "runtime/fake_main_window.h"
#include "runtime/menus/menu_bar_model.h"
#include "screens_fixture.h"

using namespace kodavi::testing;

namespace kodavi {
namespace {

constexpr const char* kUser = "edtVNVAgentessellosusr";
constexpr const char* kPassword = "edtVNVAgentessellosclave";

class LoginTest : public ScreensFixture {
protected:
    // Types the credentials and presses the accept button.
    void TryLogin(const std::string& user, const std::string& password) {
        Login().UserType(kUser, user);
        Login().UserType(kPassword, password);
        Login().UserClick("Btn_enter");
    }
};

TEST_F(LoginTest, FirstRunWelcomesAndOpensTheHolderRegistration) {
    AddParametersRow(db(), 1, 0);
    std::string welcome;
    host.OnScreen("wMsg", [&](Screen& s) {
        welcome = s.Text("Lbl_mensaje");
        s.UserClick("Btn_enter");
    });

    Login().VNObjDsp();

    EXPECT_EQ(welcome,
              "¡¡B i e n v e n i d o!!\n"
              "Se está ejecutando el sistema por primera vez\n"
              "Se debe ingresar el escribano titular como primer usuario\n"
              "También debe importar los parámetros actualizados");
    // The welcome, then the registration (closed without registering),
    // then the login window itself.
    EXPECT_EQ(host.opened, (std::vector<std::string>{"wMsg", "WINSUSUARIO", "UKODAVI"}));
    EXPECT_TRUE(Login().IsRunning);
    EXPECT_FALSE(Login().IsBusy);
    EXPECT_EQ(Login().Caption(), "Kodavi - Versión: 1.5.5");
    EXPECT_FALSE(Login().Visible("Btn_nuevo"));
    EXPECT_TRUE(Login().State(kPassword).masked);
    EXPECT_EQ(Login().FocusedControl(), kUser);
    EXPECT_EQ(objectCount, 1);
}

TEST_F(LoginTest, NoWelcomeOnceAPersonExists) {
    AddPerson(db(), "Alguien");
    Login().VNObjDsp();
    EXPECT_EQ(host.opened, std::vector<std::string>{"UKODAVI"});
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(LoginTest, EachBoxSelectsItsWholeTextWhenItTakesTheFocus) {
    AddPerson(db(), "Alguien");
    Login().VNObjDsp();
    EXPECT_EQ(host.selectedAll, std::vector<std::string>{kUser});
    Login().UserFocus(kPassword);
    Login().UserFocus("Btn_enter");
    Login().UserFocus(kUser);
    EXPECT_EQ(host.selectedAll, (std::vector<std::string>{kUser, kPassword, kUser}));
}

// Parametros.zip left in the program folder is imported through the import
// panel before anything else and then deleted.
TEST_F(LoginTest, ImportsAnArchiveLeftInTheProgramFolderAndDeletesIt) {
    const std::string archive = dir.file(LoginWindow::kArchiveName);
    std::filesystem::copy_file(std::string(KODAVI_SOURCE_DIR) + "/samples/Parametros.zip", archive);
    AddParametersRow(db(), 1, 0);
    size_t messagesBeforeWelcome = 0;
    host.OnScreen("wMsg", [&](Screen& s) {
        messagesBeforeWelcome = host.messages.size();
        s.UserClick("Btn_enter");
    });

    Login().VNObjDsp();

    // The import ran first (its own messages), then the first-run welcome.
    const auto texts = host.MessageTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), param_import::kMsgDone);
    EXPECT_EQ(messagesBeforeWelcome, texts.size());
    EXPECT_EQ(host.opened, (std::vector<std::string>{"wMsg", "WINSUSUARIO", "UKODAVI"}));
    EXPECT_FALSE(std::filesystem::exists(archive));
    auto params = db().OpenTable("PARAMETROS");
    EXPECT_EQ(params->Get("ParametrosParmFecha").toDate(), *Date::fromYMD(2026, 1, 2));
    EXPECT_GT(db().OpenTable("ALICUOTASSELLOS")->RecordCount(), 0);
    EXPECT_EQ(Login().Caption(), "Kodavi - Versión: 1.5.5");
    EXPECT_TRUE(Login().IsRunning);
}

TEST_F(LoginTest, AnArchiveOlderThanTheInstalledParametersIsRefusedAndDeleted) {
    const std::string archive = dir.file(LoginWindow::kArchiveName);
    std::filesystem::copy_file(std::string(KODAVI_SOURCE_DIR) + "/samples/Parametros.zip", archive);
    AddPerson(db(), "Alguien");
    AddParametersRow(db(), 1, 0);
    db().Execute("UPDATE PARAMETROS SET ParametrosParmFecha = ?", {*Date::fromYMD(2027, 6, 1)});

    Login().VNObjDsp();

    const auto texts = host.MessageTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().rfind(param_import::kMsgOlderDate, 0), 0u) << texts.back();
    EXPECT_EQ(db().OpenTable("ALICUOTASSELLOS")->RecordCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(archive));
    EXPECT_TRUE(Login().IsRunning);
}

TEST_F(LoginTest, ALockFileThatCannotBeUsedRefusesTheStart) {
    program_lock::Release();
    const std::string lockPath = dir.file(program_lock::kLockFileName);
    std::filesystem::create_directory(lockPath);

    EXPECT_FALSE(LoginWindow::TakeProgramLock());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find(lockPath), std::string::npos) << host.messages[0].text;
    EXPECT_EQ(host.messages[0].icon, MsgIcon::Critical);

    host.messages.clear();
    Login().VNObjDsp();
    EXPECT_FALSE(Shown("UKODAVI"));
    EXPECT_EQ(objectCount, 0);  // the program ends
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find(lockPath), std::string::npos);
}

TEST_F(LoginTest, ASecondRunningCopyIsRefused) {
    AddPerson(db(), "Alguien");
    // Another copy holds the data folder's lock.
    const std::string lockPath = dir.file(program_lock::kLockFileName);
    int other = ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);

    Login().VNObjDsp();

    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, LoginWindow::kMsgSecondCopy);
    EXPECT_EQ(host.messages[0].icon, MsgIcon::Information);
    EXPECT_FALSE(Shown("UKODAVI"));
    EXPECT_FALSE(Login().Loaded());
    EXPECT_EQ(objectCount, 0);  // the program ends

    // Once that copy has ended, the login window opens.
    ::close(other);
    host.messages.clear();
    Login().VNObjDsp();
    EXPECT_TRUE(Shown("UKODAVI"));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(LoginTest, CredentialsMessagesAndFocus) {
    AddAgentWithPassword("Ana", "ana", "secreta");
    AddAgent(db(), 900, "");                        // a foreign agent: no user, no password
    AddAgent(db(), 901, "vacio", "", 0, 0, 0, "");  // a user without a password
    AddAgentWithPassword("Gemelo Uno", "gemelo", "uno");
    AddAgentWithPassword("Gemelo Dos", "gemelo", "dos");
    // Made foreign after it had credentials: it keeps them and never logs in.
    const int64_t lejano = AddAgentWithPassword("Lejano", "lejano", "clave");
    db().Execute("UPDATE AGENTESSELLOS SET AgentesSellosEstado = ? WHERE AgentessellosId = ?",
                 {Value(Money::fromInt(4)), Value(Money::fromInt(lejano))});
    const std::string flagsBefore = Flags(db());

    struct Case {
        std::string user, password;
        std::vector<std::string> messages;
        std::string focus;
        std::string userAfter;
    };
    const std::string wrong = LoginWindow::kMsgWrongPassword;
    const std::vector<Case> cases = {
        {"", "", {LoginWindow::kMsgEmpty}, kUser, ""},
        {"   ", "  ", {LoginWindow::kMsgEmpty}, kUser, ""},
        {"ana", "mala", {wrong}, kPassword, "ana"},
        {"pepe", "x", {LoginWindow::MissingUserMessage("pepe")}, kUser, ""},
        {"", "x", {wrong}, kPassword, ""},  // the foreign agent has no user name
        {"ORV", "mala", {LoginWindow::MissingUserMessage("ORV")}, kUser, ""},
        {" ORV", "ORV", {LoginWindow::MissingUserMessage(" ORV")}, kUser, ""},
        {"orv", "ORV", {LoginWindow::MissingUserMessage("orv")}, kUser, ""},
        {"vacio", "", {wrong}, kPassword, "vacio"},  // an empty password is no password
        {"gemelo", "nada", {wrong, wrong}, kPassword, "gemelo"},
        {"lejano", "clave", {wrong}, kPassword, "lejano"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.user + "' / '" + c.password + "'");
        host.messages.clear();
        Login().VNObjDsp();
        TryLogin(c.user, c.password);

        EXPECT_EQ(host.MessageTexts(), c.messages);
        for (const auto& m : host.messages) {
            EXPECT_EQ(m.icon, MsgIcon::Information);
            EXPECT_EQ(m.buttons, MsgButtons::Ok);
            EXPECT_EQ(m.title, "Kodavi");
        }
        EXPECT_EQ(Login().FocusedControl(), c.focus);
        EXPECT_EQ(Login().Text(kUser), c.userAfter);
        EXPECT_EQ(Login().Text(kPassword), "");
        EXPECT_TRUE(Login().IsRunning);
        EXPECT_FALSE(Panel().Loaded());
        Login().CloseForMainWindow();
    }
    EXPECT_EQ(Flags(db()), flagsBefore);  // nobody became active
    EXPECT_FALSE(CurrentLogin::LoggedIn());
}

TEST_F(LoginTest, AnAgentLogsInAndBecomesActive) {
    const int64_t ana = AddAgentWithPassword("Ana", "ana", "secreta");
    const int64_t beto = AddAgentWithPassword("Beto", "beto", "otra");
    AddParametersRow(db(), 1, beto);
    Money b = Money::fromInt(beto);
    active_agent::Execute(db(), b);

    Login().VNObjDsp();
    // Blanks around the user name and after the password do not count.
    TryLogin("  ana ", "secreta   ");

    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(Flags(db()), std::to_string(ana) + ":S " + std::to_string(beto) + ":N");
    EXPECT_EQ(ParametersAgents(db()), std::vector<int64_t>{ana});
    EXPECT_EQ(CurrentLogin::Kind(), LoginKind::Agent);
    EXPECT_EQ(CurrentLogin::AgentId(), Money::fromInt(ana));
    EXPECT_TRUE(Panel().IsRunning);
    EXPECT_EQ(Panel().AgentId(), Money::fromInt(ana));
    EXPECT_FALSE(Login().Loaded());  // closed once the panel is shown
    EXPECT_EQ(objectCount, 1);       // the panel alone keeps the program alive
}

// A password is stored without its surrounding blanks and compared the same
// way, so one set with a leading blank opens when typed as it was set: at
// the login (agents and administrator) and in the parameters editor.
TEST_F(LoginTest, APasswordSetWithALeadingBlankOpensAsItWasTyped) {
    AddParametersRow(db(), 1, 0);
    ASSERT_TRUE(admin_password_change::Change(" clave7", " clave7").changed);
    EXPECT_TRUE(admin_credential::Matches("ORV", " clave7"));
    EXPECT_TRUE(admin_password::Matches(admin_password::LastRowHash(db()), " clave7"));

    const int64_t ana = AddAgentWithPassword("Ana", "ana", " clave7");
    Login().VNObjDsp();
    TryLogin("ana", " clave7");
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(Panel().IsRunning);
    EXPECT_EQ(CurrentLogin::AgentId(), Money::fromInt(ana));
}

// The user box takes several lines: Ctrl+Enter breaks the line there, while
// a plain Enter goes to the accept button.
TEST_F(LoginTest, CtrlEnterBreaksTheLineOfTheUserBoxAndEnterConfirms) {
    const int64_t ana = AddAgentWithPassword("Ana", "ana", "secreta");
    Login().VNObjDsp();
    ASSERT_EQ(Login().FocusedControl(), kUser);
    Login().UserType(kUser, "ana");
    Login().UserKey(keys::Enter, keys::CtrlMask);
    EXPECT_EQ(Login().Text(kUser), "ana\n");
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(Login().IsRunning);

    // The line break belongs to the name: no agent has that one.
    Login().UserType(kPassword, "secreta");
    Login().UserKey(keys::Enter);
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{LoginWindow::MissingUserMessage("ana\n")});
    EXPECT_EQ(Login().FocusedControl(), kUser);

    // Enter with the focus still in the user box: the accept button takes it.
    Login().UserType(kUser, "ana  ");
    Login().UserType(kPassword, "secreta");
    Login().UserKey(keys::Enter);
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(Panel().IsRunning);
    EXPECT_EQ(Panel().AgentId(), Money::fromInt(ana));
    EXPECT_FALSE(Login().Loaded());
}

TEST_F(LoginTest, EscapeClosesTheLoginAndEndsTheProgram) {
    AddPerson(db(), "Alguien");
    Login().VNObjDsp();
    EXPECT_EQ(objectCount, 1);
    Login().UserKey(keys::Escape);
    EXPECT_FALSE(Login().Loaded());
    EXPECT_FALSE(Panel().Loaded());
    EXPECT_EQ(objectCount, 0);
    EXPECT_TRUE(started.empty());  // no exit routine without a login
}

TEST_F(LoginTest, TheFirstAgentWhosePasswordMatchesLogsIn) {
    AddAgentWithPassword("Gemelo Uno", "gemelo", "uno");
    const int64_t second = AddAgentWithPassword("Gemelo Dos", "gemelo", "dos");
    Login().VNObjDsp();
    TryLogin("gemelo", "dos");
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{LoginWindow::kMsgWrongPassword});
    EXPECT_EQ(Panel().AgentId(), Money::fromInt(second));
    EXPECT_EQ(CurrentLogin::AgentId(), Money::fromInt(second));
}

TEST_F(LoginTest, TheAdministratorOpensThePanelAndLeavesTheActiveAgent) {
    const int64_t ana = AddAgentWithPassword("Ana Activa", "ana", "secreta");
    AddParametersRow(db(), 1, 0);
    Money a = Money::fromInt(ana);
    active_agent::Execute(db(), a);
    const std::string flags = Flags(db());

    Login().VNObjDsp();
    TryLogin("ORV", "ORV");

    // The installation's password is still in use: the login says so.
    ASSERT_EQ(host.MessageTexts(), std::vector<std::string>{LoginWindow::kMsgDefaultAdminPassword});
    EXPECT_EQ(host.messages[0].icon, MsgIcon::Exclamation);
    EXPECT_TRUE(Panel().IsRunning);
    EXPECT_FALSE(Login().Loaded());
    EXPECT_EQ(Flags(db()), flags);
    EXPECT_EQ(ParametersAgents(db()), std::vector<int64_t>{ana});
    // The stored administrator password is the hash, never the password.
    auto rs = db().OpenTable("PARAMETROS");
    EXPECT_EQ(rs->Get("ParametrosPwdAdmin").toText(), admin_credential::kDefaultHash);
    // The panel opened with 0 follows the stored active agent, while the
    // login of this run is the administrator's, not that agent's.
    EXPECT_EQ(Panel().AgentId(), Money::fromInt(ana));
    EXPECT_EQ(CurrentLogin::Kind(), LoginKind::Administrator);
    EXPECT_EQ(CurrentLogin::AgentId(), Money());
    EXPECT_NE(Panel().StatusLine().find("Usuario Actual: Ana Activa -"), std::string::npos);
}

TEST_F(LoginTest, TheAdministratorOnAnEmptyParametersRecord) {
    AddPerson(db(), "Alguien");
    Login().VNObjDsp();
    TryLogin("ORV", "ORV  ");
    EXPECT_TRUE(Panel().IsRunning);
    EXPECT_EQ(Panel().AgentId(), Money());
    EXPECT_EQ(Panel().StatusLine().rfind(" Usuario Actual:  - Fecha Actual: ", 0), 0u);
    auto rs = db().OpenTable("PARAMETROS");
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Get("ParametrosId").toInt(), 0);
}

// `kodavi --clave-administrador`: two typed passwords that agree and are not
// blank become the hash of the settings and of every parameters row; from
// then on the old password opens nothing and the new one logs in without
// the warning about the installation's password.
TEST_F(LoginTest, TheAdministratorPasswordIsSetFromTheCommandLine) {
    namespace change = admin_password_change;
    AddPerson(db(), "Alguien");
    AddParametersRow(db(), 1, 0);
    AddParametersRow(db(), 2, 0);
    const auto rowHashes = [&] {
        std::vector<std::string> out;
        auto q = db().Select("SELECT ParametrosPwdAdmin FROM PARAMETROS ORDER BY ParametrosId");
        for (; !q->Eof(); q->MoveNext()) out.push_back(q->Get(0).toText());
        return out;
    };
    const std::vector<std::string> before = rowHashes();
    const struct {
        const char* first;
        const char* second;
        const char* message;
    } refusals[] = {{"", "", change::kMsgEmpty},
                    {"   ", "   ", change::kMsgEmpty},
                    {"nueva", "nueva2", change::kMsgMismatch},
                    {"nueva", "", change::kMsgMismatch}};
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.first);
        const auto outcome = change::Change(r.first, r.second);
        EXPECT_FALSE(outcome.changed);
        EXPECT_EQ(outcome.message, r.message);
        EXPECT_EQ(Setting(admin_credential::kSection, admin_credential::kHashKey), "");
        EXPECT_EQ(rowHashes(), before);
    }

    const auto outcome = change::Change("Nueva Clave", "Nueva Clave");
    EXPECT_TRUE(outcome.changed);
    EXPECT_EQ(outcome.message, change::kMsgChanged);
    const std::string hash = Setting(admin_credential::kSection, admin_credential::kHashKey);
    EXPECT_TRUE(password_hash::Verify("Nueva Clave", "", hash));
    EXPECT_EQ(hash.find("Nueva"), std::string::npos);
    EXPECT_EQ(rowHashes(), std::vector<std::string>(2, hash));
    // What the parameters editor and the destructive actions compare with.
    EXPECT_FALSE(admin_password::Matches(admin_password::LastRowHash(db()), "ORV"));
    EXPECT_TRUE(admin_password::Matches(admin_password::LastRowHash(db()), "Nueva Clave"));

    Login().VNObjDsp();
    TryLogin("ORV", "ORV");
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{LoginWindow::MissingUserMessage("ORV")});
    EXPECT_TRUE(Login().Loaded());
    host.messages.clear();
    TryLogin("ORV", "Nueva Clave");
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(Panel().IsRunning);
    EXPECT_EQ(CurrentLogin::Kind(), LoginKind::Administrator);
    EXPECT_EQ(rowHashes(), std::vector<std::string>(2, hash));
}

// On a new installation the welcome, the holder-user registration and the
// import of a left archive all run before the credentials are asked for:
// during them the menus stay removed and neither a menu command nor Shift+P
// does anything. After the login the application menu is there.
TEST_F(LoginTest, NoApplicationCommandRunsBeforeTheLogin) {
    ShellHooks saved = Shell();
    screen_dispatch::InstallShellHooks();
    Shell().addObjectRef = [this](int delta) { objectCount += delta; };
    FakeMainWindow main;
    RegisterParameterScreens();
    bool menuDuringWelcome = true;
    host.OnScreen("wMsg", [&](Screen& s) {
        menuDuringWelcome = !InstalledMenu().empty() || main.menuVisible;
        for (const char* id : {"Id_importar", "Id_restaurar", "Id_bak", "Id_salir"}) {
            screen_dispatch::RouteCommand(id);
            s.UserMenu(id);
        }
        s.UserKey('P', keys::ShiftMask);
        s.UserClick("Btn_enter");
    });

    Login().VNObjDsp();
    EXPECT_FALSE(menuDuringWelcome);
    EXPECT_EQ(host.opened, (std::vector<std::string>{"wMsg", "WINSUSUARIO", "UKODAVI"}));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(host.fileRequests.empty());
    EXPECT_TRUE(host.folderRequests.empty());
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(endedWith.empty());
    EXPECT_TRUE(InstalledMenu().empty());

    TryLogin("ORV", "ORV");
    EXPECT_TRUE(Panel().IsRunning);
    EXPECT_EQ(InstalledMenu(), app_menu::kName);
    EXPECT_TRUE(main.menuVisible);

    Panel().CloseForMainWindow();
    AppMenuBar().ClearMenu(false);
    AppMenuBar().CurrentForm.clear();
    InstalledMenu().clear();
    InstalledToolbar().clear();
    Shell() = saved;
}

// A new installation: the administrator logs in and imports the sample
// parameter archive from the menu.
TEST_F(LoginTest, NewInstallationAdministratorImportsTheSampleFromTheMenu) {
    RegisterParameterScreens();
    Shell().dispatchMenu = [](Screen&, const std::string& id) { app_menu::DispatchMenu(id); };
    host.OnScreen("wMsg", [](Screen& s) { s.UserClick("Btn_enter"); });  // the welcome
    Login().VNObjDsp();
    TryLogin("ORV", "ORV");
    ASSERT_TRUE(Panel().IsRunning);

    host.fileAnswers.push_back(std::string(KODAVI_SOURCE_DIR) + "/samples/Parametros.zip");
    host.OnScreen("wMsg", [](Screen& s) { s.UserClick("Btn_enter"); });  // "descomprimido"
    host.OnScreen("WPARAMETROS", [](Screen& s) {
        s.UserClick(ParamImportPanel::kSelect);
        s.UserClick(ParamImportPanel::kImport);
    });
    Panel().UserMenu("Id_importar");
    Shell().dispatchMenu = nullptr;

    EXPECT_EQ(host.MessageTexts().back(), param_import::kMsgDone);
    EXPECT_GT(db().OpenTable("ALICUOTASSELLOS")->RecordCount(), 0);
    Panel().TimerTick();
    EXPECT_NE(Panel().StatusLine().find(" - Parámetros: 02/01/26"), std::string::npos)
        << Panel().StatusLine();
}

}  // namespace
}  // namespace kodavi
