// The message, yes/no and input dialogs, the splash, notes and about windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "fake_main_window.h"
#include "runtime/shell/app_menu.h"
#include "runtime/system/current_login.h"
#include "runtime/database/program_state.h"
#include "runtime/shell/screen_menus.h"
#include "runtime/menus/menu_bar_model.h"
#include "runtime/menus/tool_bar_model.h"
#include "runtime/screens/yes_no_dialog.h"
#include "runtime/screens/input_dialog.h"
#include "runtime/screens/message_window.h"
#include "runtime/screens/about_windows.h"
#include "support/scripted_host.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

using testing::FakeMainWindow;
using testing::ScriptedHost;
using Script = ScriptedHost::Script;

// Tests the message, yes/no and input dialogs and the splash, notes and about windows by driving
// them through a ScriptedHost. Each test registers a script per screen name with OnScreen, opens
// the screen with ScreenInstance<T>().VNObjDsp, and the script plays the user's clicks, keys and
// typing before the call returns. The test then checks the out-parameter or the host's records
// (opened, messages, closedByHost, log). The menu bar, shell hooks, program folder and version
// source are shared program-wide, so tests that change them set and restore them around their
// checks.
TEST(YesNoDialog, AnswersByTheWayItIsClosed) {
    // Each case pairs a description, a script that ends the dialog one way, and the answer string
    // that way must produce.
    struct Case {
        const char* how;
        Script script;
        const char* answer;
    };
    const std::vector<Case> cases = {
        {"accept button", [](Screen& s) { s.UserClick("Btn_enter"); }, "T"},
        {"cancel button", [](Screen& s) { s.UserClick("Btn_cancel"); }, "F"},
        {"menu Aceptar", [](Screen& s) { s.UserMenu("Aceptar"); }, "T"},
        {"menu Cancelar", [](Screen& s) { s.UserMenu("Cancelar"); }, "F"},
        {"escape", [](Screen& s) { s.UserKey(keys::Escape); }, ""},
        {"close box", [](Screen& s) { s.UserClose(); }, ""},
        {"enter on the accept button it opens on",
         [](Screen& s) {
             // F1 goes first to show that an unhandled key leaves the dialog open with focus still
             // on Btn_enter, so the Enter that follows acts on the button the dialog opened on.
             s.UserKey(keys::F1);
             EXPECT_FALSE(s.DoneEvent);
             EXPECT_EQ(s.FocusedControl(), "Btn_enter");
             s.UserKey(keys::Enter);
         },
         "T"},
        {"enter on the cancel button",
         [](Screen& s) {
             // Moving the focus first shows that Enter presses whichever button is focused, not
             // always accept.
             s.UserFocus("Btn_cancel");
             s.UserKey(keys::Enter);
         },
         "F"},
        {"shift+enter does nothing",
         [](Screen& s) {
             // With Shift held, Enter neither answers nor closes; the close box then ends the case
             // with the empty answer.
             s.UserKey(keys::Enter, keys::ShiftMask);
             EXPECT_FALSE(s.DoneEvent);
             s.UserClose();
         },
         ""},
    };
    // No screen beneath receives the menu events here (earlier tests may
    // have left one of their own screens, already gone, in the menu bar).
    AppMenuBar().SetEventsForm(nullptr);
    // A fresh ScriptedHost per case keeps each case's script and records apart from the others.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        ScriptedHost host;
        host.ownQuestions = true;  // questions of the test's own
        // The script first checks the text and the caption the dialog shows, then runs the case's
        // own closing steps.
        host.OnScreen("WDIALOGO", [&](Screen& s) {
            EXPECT_EQ(s.Text("Txtmsg"), "¿Desea continuar?");
            EXPECT_EQ(s.Caption(), "Atención!!");
            c.script(s);
        });
        std::string answer = "F";  // never read: every opening starts empty
        ScreenInstance<YesNoDialog>().VNObjDsp("¿Desea continuar?", answer);
        EXPECT_EQ(answer, c.answer);
        // An empty closedByHost means the script itself ended the dialog rather than the host
        // forcing it shut.
        EXPECT_TRUE(host.closedByHost.empty());
    }
}

