// The message, yes/no and input dialogs, the splash, notes and about windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "runtime/program_state.h"
#include "runtime/wdialogo.h"
#include "runtime/winput.h"
#include "runtime/wmsg.h"
#include "runtime/wsplash.h"
#include "support/scripted_host.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

using testing::ScriptedHost;
using Script = ScriptedHost::Script;

TEST(WDIALOGO, AnswersByTheWayItIsClosed) {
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
        {"enter then close box",
         [](Screen& s) {
             s.UserKey(keys::Enter);
             EXPECT_FALSE(s.DoneEvent);  // Enter does nothing
             s.UserKey(keys::F1);
             EXPECT_FALSE(s.DoneEvent);
             s.UserClose();
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        ScriptedHost host;
        host.OnScreen("WDIALOGO", [&](Screen& s) {
            EXPECT_EQ(s.Text("Txtmsg"), "¿Desea continuar?");
            EXPECT_EQ(s.Caption(), "Atención!!");
            c.script(s);
        });
        std::string answer = "F";  // never read: every opening starts empty
        ScreenInstance<WDIALOGO>().VNObjDsp("¿Desea continuar?", answer);
        EXPECT_EQ(answer, c.answer);
        EXPECT_TRUE(host.closedByHost.empty());
    }
}

TEST(WDIALOGO, OnlyTMeansYes) {
    ScriptedHost host;
    host.AnswerDialog("T");
    host.AnswerDialog("F");
    host.AnswerDialog("");
    EXPECT_TRUE(AskYesNoDialog("uno"));
    EXPECT_FALSE(AskYesNoDialog("dos"));
    EXPECT_FALSE(AskYesNoDialog("tres"));
}

TEST(WINPUT, AnswersTheTextOrExit) {
    struct Case {
        const char* how;
        Script script;
        const char* answer;
    };
    auto typeAnd = [](std::string text, std::function<void(Screen&)> then) {
        return [=](Screen& s) {
            s.UserType("edtVNVImp", text);
            then(s);
        };
    };
    auto accept = [](Screen& s) { s.UserClick("Btn_enter"); };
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
            EXPECT_EQ(s.Text("Txtmsg"), "Ingrese la clave");
            EXPECT_EQ(s.Text("edtVNVImp"), "");
            EXPECT_EQ(s.FocusedControl(), "edtVNVImp");
            c.script(s);
        });
        std::string answer = "previo";
        ScreenInstance<WINPUT>().VNObjDsp("   Ingrese la clave  ", 0, answer);
        EXPECT_EQ(answer, c.answer);
    }
}

TEST(WINPUT, PasswordModeShowsNothing) {
    ScriptedHost host;
    host.OnScreen("WINPUT", [](Screen& s) {
        const auto& box = s.State("edtVNVImp");
        EXPECT_TRUE(box.masked);
        const ControlDef* def = s.View().Find("edtVNVImp");
        EXPECT_EQ(box.foreColor, def->backColor);
        s.UserType("edtVNVImp", "secreto");
        s.UserClick("Btn_enter");
    });
    host.OnScreen("WINPUT", [](Screen& s) {
        EXPECT_FALSE(s.State("edtVNVImp").masked);
        EXPECT_EQ(s.State("edtVNVImp").foreColor, Rgb(255, 255, 0));
        s.UserClick("Btn_cancel");
    });
    std::string answer;
    ScreenInstance<WINPUT>().VNObjDsp("Clave", 1, answer);
    EXPECT_EQ(answer, "secreto");
    ScreenInstance<WINPUT>().VNObjDsp("Valor", 0, answer);
    EXPECT_EQ(answer, "exit");
}

TEST(WINPUT, LeavingTheBoxTrimsTheDisplayButNotTheAnswer) {
    ScriptedHost host;
    host.OnScreen("WINPUT", [](Screen& s) {
        s.UserType("edtVNVImp", "abc   ");
        s.UserClick("Btn_enter");  // the button takes the focus first
    });
    std::string answer;
    ScreenInstance<WINPUT>().VNObjDsp("Valor", 0, answer);
    EXPECT_EQ(answer, "abc   ");
}

