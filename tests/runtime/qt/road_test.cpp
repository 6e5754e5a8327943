// The road that drives the real-window tests waits for each step as long as
// a slow machine needs: the desktop's safety close does not cut a road on
// its way short, a step that never becomes ready still fails the road and
// ends it, a process held reaches neither limit, and a window the window
// system left inactive is asked again.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "runtime/screens/about_windows.h"
#include "runtime/screens/yes_no_dialog.h"
#include "runtime/system/msgbox.h"
#include "support/qt/real_desktop.h"
#include "support/qt/view_test_support.h"

namespace kodavi {
namespace {

// What a run reports as failures, kept out of the test's own result.
std::vector<std::string> FailuresOf(const std::function<void()>& run) {
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        run();
    }
    std::vector<std::string> messages;
    for (int i = 0; i < failures.size(); ++i)
        messages.push_back(failures.GetTestPartResult(i).message());
    return messages;
}

bool Says(const std::string& message, const std::string& part) {
    return message.find(part) != std::string::npos;
}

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
    bool gaveUp = false;
    const std::vector<std::string> failures = FailuresOf([&] {
        testing::Road road({{[] { return false; }, [] {}}}, 10,
                           [&] {
                               gaveUp = true;
                               desktop.host.CloseAllScreens();
                           },
                           300);
        ask();
        EXPECT_FALSE(road.Finished());
    });
    EXPECT_TRUE(gaveUp);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(Says(failures[0], "step 0 never became ready")) << failures[0];
    EXPECT_EQ(testing::Road::Running(), 0);
}

// A process held (stopped) runs no event loop meanwhile: here the loop is
// blocked for twice the desktop's safety close, then for twice a road
// step's limit. The hold alone reaches neither: the window is still open
// once the process runs again, and the road goes on. A test that goes on
// waiting in its loop on a window nobody closes still has it closed, and
// fails.
TEST(Road, AHeldProcessMeetsNeitherTheSafetyCloseNorAStepLimitAWindowLeftOpenIsStillClosed) {
    testing::OffscreenDesktop desktop;
    YesNoDialog& dialog = ScreenInstance<YesNoDialog>();
    std::string answer;
    const auto ask = [&] { dialog.Ask("¿Espera?", answer, YesNoFocus::Accept); };
    const auto hold = [] { QThread::msleep(2000); };

    // The desktop's safety close, no road on its way.
    desktop.CloseAllAfter(1000);
    bool openAfterHold = false;
    QTimer::singleShot(0, [&] {
        hold();
        QTest::qWait(300);  // some time of the loop's own, well short of the limit
        openAfterHold = dialog.Loaded();
        dialog.UserClick("Btn_enter");
    });
    ask();
    EXPECT_TRUE(openAfterHold) << "closed by the safety close";
    EXPECT_TRUE(desktop.SafetyPending());

    // A road held while its next step waits.
    desktop.CloseAllAfter(60000);
    openAfterHold = false;
    {
        QElapsedTimer sinceHold;
        testing::Road road({{[&] { return dialog.Loaded(); },
                             [&] {
                                 hold();
                                 sinceHold.start();
                             }},
                            {[&] { return sinceHold.isValid() && sinceHold.elapsed() > 300; },
                             [&] {
                                 openAfterHold = dialog.Loaded();
                                 dialog.UserClick("Btn_enter");
                             }}},
                           10, [&] { desktop.host.CloseAllScreens(); }, 1000);
        ask();
        EXPECT_TRUE(road.Finished());
    }
    EXPECT_TRUE(openAfterHold) << "closed by the road";

    // Nobody closes the window: the safety close does, in time, and fails
    // the test naming it.
    desktop.CloseAllAfter(300);
    bool fellBack = false;
    QTimer fallback;
    fallback.setSingleShot(true);
    QObject::connect(&fallback, &QTimer::timeout, [&] {
        fellBack = true;
        desktop.host.CloseAllScreens();
    });
    fallback.start(30000);
    const std::vector<std::string> failures = FailuresOf(ask);
    EXPECT_FALSE(fellBack) << "the safety close never came";
    EXPECT_FALSE(dialog.Loaded());
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(Says(failures[0],
                     "safety close had to close WDIALOGO (\"Atención!!\"): the test left it open"))
        << failures[0];
}