// A question whose yes deletes or replaces data opens on "Cancelar", so a
// stray Enter answers no; the others open on "Aceptar".
TEST(YesNoDialog, OpensOnTheButtonTheCallerAsks) {
    AppMenuBar().SetEventsForm(nullptr);
    // The script presses Enter on whatever has the focus, so the answer shows which button the
    // dialog opened on: Accept must give true and Cancel false.
    for (const YesNoFocus focus : {YesNoFocus::Accept, YesNoFocus::Cancel}) {
        ScriptedHost host;
        host.ownQuestions = true;  // questions of the test's own
        std::string focused;
        host.OnScreen("WDIALOGO", [&](Screen& s) {
            focused = s.FocusedControl();
            s.UserKey(keys::Enter);
        });
        const bool yes = AskYesNoDialog("¿Borra?", focus);
        EXPECT_EQ(focused, focus == YesNoFocus::Accept ? "Btn_enter" : "Btn_cancel");
        EXPECT_EQ(yes, focus == YesNoFocus::Accept);
    }
}

TEST(YesNoDialog, OnlyTMeansYes) {
    ScriptedHost host;
    host.ownQuestions = true;  // questions of the test's own
    // The three queued answers are used by the three questions in order, so only "T" gives true
    // while "F" and the empty answer both give false.
    host.AnswerDialog("T");
    host.AnswerDialog("F");
    host.AnswerDialog("");
    EXPECT_TRUE(AskYesNoDialog("uno"));
    EXPECT_FALSE(AskYesNoDialog("dos"));
    EXPECT_FALSE(AskYesNoDialog("tres"));
}

// The menus the dialogs install, watched through the program's menu bar.
class DialogMenusTest : public ::testing::Test {
protected:
    ScopedLogin login_;  // the menus of a working session
    void SetUp() override {
        // The shell hooks are saved and replaced with defaults plus screenEvent, and TearDown puts
        // the saved ones back so no other test sees them.
        saved_ = Shell();
        Shell() = {};
        Shell().screenEvent = ScreenMenuEvent;
        host.ownQuestions = true;  // questions of the test's own
    }
    void TearDown() override {
        // Every menu-bar and toolbar link to this test's screens is cleared, so later tests find
        // no pointers to screens that are already gone.
        AppMenuBar().ClearMenu(false);
        AppMenuBar().CurrentForm.clear();
        AppMenuBar().SetEventsForm(nullptr);
        AppMenuBar().SetUserForm(nullptr);
        AppToolBar().SetTBar(nullptr);
        InstalledMenu().clear();
        InstalledToolbar().clear();
        Shell() = saved_;
    }
    ScriptedHost host;
    FakeMainWindow main;
    ShellHooks saved_;
};

// A work screen under the dialogs, with the default menu (it has the
// "Vn_actions" popup), that notes the commands it receives.
class UnderneathScreen : public Screen {
public:
    UnderneathScreen() : Screen("WDEBAJO", ScreenKind::Panel) {}
    const ViewDef& View() const override {
        // The immediately invoked lambda builds the view once; its only control is a cancel button
        // marked isCancel.
        static const ViewDef v = [] {
            ViewDef d;
            d.controls = {{.name = "Btn_cancel", .kind = ControlKind::Button, .tabIndex = 0,
                           .isCancel = true}};
            return d;
        }();
        return v;
    }
    MenuStyle Menu() const override { return MenuStyle::Default; }
    // Its own entries make room in the menu for the dialog's.
    std::vector<std::string> OwnMenuEntries() const override { return {"Agregar", "Borrar"}; }
    // Opening through Envelope runs the host's WDEBAJO script, as the test below relies on.
    int16_t VNObjDsp() { return Envelope(); }
    // Every menu command forwarded to this screen is noted, in order, for the test to compare.
    void VNDspMnu(const std::string& id) override { received.push_back(id); }
    std::vector<std::string> received;
};

