#pragma once
// What the next start does before it opens the database, for the tests of
// killed runs: it removes the leftovers, checks the database and removes the
// journals the engine never does; and the journals a folder still holds.
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "runtime/database/program_state.h"
#include "runtime/database/tempdb.h"
#include "runtime/shell/program_start.h"

namespace kodavi::testing {

// The journals of `folder`: rollback journals ("…-journal") and
// super-journals ("…-mj…").
inline std::vector<std::string> JournalsIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.find("-journal") != std::string::npos || name.find("-mj") != std::string::npos)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The start's clean-up with `folder` as the data and program folder (the
// grids' folders are looked for there only, never in the machine's /tmp);
// true when the start would open the database.
inline bool NextStart(const std::filesystem::path& folder) {
    ProgramState& p = Program();
    const std::string data = p.DataFolder, program = p.ProgramFolder;
    p.DataFolder = p.ProgramFolder = folder.string() + "/";
    auto cleaned = temp_database_testing::CleanOnlyIn({folder.string()});
    program_start::RemoveLeftovers();
    const bool goesOn = program_start::DatabaseIsSound();
    temp_database_testing::CleanOnlyIn(std::move(cleaned));
    p.DataFolder = data;
    p.ProgramFolder = program;
    return goesOn;
}

}  // namespace kodavi::testing
