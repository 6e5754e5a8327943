// Deleting every declaration (DeleteAllPanel, declarations_reset) and one agent with its
// declarations (agent_full_delete and the menu's steps).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "agents/admin_password_change.h"
#include "export/declarations_maintenance.h"
#include "export/export_screens.h"
#include "export/delete_all_panel.h"
#include "export_fixture.h"
#include "runtime/shell/app_menu.h"
#include "runtime/system/msgbox.h"
#include "runtime/system/settings.h"
#include "support/start_clean_up.h"

namespace kodavi {
namespace {

using testing::ExportTest;

// Every test starts with two agents and three declarations. Two belong to agent 1, and one belongs
// to agent 2 with agent 1 only as its foreign agent. A currency row and a working-table row are
// added too, and the deletions must leave them alone.
class MaintenanceTest : public ExportTest {
protected:
    void SetUp() override {
        ExportTest::SetUp();
        AddAgent(1);
        AddAgent(2);
        AddDeclaration(1, Date::serialOf(2024, 3, 1));
        AddDeclaration(1, Date::serialOf(2024, 3, 2), 1);
        AddDeclaration(2, Date::serialOf(2024, 3, 3), 0, 1);  // agent 1 only as foreign agent
        db().Execute("INSERT INTO MONEDASELLOS (MonedaDescripcion) VALUES ('PESOS')");
        db().Execute("INSERT INTO TMPINMUEBLES (tmpInmueblesId) VALUES (1)");
    }
    // Opens DeleteAllPanel with the clean flag, answers the password prompt, then
    // closes the panel if it is still open.
    bool RunReset(int16_t clean, std::optional<std::string> typed) {
        // The panel state is read inside the handler right after the click. A panel that deleted
        // and closed reports not loaded or done.
        bool stayedOpen = false;
        host.OnScreen("WRESET", [&](Screen& s) {
            // The answer is queued before the click, so the password prompt the click raises finds
            // it waiting.
            host.AnswerInput(typed);
            s.UserClick("Btn_borrartodas");
            stayedOpen = s.Loaded() && !s.DoneEvent;
        });
        // VNObjDsp runs the panel until it closes, driven by the handler registered for WRESET.
        ScreenInstance<DeleteAllPanel>().VNObjDsp(clean);
        return stayedOpen;
    }
};

TEST_F(MaintenanceTest, PasswordGatesOfDeleteAll) {
    struct Case {
        const char* name;
        const char* stored;  // password of the last row ("" : none stored)
        std::optional<std::string> typed;
        bool deleted;
        const char* message;  // nullptr: none
    };
    // A cancelled prompt, a blank answer and a typed "exit" end without a message. In the
    // remaining cases the trimmed answer is compared, case-sensitively, with the stored password,
    // and an empty stored password refuses every answer.
    const Case cases[] = {
        {"right", "clave", "clave", true, DeleteAllPanel::kMsgDone},
        {"trailing blanks typed", "clave", "clave  ", true, DeleteAllPanel::kMsgDone},
        // Stored without its blanks, so compared without them at both ends.
        {"leading blanks typed", "clave", "  clave", true, DeleteAllPanel::kMsgDone},
        {"other case", "clave", "CLAVE", false, DeleteAllPanel::kMsgWrongPassword},
        {"wrong", "clave", "otra", false, DeleteAllPanel::kMsgWrongPassword},
        {"cancelled", "clave", std::nullopt, false, nullptr},
        {"blank", "clave", "   ", false, nullptr},
        {"typed exit", "exit", "exit", false, nullptr},
        {"empty stored", "", "cualquiera", false, DeleteAllPanel::kMsgWrongPassword},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().Execute("DELETE FROM PARAMETROS");
        AddParametersRow(0, "primera");  // the first row's password does not count
        // The compared password is taken from the last row, which is row 1 here.
        AddParametersRow(1, c.stored);
        // A previous case may have deleted everything, so one declaration is put back to give each
        // case something to delete.
        if (DeclarationRows() == 0) AddDeclaration(1, Date::serialOf(2024, 3, 1));
        host.messages.clear();
        const int64_t before = DeclarationRows();
        const bool open = RunReset(0, c.typed);
        EXPECT_EQ(DeclarationRows() == 0, c.deleted);
        if (!c.deleted) EXPECT_EQ(DeclarationRows(), before);
        EXPECT_EQ(open, !c.deleted);  // closes only after a deletion
        if (c.message) {
            EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{c.message});
            EXPECT_EQ(host.messages[0].icon, MsgIcon::Information);
        } else {
            EXPECT_TRUE(host.messages.empty());
        }
    }
}

// Once the command line has set the administrator's password, "Eliminar
// Todas" refuses the installation's password and takes the new one.
TEST_F(MaintenanceTest, DeleteAllTakesThePasswordSetFromTheCommandLine) {
    // The settings file is process-wide. It is pointed at a temporary file here and restored at
    // the end.
    const std::string previousSettings = SettingsFile();
    SetSettingsFile(dir.file("kodavi.INI"));
    db().Execute("DELETE FROM PARAMETROS");
    AddParametersRow(0, "ORV");
    AddParametersRow(1, "ORV");
    // Change stores a new administrator password. From then on the password in PARAMETROS no
    // longer opens the deletion.
    ASSERT_TRUE(admin_password_change::Change("otra clave", "otra clave").changed);
    const int64_t before = DeclarationRows();
    // The installation's password now fails: the panel stays open and shows the wrong-password
    // message.
    EXPECT_TRUE(RunReset(0, "ORV"));
    EXPECT_EQ(DeclarationRows(), before);
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{DeleteAllPanel::kMsgWrongPassword});
    EXPECT_FALSE(RunReset(0, "otra clave"));
    EXPECT_EQ(DeclarationRows(), 0);
    SetSettingsFile(previousSettings);
}

