// The parameters editor in a real window: after "Fecha inválida" the
// keyboard focus is where the date rule put it, in the date box, however
// "Confirmar" was pressed and wherever the focus was before. The window
// system hands the focus back to a control of its own choosing when the
// message closes; taken for the user's move, it would leave the focus one
// field back and run that field's rule on the next Tab. Under X11 the keys
// and clicks are real ones sent by xdotool (scripts/first-click-road.sh);
// off screen the same road runs with synthetic events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <optional>

#include <string>
#include <vector>

#include "parameters/admin_password.h"
#include "parameters/parameters_editor.h"
#include "runtime/qt/screen_form.h"
#include "runtime/screens/input_dialog.h"
#include "support/calc_fixtures.h"
#include "support/program_database.h"
#include "support/qt/real_desktop.h"
#include "support/qt/view_test_support.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

constexpr const char* kDate = "edtVNA149";  // "Fecha de los parámetros"

TEST(ParametersEditorView, AfterABadDateTheFocusIsInTheDateBoxWhereverItWasBefore) {
    testing::TempDir dir;
    testing::ScopedProgramDatabase program(dir);
    program.db().Execute(
        "INSERT INTO PARAMETROS (ParametrosId, ParametrosPwdAdmin, ParametrosParmFecha) "
        "VALUES (1, ?, ?)",
        {Value(admin_password::HashOf("clave")), Value(testing::Ymd(2024, 3, 5))});
    testing::OffscreenDesktop desktop;
    desktop.CloseAllAfter(60000);
    desktop.area.resize(1200, 860);
    testing::Hands hands;
    if (QGuiApplication::platformName() == "xcb" && !hands.Real())
        GTEST_SKIP() << "xdotool is needed to drive the window";
    ParametersEditor& editor = ScreenInstance<ParametersEditor>();
    InputDialog& password = ScreenInstance<InputDialog>();
    auto widget = [&](const char* name) -> QWidget* {
        ScreenForm* form = desktop.host.FormOf(editor);
        return form ? form->Widget(name) : nullptr;
    };
    // Off screen a window that closed leaves no window of the application
    // active, where a window manager activates the one below it.
    auto activeAgain = [&] {
        if (!hands.Real() && !QApplication::activeModalWidget() && !desktop.area.isActiveWindow())
            desktop.area.activateWindow();
    };
    auto keysIn = [&](const char* name) {
        activeAgain();
        QWidget* w = widget(name);
        return w && QApplication::focusWidget() == w;
    };
    struct Case {
        const char* name;
        bool click;  // else Enter
    };
    for (const Case c : {Case{"click from Cerrar", true}, Case{"Enter", false}}) {
        SCOPED_TRACE(c.name);
        desktop.area.activateWindow();
        std::vector<std::string> seen;
        // The message is accepted as the confirmation was made: by a click
        // on its button, or by its key.
        std::optional<testing::MessageBoxKeyAnswerer> keys;
        QTimer clicker;
        QPointer<QMessageBox> clicked;
        if (c.click) {
            QObject::connect(&clicker, &QTimer::timeout, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box || !box->isVisible() || box == clicked) return;
                if (hands.Real() && !box->isActiveWindow()) return;
                clicked = box;
                seen.push_back(box->text().toStdString());
                hands.Click(box->defaultButton() ? box->defaultButton() : box->buttons().front());
            });
            clicker.start(50);
        } else {
            keys.emplace(seen, hands);
        }
        testing::LoopMark loop;
        testing::Settling focusSettling;
        std::string screenFocus, keysFocus;
        std::vector<testing::Road::Step> steps{
            {[&] { return testing::ActiveOnDesktop(desktop, password); },
             [&] {
                 password.UserType("edtVNVImp", "clave");
                 password.UserClick("Btn_enter");
             }},
            {[&] {
                 activeAgain();
                 return testing::ActiveOnDesktop(desktop, editor);
             },
             [&] {
                 loop.Mark();
                 editor.UserFocus(kDate);
                 editor.UserType(kDate, "45/13/26");
             }},
        };
        if (c.click) {
            // Back round the window to "Cerrar", the bad date left unchecked,
            // each Shift+Tab once the one before has been handled.
            for (int i = 0; i < 40; ++i)
                steps.push_back({[&] { return testing::Over(hands, loop); },
                                 [&] {
                                     if (!keysIn("Btn_cancel"))
                                         hands.Key(Qt::Key_Tab, Qt::ShiftModifier);
                                 }});
            steps.push_back({[&] { return keysIn("Btn_cancel"); },
                             [&] {
                                 if (QWidget* confirm =
                                         testing::ControlOf(desktop.host, editor, "Btn_enter"))
                                     hands.Click(confirm);
                             }});
        } else {
            steps.push_back({[&] { return keysIn(kDate); }, [&] { hands.Enter(); }});
        }
        // The message answered, all it brought over, and the keyboard focus
        // given back to the window.
        steps.push_back({[&] {
                             activeAgain();
                             return focusSettling.Ready(
                                 !seen.empty() && testing::Over(hands, loop) &&
                                     testing::ActiveOnDesktop(desktop, editor),
                                 keysIn(kDate));
                         },
                         [&] {
                             screenFocus = editor.FocusedControl();
                             if (QWidget* w = QApplication::focusWidget())
                                 keysFocus = w->objectName().toStdString();
                             desktop.host.CloseAllScreens();
                         }});
        testing::Road road(std::move(steps), hands.Real() ? 300 : 50,
                           [&] { desktop.host.CloseAllScreens(); });
        editor.VNObjDsp();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(road.Finished());
        EXPECT_EQ(seen, std::vector<std::string>{"Fecha inválida"});
        EXPECT_EQ(screenFocus, kDate);
        EXPECT_EQ(keysFocus, kDate);
    }
}

}  // namespace
}  // namespace kodavi
