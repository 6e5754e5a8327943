// Every screen of the persons registry in a real window, off screen: each
// control table builds, its grids show their rows, and the screen closes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTimer>
#include <functional>

#include "registries/document_types.h"
#include "registries/person_lists.h"
#include "registries/place_prompts.h"
#include "registries/person_entry.h"
#include "registries/registries_fixture.h"
#include "runtime/qt/qt_screen_host.h"
#include "runtime/qt/screen_form.h"
#include "runtime/qt/subfile_view.h"
#include "support/qt/view_test_support.h"

namespace kodavi {
namespace {

class RegistriesViews : public testing::RegistriesTest {
protected:
    void SetUp() override {
        RegistriesTest::SetUp();
        desktop.emplace();
        desktop->area.resize(1280, 900);
        Geography();
        DocType(6, "DNI");
        Person("PEREZ JUAN", 20123456786);
    }
    // The desktop goes first: its windows close while the database is open.
    void TearDown() override {
        desktop.reset();
        RegistriesTest::TearDown();
    }

    std::optional<testing::OffscreenDesktop> desktop;  // no test may hang on an open screen
    QMdiArea& area() { return desktop->area; }
    QtScreenHost& host() { return desktop->host; }
};

struct ViewCase {
    const char* caption;
    const char* grid;  // nullptr: no grid
    int rows;
    std::function<Screen&()> screen;
    std::function<void()> open;
};

TEST_F(RegistriesViews, EveryScreenOpensInARealWindow) {
    Money key, person = Money::fromInt(1);
    ScreenMode ins = Mode::Insert, upd = Mode::Update;
    std::string text;
    int16_t a = 0, b = 0, c = 0, d = 0, e = 0, code = 6;
    ScreenMode docMode = Mode::Display;
    const std::vector<ViewCase> cases{
        {"Alta de Personas", nullptr, 0, []() -> Screen& { return ScreenInstance<PersonEntry>(); },
         [&] { ScreenInstance<PersonEntry>().VNObjDsp(key, ins); }},
        {"Edición de Personas", nullptr, 0, []() -> Screen& { return ScreenInstance<PersonEntry>(); },
         [&] { ScreenInstance<PersonEntry>().VNObjDsp(person, upd); }},
        {"Lista de Selección ContribuyentesSellos", "ctrS9gs", 1,
         []() -> Screen& { return ScreenInstance<PartyPrompt>(); }, [&] { ScreenInstance<PartyPrompt>().VNObjDsp(key); }},
        {"Seleccione un Contribuyente", "ctrS5gs", 1, []() -> Screen& { return ScreenInstance<PersonPrompt>(); },
         [&] { ScreenInstance<PersonPrompt>().VNObjDsp(key); }},
        {"Administrador de Personas", "ctrS5gs", 1,
         []() -> Screen& { return ScreenInstance<PersonsAdministrator>(); },
         [&] { ScreenInstance<PersonsAdministrator>().VNObjDsp(); }},
        {"Seleccione la Provincia", "ctrS8gs", 4, []() -> Screen& { return ScreenInstance<ProvincePrompt>(); },
         [&] { ScreenInstance<ProvincePrompt>().VNObjDsp(a, text, b); }},
        {"Seleccione la Localidad", "ctrS4gs", 3, []() -> Screen& { return ScreenInstance<LocalityPrompt>(); },
         [&] { ScreenInstance<LocalityPrompt>().VNObjDsp(12, a, text, b, c, d); }},
        {"Seleccione la Calle", "ctrS4gs", 10, []() -> Screen& { return ScreenInstance<StreetPrompt>(); },
         [&] { ScreenInstance<StreetPrompt>().VNObjDsp(68, e, text); }},
        {"Tipos de Documento", nullptr, 0, []() -> Screen& { return ScreenInstance<DocumentTypeEntry>(); },
         [&] { ScreenInstance<DocumentTypeEntry>().VNObjDsp(code, docMode); }},
        {"Tipos de Documento", "ctrS4gs", 1, []() -> Screen& { return ScreenInstance<DocumentTypesList>(); },
         [&] { ScreenInstance<DocumentTypesList>().VNObjDsp(code, "TRC"); }},
        {"Seleccione Tipo Documento", "ctrS8gs", 1, []() -> Screen& { return ScreenInstance<DocumentTypePrompt>(); },
         [&] { ScreenInstance<DocumentTypePrompt>().VNObjDsp(code, text); }},
    };
    for (const auto& vc : cases) {
        Screen& s = vc.screen();
        bool looked = false;
        QTimer::singleShot(0, [&] {
            looked = true;
            QMdiSubWindow* window = host().WindowOf(s);
            ASSERT_NE(window, nullptr) << vc.caption;
            EXPECT_EQ(window->windowTitle(), QString::fromStdString(vc.caption));
            if (vc.grid) {
                auto* grid = qobject_cast<QTableView*>(host().FormOf(s)->Widget(vc.grid));
                ASSERT_NE(grid, nullptr) << vc.caption;
                EXPECT_EQ(grid->model()->rowCount(), vc.rows) << vc.caption;
            }
            testing::SaveViewShot(window, s.Name());
            host().CloseAllScreens();
        });
        vc.open();
        // The closed window's widgets go now, before the screens outlive them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(looked) << vc.caption;
        EXPECT_TRUE(area().subWindowList().isEmpty()) << vc.caption;
    }
}

}  // namespace
}  // namespace kodavi