TEST_F(MaintenanceTest, DeleteAllKeepsOrEmptiesAgentsAndPersons) {
    // host.messages is never cleared between passes, so the done message count reaches clean + 1
    // by the end of each pass.
    for (int16_t clean : {0, 1}) {
        SCOPED_TRACE(clean);
        db().Execute("DELETE FROM PARAMETROS");
        // The reset must zero ParametrosSecPres in both rows and keep ParametrosAgente at 2.
        AddParametersRow(0, "x", 7, 2);
        AddParametersRow(1, "clave", 7, 2);
        // The agents from SetUp are still there on the first pass. The guard re-adds them only
        // after the clean pass has emptied them.
        if (Count("AGENTESSELLOS") == 0) {
            AddAgent(1);
            AddAgent(2);
        }
        AddDeclaration(1, Date::serialOf(2024, 5, 1));
        RunReset(clean, "clave");
        EXPECT_EQ(host.CountOf(DeleteAllPanel::kMsgDone), clean + 1);
        EXPECT_EQ(DeclarationRows(), 0);
        EXPECT_EQ(Count("PARAMETROS", "ParametrosSecPres = 0"), 2);
        EXPECT_EQ(Count("PARAMETROS", "ParametrosAgente = ?", {Value(Money::fromInt(2))}), 2);
        EXPECT_EQ(Count("AGENTESSELLOS"), clean ? 0 : 2);
        // Two agent lines per agent survive when clean is 0.
        EXPECT_EQ(Count("AGENTESSELLOSLINEA"), clean ? 0 : 4);
        EXPECT_EQ(Count("CONTRIBUYENTESSELLOS"), clean ? 0 : 2);
        // Reference, currency and working tables stay.
        EXPECT_EQ(Count("MONEDASELLOS"), 1);
        EXPECT_EQ(Count("TMPINMUEBLES"), 1);
    }
}

TEST_F(MaintenanceTest, AFailedDeleteAllChangesNothingAndSaysSo) {
    AddParametersRow(0, "clave");
    // The trigger aborts the delete of declaration 3 partway through the reset. The counts below
    // show that the whole reset is rolled back.
    db().Execute("CREATE TRIGGER refuse BEFORE DELETE ON DECJURESCRIBANOSSELLOS "
                 "WHEN OLD.DecJurEscribanosSellosid = 3 BEGIN SELECT RAISE(ABORT, 'no'); END");
    const int64_t before = DeclarationRows();
    // With clean 1 a failure still leaves the agents in place, and the panel stays open.
    EXPECT_TRUE(RunReset(1, "clave"));
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{DeleteAllPanel::kMsgFailed});
    EXPECT_EQ(DeclarationRows(), before);
    EXPECT_EQ(Count("AGENTESSELLOS"), 2);
    EXPECT_EQ(Count("PARAMETROS", "ParametrosSecPres = 0"), 0);
}

