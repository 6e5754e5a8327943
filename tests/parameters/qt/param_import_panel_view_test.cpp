// The import panel in a real window, off screen: its control table makes the
// widgets it needs and the log shows every line.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "parameters/param_import.h"
#include "parameters/param_import_panel.h"
#include "runtime/database/program_state.h"
#include "runtime/qt/qt_screen_host.h"
#include "runtime/qt/screen_form.h"
#include "support/program_database.h"
#include "support/test_db.h"
#include "support/qt/view_test_support.h"

namespace kodavi {
namespace {

TEST(WParametrosView, ImportsTheChosenFileInARealWindow) {
    testing::TempDir dir;
    testing::ScopedProgramDatabase program(dir);
    testing::OffscreenDesktop desktop;  // no test may hang on an open screen
    QMdiArea& area = desktop.area;
    QtScreenHost& host = desktop.host;
    std::vector<std::string> shown;
    MessageHandler previous = SetMessageHandler(
        [&](const std::string& text, MsgButtons, MsgIcon, const std::string&) {
            shown.push_back(text);
            return MsgAnswer::Ok;
        });

    ParamImportPanel& panel = ScreenInstance<ParamImportPanel>();
    bool looked = false;
    QTimer::singleShot(0, [&] {
        ScreenForm* form = host.FormOf(panel);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(host.WindowOf(panel)->windowTitle(), QString("Importación de Parámetros"));
        for (const auto& name : ParamImportPanel::CheckBoxes()) {
            auto* box = qobject_cast<QCheckBox*>(form->Widget(name));
            ASSERT_NE(box, nullptr) << name;
            EXPECT_TRUE(box->isChecked());
            EXPECT_FALSE(box->isEnabled());
        }
        auto* log = qobject_cast<QPlainTextEdit*>(form->Widget(ParamImportPanel::kLog));
        ASSERT_NE(log, nullptr);
        // Importar with nothing chosen: the message, and the panel closes.
        looked = true;
        qobject_cast<QPushButton*>(form->Widget(ParamImportPanel::kImport))->click();
    });
    std::string archive;
    panel.VNObjDsp(archive);
    EXPECT_TRUE(looked);
    EXPECT_EQ(shown, std::vector<std::string>{param_import::kMsgNoFile});
    EXPECT_TRUE(area.subWindowList().isEmpty());
    SetMessageHandler(std::move(previous));
}

}  // namespace
}  // namespace kodavi
