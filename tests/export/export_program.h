#pragma once
// The export window's world in a private folder: the program folder "prog",
// the program's database and the settings file there, the default regional
// settings and the reference tables of the stored declarations.
#include <filesystem>
#include <optional>
#include <string>

#include "export_fixtures.h"
#include "runtime/database/program_state.h"
#include "runtime/system/settings.h"
#include "runtime/values/regional.h"
#include "support/program_database.h"
#include "support/test_db.h"

namespace kodavi::testing {

// Sets that world up; when it goes, the database is closed, the program
// folder forgotten and the settings file put back.
class ScopedExportProgram {
public:
    explicit ScopedExportProgram(const TempDir& dir) {
        SetRegional(RegionalSettings{});
        std::filesystem::create_directory(dir.file("prog"));
        Program().ProgramFolder = dir.file("prog") + "/";
        program_.emplace(dir);
        previousSettings_ = SettingsFile();
        SetSettingsFile(dir.file("kodavi.INI"));
        export_fixtures::AddReferences(db());
    }
    ~ScopedExportProgram() {
        program_.reset();
        Program().ProgramFolder.clear();
        SetSettingsFile(previousSettings_);
    }
    ScopedExportProgram(const ScopedExportProgram&) = delete;
    ScopedExportProgram& operator=(const ScopedExportProgram&) = delete;

    Database& db() { return *Program().database; }

private:
    std::optional<ScopedProgramDatabase> program_;
    std::string previousSettings_;
};

}  // namespace kodavi::testing
