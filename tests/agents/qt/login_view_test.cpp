// The login window and the main menu panel in real windows, off screen: a
// new installation's first login as administrator.
#include <gtest/gtest.h>

#include "runtime/values/password_hash.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include "runtime/system/program_lock.h"
#include "agents/login_window.h"
#include "agents/main_menu_panel.h"
#include "runtime/shell/companions.h"
#include "runtime/system/current_login.h"
#include "runtime/database/program_state.h"
#include "runtime/qt/qt_screen_host.h"
#include "runtime/qt/screen_form.h"
#include "runtime/system/settings.h"
#include "runtime/screens/about_windows.h"
#include "support/program_database.h"
#include "support/test_db.h"
#include "support/qt/view_test_support.h"
#include "panel_program.h"

namespace kodavi {
namespace {

TEST(LoginViewTest, AdministratorLogsInAndLeaves) {
    testing::PanelProgram program;
    ProgramState& p = Program();
    // A password of its own: the installation's would be warned about first.
    ASSERT_TRUE(SaveSetting("Administrador", "ClaveHash", password_hash::Hash("propia", "")));
    {
        // A person exists: no first-run welcome.
        auto rs = p.database->OpenTable("CONTRIBUYENTESSELLOS");
        rs->AddNew();
        rs->Set("ContribuyentesSellosNombreRs", "Alguien");
        rs->Update();
    }

    testing::OffscreenDesktop desktop;  // no test may hang on an open screen
    QMdiArea& area = desktop.area;
    QtScreenHost& host = desktop.host;
    area.resize(1280, 900);

    LoginWindow& login = ScreenInstance<LoginWindow>();
    MainMenuPanel& panel = ScreenInstance<MainMenuPanel>();
    login.VNObjDsp();

    ScreenForm* form = host.FormOf(login);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(host.WindowOf(login)->isVisible());
    auto* user = qobject_cast<QPlainTextEdit*>(form->Widget("edtVNVAgentessellosusr"));
    auto* password = qobject_cast<QLineEdit*>(form->Widget("edtVNVAgentessellosclave"));
    ASSERT_NE(user, nullptr);
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(password->maxLength(), 32);
    EXPECT_EQ(password->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, password),
              '*');

    // The user box keeps at most 15 characters, typed or pasted.
    user->setFocus();
    user->insertPlainText("abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(user->toPlainText().toStdString(), "abcdefghijklmno");
    EXPECT_EQ(login.Text("edtVNVAgentessellosusr"), "abcdefghijklmno");

    // The user box takes several lines: Ctrl+Enter breaks the line and
    // typing goes on after it.
    user->setPlainText("ab");
    QKeyEvent ctrlEnter(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
    QApplication::sendEvent(user, &ctrlEnter);
    EXPECT_EQ(user->toPlainText().toStdString(), "ab\n");
    EXPECT_EQ(user->textCursor().position(), 3);
    EXPECT_TRUE(login.IsRunning);
    EXPECT_EQ(panel.Loaded(), false);

    login.UserType("edtVNVAgentessellosusr", "ORV");
    login.UserType("edtVNVAgentessellosclave", "propia");
    auto* accept = qobject_cast<QPushButton*>(form->Widget("Btn_enter"));
    ASSERT_NE(accept, nullptr);
    // The panel shows the splash window and waits for it: close it as soon
    // as it is up.
    bool splashSeen = false;
    QTimer::singleShot(0, [&] {
        SplashWindow& splash = ScreenInstance<SplashWindow>();
        splashSeen = splash.IsRunning;
        splash.UserKey(keys::Escape);
    });
    accept->click();
    EXPECT_TRUE(splashSeen);
    EXPECT_TRUE(desktop.SafetyPending());  // nothing had to be closed by force

    ASSERT_TRUE(panel.IsRunning);
    EXPECT_FALSE(login.Loaded());
    ScreenForm* panelForm = host.FormOf(panel);
    ASSERT_NE(panelForm, nullptr);
    auto* status = qobject_cast<QLabel*>(panelForm->Widget("Lbl_usuario"));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text().toStdString(), panel.StatusLine());
    EXPECT_TRUE(panel.TimerEnabled());

    program.ExpectLeavesBySalir(panel, *panelForm);
}

}  // namespace
}  // namespace kodavi
