#pragma once
// The program around the login window and the main menu panel, for their
// tests in real windows: its folders and a fresh database in a temporary
// folder, a settings file of its own, and a companion starter that records
// what it would start. Whatever the test does, failed assertions included,
// the settings file, the companion starter, the lock, the login, the clock
// and the menu and toolbar the panel installed are put back when it goes.
#include <gtest/gtest.h>

#include <QPushButton>

#include <string>
#include <vector>

#include "agents/main_menu_panel.h"
#include "runtime/database/program_state.h"
#include "runtime/menus/menu_bar_model.h"
#include "runtime/menus/tool_bar_model.h"
#include "runtime/qt/screen_form.h"
#include "runtime/shell/app_menu.h"
#include "runtime/shell/companions.h"
#include "runtime/system/current_login.h"
#include "runtime/system/program_lock.h"
#include "runtime/system/settings.h"
#include "runtime/values/clock.h"
#include "support/program_database.h"
#include "support/test_db.h"

namespace kodavi::testing {

class PanelProgram {
public:
    PanelProgram() {
        SetSettingsFile(dir.file("kodavi.INI"));
        program_lock::Release();
        starter_ = SetCompanionStarter(
            [this](const std::string& program, const std::vector<std::string>&) {
                started.push_back(program);
                return true;
            });
    }
    ~PanelProgram() {
        // A test that builds its own menu later must find none installed.
        AppMenuBar().ClearMenu(false);
        AppMenuBar().CurrentForm.clear();
        AppToolBar().SetTBar(nullptr);
        InstalledMenu().clear();
        InstalledToolbar().clear();
        SetCompanionStarter(starter_);
        SetSettingsFile(settings_);
        program_lock::Release();
        CurrentLogin::Reset();
        Clock::reset();
    }
    PanelProgram(const PanelProgram&) = delete;
    PanelProgram& operator=(const PanelProgram&) = delete;

    Database& db() { return program_.db(); }

    // The user leaves by the panel's "Salir": the panel closes, and the one
    // companion started in the whole test is the backup of the exit routine.
    void ExpectLeavesBySalir(MainMenuPanel& panel, ScreenForm& form) {
        auto* leave = qobject_cast<QPushButton*>(form.Widget("Btn_salir"));
        ASSERT_NE(leave, nullptr);
        leave->click();
        EXPECT_FALSE(panel.Loaded());
        EXPECT_EQ(started, std::vector<std::string>{CompanionPath(kBackupCompanion)});
    }

    TempDir dir;
    std::vector<std::string> started;  // the companions started, in order

private:
    static const TempDir& InFolders(const TempDir& dir) {
        ProgramState& p = Program();
        p.ProgramFolder = dir.path().string() + "/";
        p.DataFolder = p.ProgramFolder;
        return dir;
    }
    ScopedProgramDatabase program_{InFolders(dir)};
    std::string settings_ = SettingsFile();
    CompanionStarter starter_;
};

}  // namespace kodavi::testing