// Whatever ends a test's windows (the safety close, a road that gives up,
// the desktop's end) fails the test naming what it had to close, within the
// limit: a message nobody answers goes first, given its escape answer, so
// that the rule that asked returns before the windows close; a window left
// open in each of two cases is named each time; a window shown without
// waiting is named when the desktop goes. The test goes on to its end.
TEST(Road, WhatTheSafetyCloseHasToCloseFailsTheTestNamingIt) {
    YesNoDialog& dialog = ScreenInstance<YesNoDialog>();
    AboutWindow& about = ScreenInstance<AboutWindow>();
    std::string answer;
    const auto ask = [&] { dialog.Ask("¿Espera?", answer, YesNoFocus::Accept); };
    constexpr const char* kLeftOpen = "had to close WDIALOGO (\"Atención!!\"): the test left it open";
    struct Case {
        const char* what;
        // Runs the case on the desktop; `wrong` says what else went wrong.
        std::function<void(testing::OffscreenDesktop&, std::string& wrong)> run;
        std::vector<std::string> failures;  // a part of each one reported, in order
    };
    const Case cases[] = {
        {"a message nobody answers",
         [&](testing::OffscreenDesktop& desktop, std::string& wrong) {
             desktop.CloseAllAfter(500);
             MsgAnswer given = MsgAnswer::Ok;
             bool askedReturned = false;
             QTimer::singleShot(0, [&] {
                 given = MsgBox("¿Sigue?", MsgButtons::YesNo, MsgIcon::Question);
                 askedReturned = dialog.Loaded();
             });
             ask();
             if (given != MsgAnswer::No) wrong += "the message was not given its escape answer; ";
             if (!askedReturned) wrong += "the window was closed under the rule that asked; ";
         },
         {"safety close had to close the message \"¿Sigue?\": nobody answered it",
          std::string("safety close ") + kLeftOpen}},
        {"a window left open in each of two cases",
         [&](testing::OffscreenDesktop& desktop, std::string& wrong) {
             desktop.CloseAllAfter(300);
             bool fellBack = false;
             QTimer fallback;
             QObject::connect(&fallback, &QTimer::timeout, [&] {
                 fellBack = true;
                 desktop.host.CloseAllScreens();
             });
             fallback.start(30000);
             for (int i = 0; i < 2; ++i) {
                 ask();
                 if (fellBack) wrong += "case " + std::to_string(i + 1) + ": nothing closed it; ";
                 fellBack = false;
             }
         },
         {std::string("safety close ") + kLeftOpen, std::string("safety close ") + kLeftOpen}},
        {"a road that gives up over a message nobody answered",
         [&](testing::OffscreenDesktop& desktop, std::string& wrong) {
             desktop.CloseAllAfter(2000);
             bool askedReturned = false;
             bool gaveUp = false;
             testing::Road road(
                 {{[&] { return dialog.Loaded(); },
                   [&] {
                       MsgBox("la parte indivisa debe estar 1 y 100", MsgButtons::Ok,
                              MsgIcon::Exclamation);
                       askedReturned = dialog.Loaded();
                   }},
                  {[] { return false; }, [] {}}},
                 10,
                 [&] {
                     gaveUp = true;
                     desktop.host.CloseAllScreens();
                 },
                 300);
             ask();
             if (road.Finished()) wrong += "the road finished; ";
             if (!gaveUp) wrong += "the road never gave up; ";
             if (!askedReturned) wrong += "the window was closed under the rule that asked; ";
         },
         {"step 1 never became ready",
          "the road, giving up, had to close the message \"la parte indivisa debe estar 1 y 100\": "
          "nobody answered it"}},
        {"a window shown without waiting",
         [&](testing::OffscreenDesktop&, std::string& wrong) {
             about.VNObjDsp();
             if (!about.Loaded()) wrong += "the about box never opened; ";
         },
         {"the desktop's end had to close WVNABOUT (\"Acerca de\"): the test left it open"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string wrong;
        bool reachedTheEnd = false;
        QElapsedTimer since;
        since.start();
        const std::vector<std::string> failures = FailuresOf([&] {
            testing::OffscreenDesktop desktop;
            c.run(desktop, wrong);
            reachedTheEnd = true;
        });
        EXPECT_LT(since.elapsed(), 20000);
        EXPECT_TRUE(reachedTheEnd);
        EXPECT_EQ(wrong, "");
        EXPECT_FALSE(dialog.Loaded());
        EXPECT_FALSE(about.Loaded());
        EXPECT_EQ(failures.size(), c.failures.size()) << ::testing::PrintToString(failures);
        for (size_t i = 0; i < std::min(failures.size(), c.failures.size()); ++i)
            EXPECT_TRUE(Says(failures[i], c.failures[i])) << failures[i];
    }
}

// A window manager may let an activation request go by and never activate
// the window by itself. While a step waits and no window of the application
// is active, the road asks the window that should be: the desktop, or the
// modal dialog when one is up; a window that is active keeps it.
TEST(Road, AStepWaitingWhileNoWindowIsActiveAsksForTheActivationAgain) {
    testing::OffscreenDesktop desktop;
    desktop.CloseAllAfter(60000);
    QWidget other;
    // Off screen, as a window system that activates nothing, a window that
    // was active and hides leaves none active.
    const auto noneActive = [&] {
        other.show();
        other.activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return other.isActiveWindow(); }));
        other.hide();
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == nullptr; }));
    };
    const auto runs = [](testing::Road& road) {
        EXPECT_TRUE(QTest::qWaitFor([] { return testing::Road::Running() == 0; }, 20000));
        return road.Finished();
    };

    noneActive();
    {
        testing::Road road({{[&] { return desktop.area.isActiveWindow(); }, [] {}}}, 10,
                           [] {}, 10000);
        EXPECT_TRUE(runs(road));
    }

    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    noneActive();
    {
        testing::Road road({{[&] { return QApplication::activeWindow() != nullptr; }, [] {}}}, 10,
                           [] {}, 10000);
        EXPECT_TRUE(runs(road));
        EXPECT_TRUE(dialog.isActiveWindow());
    }
    dialog.hide();

    // Another window active: the step waiting for the desktop fails its
    // limit, the other window still active.
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.isActiveWindow(); }));
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        testing::Road road({{[&] { return desktop.area.isActiveWindow(); }, [] {}}}, 10, [] {},
                           3 * testing::Road::kAskActivationMs);
        EXPECT_FALSE(runs(road));
    }
    EXPECT_EQ(failures.size(), 1);
    EXPECT_TRUE(other.isActiveWindow());
}

}  // namespace
}  // namespace kodavi
