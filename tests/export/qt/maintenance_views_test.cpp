// The status list, the deletion panels, the parameters editor and its list
// in real windows, off screen: each is built from its control table and
// closes with its close button.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <vector>

#include "export/temporary_files_panel.h"
#include "export/deed_status_list.h"
#include "export/delete_all_panel.h"
#include "parameters/admin_password.h"
#include "parameters/parameters_editor.h"
#include "parameters/parameters_prompt.h"
#include "runtime/database/program_state.h"
#include "runtime/qt/qt_screen_host.h"
#include "runtime/qt/screen_form.h"
#include "runtime/qt/subfile_view.h"
#include "runtime/values/field_text.h"
#include "runtime/screens/input_dialog.h"
#include "support/program_database.h"
#include "support/qt/view_test_support.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

// One row of the table walked below: the title the window must carry, the screen object the host
// is asked about, how to open that screen, and the names of the controls to check and the button
// that closes it.
struct ViewCase {
    const char* caption;
    Screen* screen;
    std::function<void()> open;
    const char* grid;   // a grid that must show one row, or nullptr
    const char* box;    // a text box that must be there, or nullptr
    const char* close;  // the close button
};

// Each screen's VNObjDsp runs until its window closes, so every check happens in a timer callback
// queued before the screen is opened, and the close click inside that callback lets the open call
// return.
TEST(MaintenanceViews, EveryScreenOpensInARealWindow) {
    testing::TempDir dir;
    testing::ScopedProgramDatabase program(dir);
    Program().ProgramFolder = dir.path().string() + "/";
    Database& db = program.db();
    // The admin password is stored as the hash of "clave", the same word the callback types into
    // the password prompt that the parameters editor shows first.
    db.Execute("INSERT INTO PARAMETROS (ParametrosId, ParametrosPwdAdmin, ParametrosAgente) "
               "VALUES (1, ?, ?)",
               {Value(admin_password::HashOf("clave")), Value(Money::fromInt(7))});
    // This one row for agent 1 is the single row the status list's grid must show when opened with
    // agent 1.
    db.Execute("INSERT INTO DECJURESCRIBANOSSELLOS (DecJurEscribanosSellosFecha, "
               "StAgenteResponsableId, DecJurEscribanosSellosEscritur) VALUES (?, ?, ?)",
               {Value(Date::serialOf(2024, 3, 1)), Value(Money::fromInt(1)), Value(Money::fromInt(55))});

    testing::OffscreenDesktop desktop;
    QMdiArea& area = desktop.area;
    QtScreenHost& host = desktop.host;

    Money agent = Money::fromInt(1);
    // Passed by reference to the delete-all and prompt screens; both start at 0.
    int16_t clean = 0;
    int16_t key = 0;
    const std::vector<ViewCase> cases = {
        {"Estado de Escrituras", &ScreenInstance<DeedStatusList>(),
         [&] { ScreenInstance<DeedStatusList>().VNObjDsp(agent); }, DeedStatusList::kGrid, DeedStatusList::kFrom,
         "Btn_cancel"},
        {"Borrar todas DDJJ", &ScreenInstance<DeleteAllPanel>(),
         [&] { ScreenInstance<DeleteAllPanel>().VNObjDsp(clean); }, nullptr, nullptr, "Btn_cancel"},
        {"Parametros", &ScreenInstance<ParametersEditor>(),
         [&] { ScreenInstance<ParametersEditor>().VNObjDsp(); }, nullptr, ParametersEditor::kPwdAdmin,
         "Btn_cancel"},
        {"Selection List Parametros", &ScreenInstance<ParametersPrompt>(),
         [&] { ScreenInstance<ParametersPrompt>().VNObjDsp(key); }, ParametersPrompt::kGrid,
         "edtVNVCparametrosagente", "Btn_cancel1"},
    };
    for (const ViewCase& c : cases) {
        bool looked = false;
        desktop.CloseAllAfter(10000);
        // Answers the editor's password prompt, then looks at the window.
        std::function<void()> look = [&] {
            // While the input dialog is up, the callback types the password, queues itself again
            // 20 ms later, and only then clicks Btn_enter, so the retry is already pending when
            // the click runs.
            if (ScreenForm* prompt = host.FormOf(ScreenInstance<InputDialog>())) {
                ScreenInstance<InputDialog>().UserType("edtVNVImp", "clave");
                QTimer::singleShot(20, look);
                qobject_cast<QPushButton*>(prompt->Widget("Btn_enter"))->click();
                return;
            }
            QMdiSubWindow* window = host.WindowOf(*c.screen);
            ScreenForm* form = host.FormOf(*c.screen);
            // The window or its form may not exist yet when the timer fires; the callback retries
            // every 20 ms until both are there.
            if (!window || !form) {
                QTimer::singleShot(20, look);
                return;
            }
            EXPECT_EQ(window->windowTitle(), QString::fromStdString(c.caption));
            if (c.grid) {
                auto* grid = qobject_cast<SubfileGridView*>(form->Widget(c.grid));
                ASSERT_NE(grid, nullptr) << c.caption;
                EXPECT_EQ(grid->model()->rowCount(), 1) << c.caption;
            }
            if (c.box) {
                EXPECT_NE(qobject_cast<QLineEdit*>(form->Widget(c.box)), nullptr) << c.caption;
            }
            // Only for the parameters editor: the password box must mask its text and start empty,
            // even though a hash is stored in the table.
            if (c.screen == &ScreenInstance<ParametersEditor>()) {
                auto* pwd = qobject_cast<QLineEdit*>(form->Widget(ParametersEditor::kPwdAdmin));
                EXPECT_EQ(pwd->echoMode(), QLineEdit::Password);
                EXPECT_TRUE(pwd->text().isEmpty());
            }
            looked = true;
            // The picture is saved under the screen's own name before the close click removes the
            // window.
            testing::SaveViewShot(window, c.screen->Name());
            qobject_cast<QPushButton*>(form->Widget(c.close))->click();
        };
        // Queued with a zero delay before c.open(), so it first runs inside the screen's own event
        // loop.
        QTimer::singleShot(0, look);
        c.open();
        // Deletes the closed sub-windows now, so the empty-list check below sees them gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(looked) << c.caption;
        EXPECT_TRUE(area.subWindowList().isEmpty()) << c.caption;
    }

    // The temporary-file panel shows itself and returns at once.
    ScreenInstance<TemporaryFilesPanel>().VNObjDsp();
    // Unlike the cases above, this panel's VNObjDsp has already returned, so its form is looked at
    // directly, without a timer.
    ScreenForm* form = host.FormOf(ScreenInstance<TemporaryFilesPanel>());
    ASSERT_NE(form, nullptr);
    testing::SaveViewShot(host.WindowOf(ScreenInstance<TemporaryFilesPanel>()), "WBORRATEMP");
    qobject_cast<QPushButton*>(form->Widget("Btn_cancel"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

}  // namespace
}  // namespace kodavi
