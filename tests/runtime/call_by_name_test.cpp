// Opening objects by name, and the exit codes of the companions.
#include <gtest/gtest.h>

#include "fake_main_window.h"
#include "runtime/screens/screen_registry.h"
#include "runtime/shell/call_by_name.h"
#include "support/scripted_host.h"

namespace kodavi {
namespace {

using screen_dispatch::CallByName;
using screen_dispatch::CallTarget;
using screen_dispatch::TargetOf;

// A panel that records each key code reaching OnKeyDown and reports it handled by returning true.
class KeyRecorder : public Screen {
public:
    KeyRecorder() : Screen("WKEYREC", ScreenKind::Panel) {}
    const ViewDef& View() const override {
        static const ViewDef v{.caption = "Teclas", .width = 2000, .height = 1000};
        return v;
    }
    int16_t VNObjDsp() { return Envelope(); }
    std::vector<int> keysSeen;

protected:
    bool OnKeyDown(int keyCode, int) override {
        keysSeen.push_back(keyCode);
        return true;
    }
};

TEST(CallByName, ScreensOpenProceduresRunOtherNamesGiveTheMessage) {
    testing::ScriptedHost host;
    int runs = 0;
    screen_dispatch::RegisterProcedureCall("PRESETCOT", [&] { ++runs; });
    int opened = 0;
    RegisterScreen("WTASAS", [&](std::vector<Value>& args) {
        EXPECT_TRUE(args.empty());
        ++opened;
    });

    // The lower-case name still reaches the procedure registered as "PRESETCOT".
    CallByName("presetcot");
    CallByName("WTASAS");
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(host.messages.empty());

    // A name outside the list, and one of the list that nothing answers.
    EXPECT_EQ(TargetOf("PRESETFANTASMA"), CallTarget::None);
    // An unknown name shows one OK-only box with the app title, no icon and text that starts with
    // a space.
    CallByName("PRESETFANTASMA");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, " Error Calling PRESETFANTASMA");
    EXPECT_EQ(host.messages[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(host.messages[0].icon, MsgIcon::None);
    EXPECT_EQ(host.messages[0].title, kAppTitle);
    EXPECT_EQ(screen_dispatch::CallableNames().size(), 34u);
}

TEST(OnExitCode, ZeroUnloadsTheMainWindowAbove49SendsF1) {
    testing::ScriptedHost host;
    testing::FakeMainWindow main;
    auto& screen = ScreenInstance<KeyRecorder>();
    host.OnScreen("WKEYREC", [](Screen&) {
        // Codes 1 and 49 send nothing. Codes 50 and 200 each send F1 to the shown screen, which
        // gives two recorded F1 keys.
        for (int16_t code : {1, 49, 50, 200}) screen_dispatch::OnExitCode(code);
    });
    screen.VNObjDsp();
    EXPECT_EQ(screen.keysSeen, (std::vector<int>{keys::F1, keys::F1}));
    EXPECT_TRUE(main.calls.empty());
    // Only code 0 touches the main window, and it unloads it.
    screen_dispatch::OnExitCode(0);
    EXPECT_EQ(main.calls, std::vector<std::string>{"unload"});
}

}  // namespace
}  // namespace kodavi
