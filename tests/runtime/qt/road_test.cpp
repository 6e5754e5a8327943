// The road that drives the real-window tests waits for each step as long as
// a slow machine needs: the desktop's safety close does not cut a road on
// its way short, and a step that never becomes ready still fails the road
// and ends it.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <string>

#include "runtime/screens/yes_no_dialog.h"
#include "support/qt/real_desktop.h"
#include "support/qt/view_test_support.h"

namespace kodavi {
namespace {

TEST(Road, AStepOutwaitsTheDesktopsSafetyCloseAndOneNeverReadyFailsAndEndsIt) {
    testing::OffscreenDesktop desktop;
    YesNoDialog& dialog = ScreenInstance<YesNoDialog>();
    std::string answer;
    const auto ask = [&] { dialog.Ask("¿Espera?", answer, YesNoFocus::Accept); };

    // Ready well after the desktop would have closed every window.
    desktop.CloseAllAfter(100);
    QElapsedTimer since;
    since.start();
    bool openWhenReady = false;
    {
        testing::Road road({{[&] { return since.elapsed() > 600; },
                             [&] {
                                 openWhenReady = dialog.Loaded();
                                 dialog.UserClick("Btn_enter");
                             }}},
                           10, [&] { desktop.host.CloseAllScreens(); });
        ask();
        EXPECT_TRUE(road.Finished());
    }
    EXPECT_TRUE(openWhenReady);

    // A step that is never ready: the road fails it once its limit has
    // passed and gives up, which closes the window it waited in.
    desktop.CloseAllAfter(60000);
    ::testing::TestPartResultArray failures;
    bool gaveUp = false;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        testing::Road road({{[] { return false; }, [] {}}}, 10,
                           [&] {
                               gaveUp = true;
                               desktop.host.CloseAllScreens();
                           },
                           300);
        ask();
        EXPECT_FALSE(road.Finished());
    }
    EXPECT_TRUE(gaveUp);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find("step 0 never became ready"),
              std::string::npos);
    EXPECT_EQ(testing::Road::Running(), 0);
}

}  // namespace
}  // namespace kodavi
