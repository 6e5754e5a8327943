// Every screen of the persons registry in a real window, off screen: each
// control table builds, its grids show their rows, and the screen closes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTimer>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "registries/document_types.h"
#include "registries/person_lists.h"
#include "registries/place_prompts.h"
#include "registries/person_checks.h"
#include "registries/person_entry.h"
#include "registries/registries_fixture.h"
#include "runtime/qt/qt_screen_host.h"
#include "runtime/qt/screen_form.h"
#include "runtime/qt/subfile_view.h"
#include "support/qt/real_desktop.h"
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

// A mouse click on "Confirmar" right after a CUIT with a wrong check digit
// does what Enter does: the CUIT's warning, then the confirmation, which
// names the CUIT missing. The warning opens on the press, and its window
// takes the release (a modal window lets no mouse event through to the
// window below). Under X11 the click and the key are real ones sent by
// xdotool (scripts/first-click-road.sh); off screen the press goes to the
// window and the release follows while the warning is up.
TEST_F(RegistriesViews, ABadCuitThenConfirmarByClickOrEnterGivesTheSameMessagesAndRows) {
    desktop->CloseAllAfter(40000);
    testing::Hands hands;
    if (QGuiApplication::platformName() == "xcb" && !hands.Real())
        GTEST_SKIP() << "xdotool is needed to drive the window";
    PersonEntry& entry = ScreenInstance<PersonEntry>();
    ASSERT_NE(area().windowHandle(), nullptr);
    const auto outcome = [&](bool click) {
        area().activateWindow();
        db().Execute("DELETE FROM CONTRIBUYENTESSELLOS WHERE ContribuyentesSellosNombreRs <> 'PEREZ JUAN'");
        std::vector<std::string> seen;
        // Every message box is read and answered with its default button; a
        // release still to come is sent first, while the box is up.
        testing::MessageBoxAnswerer boxes(seen, hands);
        testing::LoopMark loop;
        testing::Road road(
            {
                {[&] { return testing::ActiveOnDesktop(*desktop, entry); },
                 [&] {
                     loop.Mark();
                     for (auto [field, text] : {std::pair{PersonEntry::kName, "GOMEZ ANA"},
                                                std::pair{PersonEntry::kStreetName, "SAN MARTIN"},
                                                std::pair{PersonEntry::kDoor, "12"},
                                                std::pair{PersonEntry::kCuit, "20111111113"}}) {
                         entry.UserFocus(field);
                         entry.UserType(field, text);
                     }
                 }},
                {[&] {
                     ScreenForm* form = host().FormOf(entry);
                     return form &&
                            QApplication::focusWidget() == form->Widget(PersonEntry::kCuit);
                 },
                 [&] {
                     QWidget* confirm = testing::ControlOf(host(), entry, "Btn_enter");
                     if (!confirm) return;
                     // Off screen the release waits for the warning, which
                     // takes it; a real click's comes while it is up.
                     if (click && hands.Real()) {
                         hands.Click(confirm);
                     } else if (click) {
                         hands.Press(confirm);
                     } else {
                         hands.Enter();
                     }
                 }},
                {[&] { return testing::Over(hands, loop); },
                 [&] {
                     // The button is not left drawn pressed.
                     if (auto* confirm =
                             testing::ControlOf<QAbstractButton>(host(), entry, "Btn_enter");
                         confirm && confirm->isDown())
                         seen.push_back("Confirmar stays down");
                     host().CloseAllScreens();
                 }},
            },
            hands.Real() ? 600 : 50, [&] { host().CloseAllScreens(); });
        Money key;
        ScreenMode mode = Mode::Insert;
        entry.VNObjDsp(key, mode);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(road.Finished());
        EXPECT_FALSE(hands.Held());
        auto q = db().Select("SELECT ContribuyentesSellosNombreRs || '|' || ContribuyentesSellosCuit "
                             "FROM CONTRIBUYENTESSELLOS ORDER BY ContribuyentesSellosid");
        for (; !q->Eof(); q->MoveNext()) seen.push_back("stored " + q->Get(0).toText());
        return seen;
    };
    const std::vector<std::string> clicked = outcome(true);
    ASSERT_EQ(clicked.size(), 3u) << ::testing::PrintToString(clicked);
    EXPECT_EQ(clicked[0], "Por favor revise el ingreso del CUIT, parece haber errores");
    EXPECT_EQ(clicked[1].rfind(person_checks::kMissingFieldsMessage, 0), 0u) << clicked[1];
    EXPECT_NE(clicked[1].find(" CUIT "), std::string::npos) << clicked[1];
    EXPECT_EQ(clicked[2].rfind("stored PEREZ JUAN", 0), 0u) << clicked[2];
    EXPECT_EQ(outcome(false), clicked);
}

// A press on "Confirmar" held while the CUIT's warning is answered by
// keyboard, and let go afterwards, does what Enter and a quick click do: the
// warning, then the confirmation naming the CUIT missing, nothing stored,
// and no button left drawn pressed.
TEST_F(RegistriesViews, APressHeldThroughTheCuitWarningGivesWhatEnterGives) {
    desktop->CloseAllAfter(40000);
    testing::Hands hands;
    if (QGuiApplication::platformName() == "xcb" && !hands.Real())
        GTEST_SKIP() << "xdotool is needed to drive the window";
    PersonEntry& entry = ScreenInstance<PersonEntry>();
    const auto outcome = [&](testing::ConfirmBy by) {
        SCOPED_TRACE(testing::ConfirmByName(by));
        area().activateWindow();
        db().Execute("DELETE FROM CONTRIBUYENTESSELLOS WHERE ContribuyentesSellosNombreRs <> 'PEREZ JUAN'");
        testing::WindowConfirmation seen = testing::ConfirmInWindow(
            *desktop, hands, entry,
            [&] {
                Money key;
                ScreenMode mode = Mode::Insert;
                entry.VNObjDsp(key, mode);
            },
            [&] {
                for (auto [field, text] : {std::pair{PersonEntry::kName, "GOMEZ ANA"},
                                           std::pair{PersonEntry::kCuit, "20260000004"}}) {
                    entry.UserFocus(field);
                    entry.UserType(field, text);
                }
            },
            PersonEntry::kCuit, "Btn_enter", by);
        EXPECT_TRUE(seen.finished);
        EXPECT_FALSE(seen.buttonLeftDown);
        std::vector<std::string> out = seen.messages;
        auto q = db().Select("SELECT ContribuyentesSellosNombreRs FROM CONTRIBUYENTESSELLOS "
                             "ORDER BY ContribuyentesSellosid");
        for (; !q->Eof(); q->MoveNext()) out.push_back("stored " + q->Get(0).toText());
        return out;
    };
    const std::vector<std::string> entered = outcome(testing::ConfirmBy::Enter);
    ASSERT_EQ(entered.size(), 4u) << ::testing::PrintToString(entered);
    EXPECT_EQ(entered[0], "Por favor revise el ingreso del CUIT, parece haber errores");
    EXPECT_EQ(entered[2].rfind(person_checks::kMissingFieldsMessage, 0), 0u) << entered[2];
    EXPECT_NE(entered[2].find("CUIT"), std::string::npos) << entered[2];
    EXPECT_EQ(entered[3].rfind("stored PEREZ JUAN", 0), 0u) << entered[3];
    EXPECT_EQ(outcome(testing::ConfirmBy::Click), entered);
    EXPECT_EQ(outcome(testing::ConfirmBy::PressHeldThroughKeys), entered);
}

}  // namespace
}  // namespace kodavi
