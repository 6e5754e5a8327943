#pragma once
// The program around the login window and the main menu panel, for tests
// through the scripted host: program folders in a temporary folder, the
// program's database open there, default settings, the open-screen count,
// and recorders for the backup companion, the process end and the screens
// the panel opens.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "agents/active_agent.h"
#include "agents/agent_registration.h"
#include "runtime/system/program_lock.h"
#include "agents/login_window.h"
#include "agents/main_menu_panel.h"
#include "agents_fixture.h"
#include "runtime/shell/companions.h"
#include "runtime/system/current_login.h"
#include "runtime/database/program_state.h"
#include "runtime/screens/screen_registry.h"
#include "runtime/system/settings.h"
#include "runtime/shell/screen_dispatch.h"
#include "support/program_database.h"
#include "support/scripted_host.h"

namespace kodavi::testing {

// Screens opened by name, with the arguments they got (kept for the whole
// test program: the registry outlives every test).
struct OpenedScreens {
    std::vector<std::pair<std::string, std::vector<Value>>> calls;
    std::function<void(const std::string&, std::vector<Value>&)> onOpen;
    static OpenedScreens& Get() {
        static OpenedScreens o;
        return o;
    }
    void Record(const std::string& name) {
        RegisterScreen(name, [name](std::vector<Value>& args) {
            auto& self = Get();
            self.calls.emplace_back(name, args);
            if (self.onOpen) self.onOpen(name, args);
        });
    }
};

class ScreensFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ProgramState& p = Program();
        p.ProgramFolder = dir.path().string() + "/";
        p.DataFolder = p.ProgramFolder;
        program_.emplace(dir);
        previousSettings_ = SettingsFile();
        SetSettingsFile(dir.file("kodavi.INI"));
        program_lock::Release();
        CurrentLogin::Reset();  // a fresh run: nobody has logged in
        Shell().addObjectRef = [this](int delta) { objectCount += delta; };
        previousStarter_ = SetCompanionStarter(
            [this](const std::string& program, const std::vector<std::string>& args) {
                started.emplace_back(program, args);
                return true;
            });
        previousEnder_ = screen_dispatch::SetProcessEnder([this](int code) { endedWith.push_back(code); });
        OpenedScreens::Get().calls.clear();
        OpenedScreens::Get().onOpen = nullptr;
    }

    void TearDown() override {
        for (Screen* s : {static_cast<Screen*>(&Login()), static_cast<Screen*>(&Panel())})
            if (s->Loaded() && !s->DoneEvent) s->CloseForMainWindow();
        OpenedScreens::Get().onOpen = nullptr;
        Shell().addObjectRef = nullptr;
        SetCompanionStarter(previousStarter_);
        screen_dispatch::SetProcessEnder(previousEnder_);
        SetSettingsFile(previousSettings_);
        program_lock::Release();
        CurrentLogin::Reset();
        program_.reset();
    }

    Database& db() { return *Program().database; }
    static LoginWindow& Login() { return ScreenInstance<LoginWindow>(); }
    static MainMenuPanel& Panel() { return ScreenInstance<MainMenuPanel>(); }

    // A person registered as an agent with a password; returns its id.
    int64_t AddAgentWithPassword(const std::string& name, std::string user,
                                 std::string password) {
        const int64_t id = AddPerson(db(), name);
        Money mid = Money::fromInt(id), number, condition;
        std::string active;
        int32_t reg = 0;
        int16_t result = 0;
        agent_registration::Execute(db(), mid, number, active, condition, reg, user, password,
                                    result);
        EXPECT_EQ(result, 1);
        return id;
    }

    bool Shown(const std::string& screen) const {
        for (const auto& l : host.log)
            if (l == "show " + screen) return true;
        return false;
    }

    TempDir dir;
    std::optional<kodavi::testing::ScopedProgramDatabase> program_;
    ScriptedHost host;
    int objectCount = 0;
    std::vector<std::pair<std::string, std::vector<std::string>>> started;
    std::vector<int> endedWith;

private:
    std::string previousSettings_;
    CompanionStarter previousStarter_;
    screen_dispatch::ProcessEnder previousEnder_;
};

}  // namespace kodavi::testing