TEST_F(MaintenanceTest, EnterDoesNotDeleteButTheMenuIdDoes) {
    AddParametersRow(0, "clave");
    host.OnScreen("WRESET", [&](Screen& s) {
        // Enter on the panel deleted nothing: DeclarationRows still reports the 18 rows created by
        // SetUp.
        s.UserKey(keys::Enter);
        EXPECT_EQ(DeclarationRows(), 18);
        host.AnswerInput("clave");
        // The menu command, with the password answered, deletes everything. The clean flag passed
        // in is left at 0.
        s.UserMenu("BorrarTodas");
    });
    int16_t clean = 0;
    ScreenInstance<DeleteAllPanel>().VNObjDsp(clean);
    EXPECT_EQ(DeclarationRows(), 0);
    EXPECT_EQ(clean, 0);
}

// Runs the deletion of every declaration in a child process that is killed
// when it reaches `killAt`. Returns true when the child died of the kill.
bool ResetInChild(const std::string& path, std::optional<maintenance_testing::Point> killAt) {
    // The reset runs in a forked child, so SIGKILL can stop it mid-transaction without ending the
    // test runner. The child opens the database file on its own.
    const pid_t child = ::fork();
    if (child == 0) {
        auto db = Database::Open(path, Database::OpenMode::ExistingOnly);
        // The hook is called at each named point of declarations_reset. Raising SIGKILL there
        // stops the process with no cleanup at all.
        maintenance_testing::SetHook([killAt](maintenance_testing::Point p) {
            if (killAt && p == *killAt) ::raise(SIGKILL);
        });
        std::string result;
        // The child's exit code is 0 only when the reset answers "si".
        declarations_reset::Execute(*db, 1, result);
        ::_exit(result == "si" ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A death by signal counts only if the signal is SIGKILL. Otherwise the child must have exited
    // with code 0.
    if (WIFSIGNALED(status)) return WTERMSIG(status) == SIGKILL;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return false;
}

TEST_F(MaintenanceTest, AKilledCleanLeavesAllOrNothing) {
    AddParametersRow(0, "clave");
    const std::string path = dir.file("VN_DATA.MDB");
    const int64_t all = DeclarationRows();
    using P = maintenance_testing::Point;
    // The child is killed after the details are deleted, after the headers are deleted, and just
    // before commit. Every one of these must roll back entirely.
    for (P point : {P::DetailsDeleted, P::HeadersDeleted, P::BeforeCommit}) {
        SCOPED_TRACE(static_cast<int>(point));
        ASSERT_TRUE(ResetInChild(path, point));
        // The next start settles the killed transaction and leaves no journal.
        EXPECT_TRUE(testing::NextStart(dir.path()));
        EXPECT_EQ(testing::JournalsIn(dir.path()), std::vector<std::string>{});
        auto after = Database::Open(path, Database::OpenMode::ExistingOnly);
        // Three share rows and two agents are what SetUp created, so nothing of the interrupted
        // reset survived.
        EXPECT_EQ(after->Select("SELECT COUNT(*) FROM DECJURESCRIBANOSSELLOSLINEAAC2")->Get(0).toInt(), 3);
        EXPECT_EQ(after->Select("SELECT COUNT(*) FROM AGENTESSELLOS")->Get(0).toInt(), 2);
        EXPECT_EQ(DeclarationRows(), all);
    }
    // An uninterrupted child completes, so every declaration and every person row is gone.
    EXPECT_FALSE(ResetInChild(path, std::nullopt));
    EXPECT_EQ(DeclarationRows(), 0);
    EXPECT_EQ(Count("CONTRIBUYENTESSELLOS"), 0);
}

TEST_F(MaintenanceTest, DeletingAnAgentTakesItsDeclarationsOnly) {
    AddParametersRow(0, "clave", 5, 1);
    agent_full_delete::Execute(db(), Money::fromInt(1));
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{agent_full_delete::kMsgDone});
    EXPECT_EQ(Count("AGENTESSELLOS"), 1);
    EXPECT_EQ(Count("AGENTESSELLOSLINEA", "AgentessellosId = ?", {Value(Money::fromInt(1))}), 0);
    // Agent 2's two lines remain.
    EXPECT_EQ(Count("AGENTESSELLOSLINEA"), 2);
    // Agent 2's declaration, where agent 1 is only the foreign agent, stays whole.
    EXPECT_EQ(Count("DECJURESCRIBANOSSELLOS"), 1);
    EXPECT_EQ(Count("DECJURESCRIBANOSSELLOS", "StAgenteForaneoId = ?", {Value(Money::fromInt(1))}), 1);
    // The 6 remaining rows belong to agent 2's declaration.
    EXPECT_EQ(DeclarationRows(), 6);
    // The person row and the active agent stay.
    EXPECT_EQ(Count("CONTRIBUYENTESSELLOS"), 2);
    // Deleting the agent that PARAMETROS names as active leaves that row unchanged.
    EXPECT_EQ(Count("PARAMETROS", "ParametrosAgente = ?", {Value(Money::fromInt(1))}), 1);
}

TEST_F(MaintenanceTest, AMissingAgentOrAFailureDeletesNothing) {
    AddDeclaration(9, Date::serialOf(2024, 6, 1));  // an agent that is not registered
    const int64_t before = DeclarationRows();
    // An unknown agent stops the operation before any delete, even though declarations refer to
    // it.
    agent_full_delete::Execute(db(), Money::fromInt(9));
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{agent_full_delete::kMsgMissing});
    EXPECT_EQ(DeclarationRows(), before);

    host.messages.clear();
    // Refusing the agent delete rolls the whole operation back, declarations and agent lines
    // included.
    db().Execute("CREATE TRIGGER refuse BEFORE DELETE ON AGENTESSELLOS "
                 "BEGIN SELECT RAISE(ABORT, 'no'); END");
    agent_full_delete::Execute(db(), Money::fromInt(1));
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{agent_full_delete::kMsgFailed});
    EXPECT_EQ(DeclarationRows(), before);
    EXPECT_EQ(Count("AGENTESSELLOSLINEA"), 4);

    // A lookup the database refuses is a failure, not a missing agent.
    host.messages.clear();
    db().Execute("DROP TRIGGER refuse");
    // Renaming the table makes the lookup itself fail. That must be reported as kMsgFailed, never
    // as kMsgMissing.
    db().Execute("ALTER TABLE AGENTESSELLOS RENAME TO AGENTESSELLOS_OLD");
    agent_full_delete::Execute(db(), Money::fromInt(1));
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{agent_full_delete::kMsgFailed});
    EXPECT_EQ(DeclarationRows(), before);
}