TEST(wMsg, ShowsTheMessageAndHandsItBackUnchanged) {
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
        ScreenInstance<wMsg>().VNObjDsp(message);
        EXPECT_EQ(message, "Bienvenido");
    }
}

TEST(WSPLASH, ShowsTheVersionAndTheParameterDateAndClosesOnlyOnEscape) {
    ScriptedHost host;
    SetVersionSource([](std::string& v, std::string& d) {
        v = "1.5.5";
        d = "15/03/24";
    });
    host.OnScreen("WSPLASH", [](Screen& s) {
        EXPECT_EQ(s.Text("Lblversionprog"), "Versión Programa: 1.5.5");
        EXPECT_EQ(s.Text("Lblversionparm"), "Fecha Parámetros: 15/03/24");
        s.UserKey(keys::Enter);
        EXPECT_FALSE(s.DoneEvent);
        s.UserKey(keys::Escape);
        EXPECT_TRUE(s.DoneEvent);
    });
    ScreenInstance<WSPLASH>().VNObjDsp();
    EXPECT_TRUE(host.closedByHost.empty());
    SetVersionSource(nullptr);
}

TEST(WNOTASVERSION, ShowsTheNotesFileOfTheProgramFolder) {
    testing::TempDir dir;
    const std::string saved = Program().ProgramFolder;
    Program().ProgramFolder = dir.path().string();
    SetVersionSource([](std::string& v, std::string&) { v = "1.5.5"; });
    {
        std::ofstream f(dir.file("Kodavi 1.5.5 - Notas de la Version.txt"), std::ios::binary);
        f << "   Version 1.5.5\r\n\r\n  - Cambios   \r\nfin";
    }
    ScriptedHost host;
    host.OnScreen("WSPLASH", [](Screen& s) { s.UserClick("Lbl_notas"); });
    host.OnScreen("WNOTASVERSION", [](Screen& s) {
        EXPECT_EQ(s.Text("edtVNVNotasversion"), "Version 1.5.5\r\n\r\n- Cambios\r\nfin\r\n");
        EXPECT_TRUE(s.Locked("edtVNVNotasversion"));
        s.UserKey(keys::Escape);
    });
    ScreenInstance<WSPLASH>().VNObjDsp();
    EXPECT_EQ(host.opened, (std::vector<std::string>{"WSPLASH", "WNOTASVERSION"}));
    EXPECT_TRUE(host.messages.empty());

    // Without the file: its full name and " No se encuentra", and no window.
    std::filesystem::remove(dir.file("Kodavi 1.5.5 - Notas de la Version.txt"));
    ScriptedHost host2;
    ScreenInstance<WNOTASVERSION>().VNObjDsp();
    EXPECT_TRUE(host2.opened.empty());
    ASSERT_EQ(host2.messages.size(), 1u);
    EXPECT_EQ(host2.messages[0].text,
              dir.file("Kodavi 1.5.5 - Notas de la Version.txt") + " No se encuentra");
    EXPECT_EQ(host2.messages[0].icon, MsgIcon::Information);
    Program().ProgramFolder = saved;
    SetVersionSource(nullptr);
}

TEST(WVNABOUT, OpensWithoutWaitingAndHasNoSystemInformation) {
    ScriptedHost host;
    WVNABOUT& about = ScreenInstance<WVNABOUT>();
    EXPECT_EQ(about.VNObjDsp(), 0);
    ASSERT_TRUE(about.Loaded());
    EXPECT_EQ(about.Text("lblVersion"), "Version 1.5.5");
    EXPECT_EQ(about.Text("lblTitle"), "Kodavi - Agentes Recaudación Sellos Esc");
    EXPECT_TRUE(host.log.end() ==
                std::find_if(host.log.begin(), host.log.end(),
                             [](const std::string& l) { return l.rfind("disable", 0) == 0; }));
    about.UserClick("cmdSysInfo");
    EXPECT_EQ(host.MessageTexts(),
              std::vector<std::string>{"Información del Sistema no disponible en este momento"});
    about.UserKey(keys::Enter);
    EXPECT_FALSE(about.Loaded());
}

}  // namespace
}  // namespace kodavi