TEST_F(DialogMenusTest, MessageAndInputDialogsInstallTheApplicationMenuAndTakeItsCommands) {
    MenuBarModel& bar = AppMenuBar();
    // For both screens, the application menu "BBARRAMENU" must be installed as both menu and
    // toolbar, and the dialog itself must be the current, events and user form; the accept click
    // then closes it.
    auto check = [&](Screen& s) {
        SCOPED_TRACE(s.Name());
        EXPECT_EQ(InstalledMenu(), "BBARRAMENU");
        EXPECT_EQ(InstalledToolbar(), "BBARRAMENU");
        EXPECT_EQ(bar.CurrentForm, s.Name());
        EXPECT_EQ(bar.EventsForm(), &s);
        EXPECT_EQ(bar.UserForm(), &s);
        s.UserClick("Btn_enter");
    };
    host.OnScreen("wMsg", check);
    host.OnScreen("WINPUT", check);
    std::string message = "Hola", value;
    ScreenInstance<MessageWindow>().VNObjDsp(message);
    ScreenInstance<InputDialog>().VNObjDsp("Valor", 0, value);
    // opened lists the screens in the order they were shown, so each dialog opened exactly once.
    EXPECT_EQ(host.opened, (std::vector<std::string>{"wMsg", "WINPUT"}));
}

TEST_F(DialogMenusTest, YesNoDialogPassesEveryMenuCommandToTheScreenBeneath) {
    MenuBarModel& bar = AppMenuBar();
    UnderneathScreen beneath;
    std::string answer = "x";
    // The yes/no dialog opens while the screen beneath is still open; once it returns, the cancel
    // click closes the screen beneath so its VNObjDsp returns.
    host.OnScreen("WDEBAJO", [&](Screen&) {
        ScreenInstance<YesNoDialog>().VNObjDsp("¿Borra?", answer);
        beneath.UserClick("Btn_cancel");
    });
    host.OnScreen("WDIALOGO", [&](Screen& s) {
        // The menu stays the one beneath, with the dialog's two entries.
        EXPECT_EQ(InstalledMenu(), "VNDefMenu");
        // The screen beneath keeps receiving the menu events while the dialog is the user form.
        EXPECT_EQ(bar.EventsForm(), &beneath);
        EXPECT_EQ(bar.UserForm(), &s);
        EXPECT_GT(bar.GetLevel("Aceptar"), 0);
        EXPECT_GT(bar.GetLevel("Cancelar"), 0);
        // An unknown command does not close the dialog and is handed beneath; "Cancelar" both
        // closes the dialog with "F" and is handed beneath, giving the two entries checked after.
        s.UserMenu("Id_otro");
        EXPECT_FALSE(s.DoneEvent);
        s.UserMenu("Cancelar");
    });
    beneath.VNObjDsp();
    EXPECT_EQ(answer, "F");
    EXPECT_EQ(beneath.received, (std::vector<std::string>{"Id_otro", "Cancelar"}));
}