TEST_F(MaintenanceTest, TheMenuStepsAskBeforeDeletingAnAgent) {
    // Registers the screens that the menu command opens. ScopedLogin runs the command under a
    // login.
    RegisterExportScreens();
    ScopedLogin admin;
    struct Case {
        const char* dialog;
        std::optional<std::string> number;  // nullopt: not asked, or cancelled
        bool asksNumber;
        int64_t agentsLeft;
    };
    const Case cases[] = {
        {"F", std::nullopt, false, 2},   // not confirmed
        {"T", std::nullopt, true, 2},    // input cancelled ("exit": no digits)
        {"T", "abc", true, 2},           // no leading digits: 0
        {"T", " 2x", true, 1},           // leading digits of the trimmed answer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog + std::string(c.number ? *c.number : "-"));
        host.opened.clear();
        // Dialog answer "F" declines the confirmation and "T" accepts it. The number prompt
        // (WINPUT) opens only after acceptance.
        host.AnswerDialog(c.dialog);
        if (c.asksNumber) host.AnswerInput(c.number);
        app_menu::DispatchMenu("Id_eliminar_agente");
        ASSERT_FALSE(host.questionFocus.empty());
        EXPECT_EQ(host.questionFocus.back().second, "Btn_cancel");  // a stray Enter deletes nothing
        EXPECT_EQ(Count("AGENTESSELLOS"), c.agentsLeft);
        EXPECT_EQ(std::count(host.opened.begin(), host.opened.end(), "WINPUT"), c.asksNumber ? 1 : 0);
    }
    // Across the cases only " 2x" deleted anything, and it removed agent 2 together with every
    // declaration it was responsible for.
    EXPECT_EQ(Count("DECJURESCRIBANOSSELLOS", "StAgenteResponsableId = ?", {Value(Money::fromInt(2))}), 0);
    // LeadingNumber trims the text and reads its leading digits, so the leading zeros add nothing.
    EXPECT_EQ(agent_deletion::LeadingNumber("  0012ab"), Money::fromInt(12));
    // More digits than any amount holds: no agent, nothing deleted.
    EXPECT_EQ(agent_deletion::LeadingNumber("9999999999999999999999"), Money());
    // 922337203685477 is still accepted, while 922337203685478 already gives an empty Money, the
    // same as the overflowing text above.
    EXPECT_EQ(agent_deletion::LeadingNumber("922337203685477"), Money::fromInt(922337203685477));
    EXPECT_EQ(agent_deletion::LeadingNumber("922337203685478"), Money());
}

}  // namespace
}  // namespace kodavi
