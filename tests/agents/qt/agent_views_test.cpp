// The agent screens open in real windows made by the form builder.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <optional>

#include "agents/agent_prompts.h"
#include "agents/tagentessellos.h"
#include "agents/wagentes.h"
#include "agents/wcambiaclaveagente.h"
#include "agents/winsusuario.h"
#include "agents/wtcagentes.h"
#include "runtime/current_login.h"
#include "runtime/program_state.h"
#include "runtime/qt/qt_screen_host.h"
#include "runtime/qt/screen_form.h"
#include "runtime/qt/subfile_view.h"
#include "runtime/tempdb.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

struct ViewCase {
    const char* caption;
    std::function<Screen&()> screen;
    std::function<void()> open;
    const char* grid;         // the grid control, or nullptr
    const char* firstHeader;  // its first visible column's caption
    const char* box;          // a text box that must be there, or nullptr
    const char* close;        // the button that closes it
};

template <class S>
std::function<Screen&()> Of() {
    return []() -> Screen& { return ScreenInstance<S>(); };
}

TEST(AgentViews, EveryScreenOpensInARealWindow) {
    testing::TempDir dir;
    vn_stdfu_mod::TempDatabase(0);
    std::optional<std::string> oldTemp;
    if (const char* t = std::getenv("TEMP")) oldTemp = t;
    ::setenv("TEMP", dir.path().string().c_str(), 1);
    Program().database = Database::Open(dir.file("VN_DATA.MDB"));
    Database& db = *Program().database;
    db.Execute("INSERT INTO CONTRIBUYENTESSELLOS (ContribuyentesSellosNombreRs, ContribuyentesSellosCUIT) "
               "VALUES ('PEREZ JUAN', 202012345660000)");
    db.Execute("INSERT INTO AGENTESSELLOS (AgentessellosId, AgentesSellosEstado, AgentesSellosUsr) "
               "VALUES (10000, 40000, 'p')");  // id 1, foreign (currency columns hold ten-thousandths)
    db.Execute("INSERT INTO AGENTESSELLOSLINEA (AgentessellosId, RegimenesSellosId) VALUES (10000, 1)");
    ScopedLogin admin;

    InstallGridWidgets();
    QMdiArea area;
    area.resize(1024, 768);
    area.show();
    QtScreenHost host(&area);
    ScopedScreenHost installed(host);

    const std::vector<ViewCase> cases = {
        {"Administrador de Agentes", Of<WTCAGENTES>(),
         [] {
             Money ref;
             ScreenInstance<WTCAGENTES>().VNObjDsp(ref);
         },
         WTCAGENTES::kGrid, "Nro", nullptr, "Btn_cancel"},
        {"Seleccionar Agentes", Of<WSELECCIONAGENTES>(),
         [] {
             Money chosen;
             ScreenInstance<WSELECCIONAGENTES>().VNObjDsp(1, chosen);
         },
         "ctrS5gs", "CUIT", nullptr, "Btn_cancel"},
        {"Lista de Selección Linea", Of<WVN01U1>(),
         [] {
             int16_t regime = 0;
             ScreenInstance<WVN01U1>().VNObjDsp(Money::fromInt(1), regime);
         },
         "ctrS10gs", "Id Régimen", WVN01U1::kFilter, "Btn_cancel1"},
        {"Agentes Sellos (Escribanos)", Of<TAGENTESSELLOS>(),
         [] {
             Money id = Money::fromInt(1);
             std::string mode = "DSP";
             ScreenInstance<TAGENTESSELLOS>().VNObjDsp(id, mode);
         },
         nullptr, nullptr, TAGENTESSELLOS::kPhone, "Btn_cancel"},
        {"Agentes", Of<WAGENTES>(),
         [] {
             Money id = Money::fromInt(1);
             std::string action = "INS";
             ScreenInstance<WAGENTES>().VNObjDsp(id, action);
         },
         nullptr, nullptr, WAGENTES::kNumber, "vnBtn13"},
        {"Cambia la clave de usuario", Of<WCAMBIACLAVEAGENTE>(),
         [] {
             Money id = Money::fromInt(1);
             ScreenInstance<WCAMBIACLAVEAGENTE>().VNObjDsp(id);
         },
         nullptr, nullptr, WCAMBIACLAVEAGENTE::kNew, "Btn_cancel"},
        {"Alta de Usuarios del sistema", Of<WINSUSUARIO>(),
         [] {
             Money id;
             ScreenInstance<WINSUSUARIO>().VNObjDsp(id);
         },
         nullptr, nullptr, WINSUSUARIO::kName, "Btn_cancel"},
    };
    for (const ViewCase& c : cases) {
        Screen& screen = c.screen();
        bool looked = false;
        QTimer safety;
        safety.setSingleShot(true);
        QObject::connect(&safety, &QTimer::timeout, [&] { host.CloseAllScreens(); });
        safety.start(10000);
        QTimer::singleShot(0, [&] {
            QMdiSubWindow* window = host.WindowOf(screen);
            ScreenForm* form = host.FormOf(screen);
            ASSERT_NE(window, nullptr) << c.caption;
            ASSERT_NE(form, nullptr) << c.caption;
            EXPECT_EQ(window->windowTitle(), QString::fromStdString(c.caption));
            if (c.grid) {
                auto* grid = qobject_cast<SubfileGridView*>(form->Widget(c.grid));
                ASSERT_NE(grid, nullptr) << c.caption;
                ASSERT_NE(grid->model(), nullptr) << c.caption;
                EXPECT_EQ(grid->model()->rowCount(), 1) << c.caption;
                int first = 0;
                while (grid->isColumnHidden(first)) ++first;
                EXPECT_EQ(grid->model()->headerData(first, Qt::Horizontal).toString(),
                          QString::fromStdString(c.firstHeader))
                    << c.caption;
            }
            if (c.box) {
                EXPECT_NE(qobject_cast<QLineEdit*>(form->Widget(c.box)), nullptr) << c.caption;
            }
            auto* close = qobject_cast<QPushButton*>(form->Widget(c.close));
            ASSERT_NE(close, nullptr) << c.caption;
            looked = true;
            if (const char* shots = std::getenv("KODAVI_VIEW_SHOTS"))
                window->grab().save(QString(shots) + "/" + QString::fromStdString(screen.Name()) + ".png");
            close->click();
        });
        c.open();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(looked) << c.caption;
        EXPECT_TRUE(area.subWindowList().isEmpty()) << c.caption;
    }
    Program().database.reset();
    if (oldTemp) ::setenv("TEMP", oldTemp->c_str(), 1);
    else ::unsetenv("TEMP");
}

}  // namespace
}  // namespace kodavi