TEST(Dialogs, StandardCommandsRefreshOrConfirm) {
    struct Case {
        const char* screen;
        int index;
        bool closes;
        const char* answer;  // YesNoDialog and InputDialog
    };
    // Index 4 never closes a dialog; index 7 closes the message and input windows but leaves the
    // yes/no dialog open.
    const Case cases[] = {
        {"wMsg", 4, false, ""},     {"wMsg", 7, true, ""},
        {"WDIALOGO", 4, false, ""}, {"WDIALOGO", 7, false, ""},  // confirm only refreshes
        {"WINPUT", 4, false, ""},   {"WINPUT", 7, true, "dato"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " " + std::to_string(c.index));
        ScriptedHost host;
        host.ownQuestions = true;  // questions of the test's own
        host.OnScreen(c.screen, [&](Screen& s) {
            // Only the input dialog has edtVNVImp; typing "dato" first lets index 7 return it as
            // the answer.
            if (s.HasControl("edtVNVImp")) s.UserType("edtVNVImp", "dato");
            s.VNMoveMnu(c.index);
            EXPECT_EQ(s.DoneEvent, c.closes);
            // A dialog the command left open is shut with the close box so VNObjDsp returns.
            if (!s.DoneEvent) s.UserClose();
        });
        std::string text = "Mensaje";
        // The message window hands "Mensaje" back unchanged, the yes/no dialog shut by the close
        // box answers "", and the input dialog shut that way answers "exit".
        if (std::string(c.screen) == "wMsg") {
            ScreenInstance<MessageWindow>().VNObjDsp(text);
            EXPECT_EQ(text, "Mensaje");
        } else if (std::string(c.screen) == "WDIALOGO") {
            ScreenInstance<YesNoDialog>().VNObjDsp("¿Sigue?", text);
            EXPECT_EQ(text, c.answer);
        } else {
            ScreenInstance<InputDialog>().VNObjDsp("Valor", 0, text);
            EXPECT_EQ(text, c.closes ? c.answer : "exit");
        }
    }
}

