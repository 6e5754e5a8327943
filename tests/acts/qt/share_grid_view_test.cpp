// The share grid of an act's properties in a real window: a share out of
// range typed into its cell, then a left click on "Confirmar". The share's
// message comes as the cell is left and its window takes the click's
// release; the list stays open (the release clicks nothing) and no button is
// left drawn pressed. Under X11 the clicks and keys are real ones sent by
// xdotool (scripts/first-click-road.sh); off screen the release is sent
// while the message is up, as a quick real click's is.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>

#include <string>
#include <vector>

#include "acts/property_selection.h"
#include "acts/working_tables.h"
#include "runtime/qt/screen_form.h"
#include "runtime/qt/subfile_view.h"
#include "runtime/values/clock.h"
#include "support/calc_fixtures.h"
#include "support/program_database.h"
#include "support/qt/real_desktop.h"
#include "support/qt/view_test_support.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

using G = PropertySelection;

TEST(ShareGridView, AfterTheSharesMessageTheListStaysOpenAndNoButtonIsLeftPressed) {
    testing::TempDir dir;
    testing::ScopedProgramDatabase program(dir);
    FixedClock clock(testing::Ymd(2024, 9, 15));
    working_property_add::Execute(program.db(), Money::fromInt(123456), Money::fromInt(10),
                                  Money::fromInt(11), testing::Amount("150000"),
                                  Money::fromInt(12));
    testing::OffscreenDesktop desktop;
    testing::Hands hands;
    if (QGuiApplication::platformName() == "xcb" && !hands.Real())
        GTEST_SKIP() << "xdotool is needed to drive the window";

    // Each message is read and answered, the click's release sent first (a
    // quick click's release comes while the message is up).
    std::vector<std::string> seen;
    testing::MessageBoxAnswerer answerer(seen, hands);

    G& list = ScreenInstance<G>();
    const auto grid = [&] {
        ScreenForm* form = desktop.host.FormOf(list);
        return form ? qobject_cast<SubfileGridView*>(form->Widget(G::kGrid)) : nullptr;
    };
    const auto widget = [&](const char* name) { return desktop.host.FormOf(list)->Widget(name); };
    const auto shareCell = [&] { return grid()->Model()->index(0, G::kColShare); };
    testing::LoopMark loop;
    std::vector<std::string> downButtons;
    bool openAfter = false;
    std::string focusAfter;
    testing::Road road(
        {
            {[&] { return testing::ActiveOnDesktop(desktop, list) && grid(); },
             [&] {
                 loop.Mark();
                 list.UserGridCheck(G::kGrid, 0, G::kColSelected, true);
                 hands.ClickAt(grid()->viewport(), grid()->visualRect(shareCell()).center());
             }},
            {[&] { return grid()->currentIndex() == shareCell() && grid()->hasFocus(); },
             [&] { hands.Type("150"); }},
            {[&] {
                 auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                 return editor && grid()->isAncestorOf(editor) && editor->text() == "150";
             },
             [&] { hands.Click(widget("Btn_enter")); }},
            {[&] { return !seen.empty() && testing::Over(hands, loop); },
             [&] {
                 for (auto* b : desktop.host.FormOf(list)->findChildren<QAbstractButton*>())
                     if (b->isDown()) downButtons.push_back(b->text().toStdString());
                 openAfter = list.Loaded();
                 focusAfter = list.FocusedControl();
                 desktop.host.CloseAllScreens();
             }},
        },
        hands.Real() ? 600 : 50, [&] { desktop.host.CloseAllScreens(); });
    Money base, amount, sum;
    list.VNObjDsp(Money::fromInt(1), 104, testing::Amount("1000"), "I", 104,
                  testing::Amount("7"), base, amount, sum);

    EXPECT_TRUE(road.Finished());
    EXPECT_EQ(seen, std::vector<std::string>{"la parte indivisa debe estar 1 y 100"});
    EXPECT_TRUE(downButtons.empty()) << downButtons.front();
    EXPECT_TRUE(openAfter);
    EXPECT_EQ(focusAfter, G::kGrid);
    EXPECT_EQ(amount, Money());  // closed without a confirmation
}

}  // namespace
}  // namespace kodavi
