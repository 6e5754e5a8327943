// The first user's registration on a desktop: the name typed last and one
// Enter register the holder. Under X11 the click, the typing and the key are
// real ones sent by xdotool into a window managed by openbox
// (scripts/first-click-road.sh); off screen the same road runs with
// synthetic events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <string>
#include <utility>
#include <vector>

#include "agents/holder_registration.h"
#include "registries/person_checks.h"
#include "runtime/qt/screen_form.h"
#include "runtime/values/trim.h"
#include "support/program_database.h"
#include "support/qt/real_desktop.h"
#include "support/qt/view_test_support.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

using testing::Hands;
using testing::Road;
using W = HolderRegistration;

TEST(RealDesktop, TheHolderIsRegisteredByOneEnter) {
    testing::TempDir dir;
    testing::ScopedProgramDatabase program(dir);
    testing::OffscreenDesktop desktop;
    desktop.CloseAllAfter(30000);
    desktop.area.resize(1000, 700);
    desktop.area.show();
    desktop.area.activateWindow();
    Hands hands;
    if (QGuiApplication::platformName() == "xcb" && !hands.Real())
        GTEST_SKIP() << "xdotool is needed to drive the window";

    // A message box would be a stop on the road: each is read and closed.
    testing::MessageBoxReader boxes;

    W& holder = ScreenInstance<W>();
    auto widget = [&](const char* name) -> QWidget* {
        ScreenForm* form = desktop.host.FormOf(holder);
        return form ? form->Widget(name) : nullptr;
    };
    testing::LoopMark loop;
    // Not registered by the one Enter: once it has come and all it brought
    // is over, the window is closed, so that the test ends.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (holder.Loaded() && !holder.IsBusy && testing::Over(hands, loop))
            desktop.host.CloseAllScreens();
    });
    Road road(
        {
            {[&] { return testing::ActiveOnDesktop(desktop, holder); },
             [&] {
                 loop.Mark();
                 // Everything but the name, as the user would have typed it.
                 const std::vector<std::pair<const char*, const char*>> typed = {
                     {W::kDocType, "96"},        {W::kDocNumber, "20123456"},
                     {W::kCuit, "20-20123456-6"}, {W::kStreetName, "SAN MARTIN"},
                     {W::kDoor, "123"},          {W::kUser, "titular"},
                     {W::kPassword, "Clave.1"},  {W::kConfirm, "Clave.1"},
                     {W::kAgentNumber, "345"},   {W::kRegister, "12"}};
                 for (const auto& [field, text] : typed) {
                     holder.UserFocus(field);
                     holder.UserType(field, text);
                 }
                 if (QWidget* name = testing::ControlOf(desktop.host, holder, W::kName))
                     hands.Click(name);
             }},
            {[&] {
                 QWidget* name = widget(W::kName);
                 return name && QApplication::focusWidget() == name &&
                        holder.FocusedControl() == W::kName;
             },
             [&] { hands.Type("PEREZ JUAN"); }},
            {[&] { return holder.Text(W::kName) == "PEREZ JUAN"; },
             [&] {
                 hands.Enter();
                 closer.start(50);
             }},
        },
        hands.Real() ? 600 : 50, [&] { desktop.host.CloseAllScreens(); });
    Money id;
    holder.VNObjDsp(id);
    boxes.Stop();

    EXPECT_TRUE(road.Finished());
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
    EXPECT_GT(id, Money());
    auto person = program.db().Select("SELECT ContribuyentesSellosNombreRs FROM CONTRIBUYENTESSELLOS");
    ASSERT_FALSE(person->Eof());
    EXPECT_EQ(TrimTrailingBlanks(person->Get(0).toText()), "PEREZ JUAN");
    person->MoveNext();
    EXPECT_TRUE(person->Eof());
}

// "Confirmar" pressed and held while the message its press brought is
// answered by keyboard, then let go, gives what Enter and a quick click
// give: after the CUIT's warning the confirmation names what is missing;
// after the document number's refusal nothing runs. No button is left
// drawn pressed, and nothing is registered.
TEST(RealDesktop, APressHeldThroughTheHoldersMessagesGivesWhatEnterGives) {
    testing::TempDir dir;
    testing::ScopedProgramDatabase program(dir);
    testing::OffscreenDesktop desktop;
    desktop.CloseAllAfter(30000);
    desktop.area.resize(1000, 700);
    desktop.area.show();
    Hands hands;
    if (QGuiApplication::platformName() == "xcb" && !hands.Real())
        GTEST_SKIP() << "xdotool is needed to drive the window";
    W& holder = ScreenInstance<W>();
    struct Case {
        const char* name;
        bool whole;         // every other field typed, else the name alone
        const char* field;  // typed last, the focus left in it
        const char* typed;
        const char* first;  // the message its leave gives
    };
    const Case cases[] = {
        {"warned CUIT", false, W::kCuit, "20-20123456-7",
         "Por favor revise el ingreso del CUIT, parece haber errores"},
        {"refused document number", true, W::kDocNumber, "0",
         "No se puede dejar en cero el número de documento"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto outcome = [&](testing::ConfirmBy by) {
            SCOPED_TRACE(testing::ConfirmByName(by));
            desktop.area.activateWindow();
            testing::WindowConfirmation seen = testing::ConfirmInWindow(
                desktop, hands, holder,
                [&] {
                    Money id;
                    holder.VNObjDsp(id);
                },
                [&] {
                    std::vector<std::pair<const char*, const char*>> typed = {
                        {W::kName, "PEREZ JUAN"}};
                    if (c.whole)
                        typed.insert(typed.end(),
                                     {{W::kDocType, "96"},           {W::kDocNumber, "20123456"},
                                      {W::kCuit, "20-20123456-6"},   {W::kStreetName, "SAN MARTIN"},
                                      {W::kDoor, "123"},             {W::kUser, "titular"},
                                      {W::kPassword, "Clave.1"},     {W::kConfirm, "Clave.1"},
                                      {W::kAgentNumber, "345"},      {W::kRegister, "12"}});
                    typed.push_back({c.field, c.typed});
                    for (const auto& [field, text] : typed) {
                        holder.UserFocus(field);
                        // A rule that led the focus on elsewhere is followed
                        // by the user's own move.
                        if (holder.FocusedControl() != field) holder.UserFocus(field);
                        holder.UserType(field, text);
                    }
                },
                c.field, "Btn_enter", by);
            EXPECT_TRUE(seen.finished);
            EXPECT_FALSE(seen.buttonLeftDown);
            seen.messages.push_back(
                "persons " +
                program.db().Select("SELECT COUNT(*) FROM CONTRIBUYENTESSELLOS")->Get(0).toText());
            return seen.messages;
        };
        const std::vector<std::string> entered = outcome(testing::ConfirmBy::Enter);
        ASSERT_GE(entered.size(), 2u);
        EXPECT_EQ(entered.front(), c.first);
        EXPECT_EQ(entered.back(), "persons 0");
        if (std::string(c.field) == W::kCuit) {
            ASSERT_EQ(entered.size(), 3u) << ::testing::PrintToString(entered);
            EXPECT_EQ(entered[1].rfind(person_checks::kMissingFieldsMessage, 0), 0u) << entered[1];
        } else {
            EXPECT_EQ(entered.size(), 2u) << ::testing::PrintToString(entered);
        }
        EXPECT_EQ(outcome(testing::ConfirmBy::Click), entered);
        EXPECT_EQ(outcome(testing::ConfirmBy::PressHeldThroughKeys), entered);
    }
}

}  // namespace
}  // namespace kodavi