TEST(InputDialog, AnswersTheTextOrExit) {
    struct Case {
        const char* how;
        Script script;
        const char* answer;
    };
    // The text and the follow-up script are captured by value because the returned script runs
    // after typeAnd has returned.
    auto typeAnd = [](std::string text, std::function<void(Screen&)> then) {
        return [=](Screen& s) {
            s.UserType("edtVNVImp", text);
            then(s);
        };
    };
    auto accept = [](Screen& s) { s.UserClick("Btn_enter"); };
    // Empty text, spaces only, the literal word exit, and every way of cancelling all yield
    // "exit", so callers cannot tell these apart; 45 typed characters come back cut to 40.
    const std::vector<Case> cases = {
        {"accept", typeAnd("clave123", accept), "clave123"},
        {"enter key", typeAnd("clave123", [](Screen& s) { s.UserKey(keys::Enter); }),
         "clave123"},
        {"spaces kept as typed", typeAnd("  a b  ", accept), "  a b  "},
        {"empty", typeAnd("", accept), "exit"},
        {"spaces only", typeAnd("    ", accept), "exit"},
        {"the word exit", typeAnd("exit", accept), "exit"},
        {"cancel button", typeAnd("algo", [](Screen& s) { s.UserClick("Btn_cancel"); }),
         "exit"},
        {"escape", typeAnd("algo", [](Screen& s) { s.UserKey(keys::Escape); }), "exit"},
        {"close box", typeAnd("algo", [](Screen& s) { s.UserClose(); }), "exit"},
        {"cut to 40", typeAnd(std::string(45, 'x'), accept), "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        ScriptedHost host;
        host.OnScreen("WINPUT", [&](Screen& s) {
            // The prompt passed with surrounding spaces is shown trimmed, and the box starts empty
            // even though the caller's string held "previo".
            EXPECT_EQ(s.Text("Txtmsg"), "Ingrese la clave");
            EXPECT_EQ(s.Text("edtVNVImp"), "");
            EXPECT_EQ(s.FocusedControl(), "edtVNVImp");
            c.script(s);
        });
        std::string answer = "previo";
        ScreenInstance<InputDialog>().VNObjDsp("   Ingrese la clave  ", 0, answer);
        EXPECT_EQ(answer, c.answer);
    }
}

TEST(InputDialog, PasswordModeShowsNothing) {
    ScriptedHost host;
    host.OnScreen("WINPUT", [](Screen& s) {
        // Mode 1 masks the box and paints its text in the control's own back color, so typed
        // characters cannot be seen.
        const auto& box = s.State("edtVNVImp");
        EXPECT_TRUE(box.masked);
        const ControlDef* def = s.View().Find("edtVNVImp");
        EXPECT_EQ(box.foreColor, def->backColor);
        s.UserType("edtVNVImp", "secreto");
        s.UserClick("Btn_enter");
    });
    // The second opening uses mode 0 and must show the box unmasked with yellow text, so the mode
    // of the earlier opening does not carry over.
    host.OnScreen("WINPUT", [](Screen& s) {
        EXPECT_FALSE(s.State("edtVNVImp").masked);
        EXPECT_EQ(s.State("edtVNVImp").foreColor, Rgb(255, 255, 0));
        s.UserClick("Btn_cancel");
    });
    std::string answer;
    ScreenInstance<InputDialog>().VNObjDsp("Clave", 1, answer);
    EXPECT_EQ(answer, "secreto");
    ScreenInstance<InputDialog>().VNObjDsp("Valor", 0, answer);
    EXPECT_EQ(answer, "exit");
}

TEST(InputDialog, LeavingTheBoxTrimsTheDisplayButNotTheAnswer) {
    ScriptedHost host;
    host.OnScreen("WINPUT", [](Screen& s) {
        s.UserType("edtVNVImp", "abc   ");
        s.UserClick("Btn_enter");  // the button takes the focus first
    });
    std::string answer;
    ScreenInstance<InputDialog>().VNObjDsp("Valor", 0, answer);
    // The trailing spaces survive in the answer even though leaving the box trims what it shows.
    EXPECT_EQ(answer, "abc   ");
}

TEST(MessageWindow, ShowsTheMessageAndHandsItBackUnchanged) {
    // Clicking accept, Escape and Enter each close the window and must leave the caller's message
    // unchanged.
    for (auto close : std::vector<Script>{[](Screen& s) { s.UserClick("Btn_enter"); },
                                          [](Screen& s) { s.UserKey(keys::Escape); },
                                          [](Screen& s) { s.UserKey(keys::Enter); }}) {
        ScriptedHost host;
        host.OnScreen("wMsg", [&](Screen& s) {
            EXPECT_EQ(s.Text("Lbl_mensaje"), "Bienvenido");
            close(s);
            EXPECT_TRUE(s.DoneEvent);
        });
        std::string message = "Bienvenido";
        ScreenInstance<MessageWindow>().VNObjDsp(message);
        EXPECT_EQ(message, "Bienvenido");
    }
}

TEST(SplashWindow, ShowsTheVersionAndTheParameterDateAndClosesOnlyOnEscape) {
    ScriptedHost host;
    // The version source supplies the version and the date; it is reset to nullptr at the end so
    // other tests do not get these values.
    SetVersionSource([](std::string& v, std::string& d) {
        v = "1.5.5";
        d = "15/03/24";
    });
    host.OnScreen("WSPLASH", [](Screen& s) {
        EXPECT_EQ(s.Text("Lblversionprog"), "Versión Programa: 1.5.5");
        EXPECT_EQ(s.Text("Lblversionparm"), "Fecha Parámetros: 15/03/24");
        // Enter leaves the splash open; only Escape closes it.
        s.UserKey(keys::Enter);
        EXPECT_FALSE(s.DoneEvent);
        s.UserKey(keys::Escape);
        EXPECT_TRUE(s.DoneEvent);
    });
    ScreenInstance<SplashWindow>().VNObjDsp();
    EXPECT_TRUE(host.closedByHost.empty());
    SetVersionSource(nullptr);
}

TEST(VersionNotesWindow, ShowsTheNotesFileOfTheProgramFolder) {
    testing::TempDir dir;
    const std::string saved = Program().ProgramFolder;
    Program().ProgramFolder = dir.path().string();
    // The notes file name is built from the version, so this source makes the window look for
    // "Kodavi 1.5.5 - Notas de la Version.txt" in the program folder.
    SetVersionSource([](std::string& v, std::string&) { v = "1.5.5"; });
    {
        std::ofstream f(dir.file("Kodavi 1.5.5 - Notas de la Version.txt"), std::ios::binary);
        // The expected text shows each line trimmed of leading and trailing spaces, the CRLF ends
        // kept, and a CRLF added after the last line "fin".
        f << "   Version 1.5.5\r\n\r\n  - Cambios   \r\nfin";
    }
    ScriptedHost host;
    // Clicking Lbl_notas on the splash opens the notes window; an empty messages list means the
    // file was found.
    host.OnScreen("WSPLASH", [](Screen& s) { s.UserClick("Lbl_notas"); });
    host.OnScreen("WNOTASVERSION", [](Screen& s) {
        EXPECT_EQ(s.Text("edtVNVNotasversion"), "Version 1.5.5\r\n\r\n- Cambios\r\nfin\r\n");
        // The notes box is locked, so the notes can be read but not edited.
        EXPECT_TRUE(s.Locked("edtVNVNotasversion"));
        s.UserKey(keys::Escape);
    });
    ScreenInstance<SplashWindow>().VNObjDsp();
    EXPECT_EQ(host.opened, (std::vector<std::string>{"WSPLASH", "WNOTASVERSION"}));
    EXPECT_TRUE(host.messages.empty());

    // Notes saved on Windows: its code page, and lines ended by a lone CR.
    {
        std::ofstream f(dir.file("Kodavi 1.5.5 - Notas de la Version.txt"), std::ios::binary);
        // The expected text shows these bytes converted from the Windows code page, the lone CR
        // taken as a line end, the leading spaces trimmed and every line ended by CRLF.
        f << "Versi\xf3n 1.5.5 \x96 \x93Sellos\x94\r  \x80 10\n";
    }
    ScriptedHost host1;
    host1.OnScreen("WNOTASVERSION", [](Screen& s) {
        EXPECT_EQ(s.Text("edtVNVNotasversion"),
                  "Versión 1.5.5 – “Sellos”\r\n€ 10\r\n");
        s.UserClick("Btn_cancel1");
    });
    // The notes window is opened directly here, without the splash.
    ScreenInstance<VersionNotesWindow>().VNObjDsp();
    EXPECT_EQ(host1.opened, std::vector<std::string>{"WNOTASVERSION"});

    // Without the file: its full name and " No se encuentra", and no window.
    std::filesystem::remove(dir.file("Kodavi 1.5.5 - Notas de la Version.txt"));
    ScriptedHost host2;
    ScreenInstance<VersionNotesWindow>().VNObjDsp();
    EXPECT_TRUE(host2.opened.empty());
    ASSERT_EQ(host2.messages.size(), 1u);
    EXPECT_EQ(host2.messages[0].text,
              dir.file("Kodavi 1.5.5 - Notas de la Version.txt") + " No se encuentra");
    EXPECT_EQ(host2.messages[0].icon, MsgIcon::Information);
    Program().ProgramFolder = saved;
    SetVersionSource(nullptr);
}

TEST(AboutWindow, OpensWithoutWaitingAndHasNoSystemInformation) {
    ScriptedHost host;
    AboutWindow& about = ScreenInstance<AboutWindow>();
    // VNObjDsp returns 0 at once while the window stays loaded, so the caller does not wait for it
    // to close.
    EXPECT_EQ(about.VNObjDsp(), 0);
    ASSERT_TRUE(about.Loaded());
    EXPECT_EQ(about.Text("lblVersion"), "Version 1.5.5");
    EXPECT_EQ(about.Text("lblTitle"), "Kodavi - Agentes Recaudación Sellos Esc");
    // No log entry starting with "disable" means opening the about window disables nothing else.
    EXPECT_TRUE(host.log.end() ==
                std::find_if(host.log.begin(), host.log.end(),
                             [](const std::string& l) { return l.rfind("disable", 0) == 0; }));
    // The system information button gives only this one message.
    about.UserClick("cmdSysInfo");
    EXPECT_EQ(host.MessageTexts(),
              std::vector<std::string>{"Información del Sistema no disponible en este momento"});
    // Enter closes the about window, leaving it unloaded.
    about.UserKey(keys::Enter);
    EXPECT_FALSE(about.Loaded());
}

}  // namespace
}  // namespace kodavi
