#pragma once
// What the companion programs share: finding the program's database when it
// is not named on the command line, and reporting the outcome.
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "runtime/program_state.h"
#include "runtime/settings.h"

namespace kodavi::tools {

// The database of the program installed beside this tool: "VN_DATA.MDB" in
// the data folder of the program's settings file.
inline std::string ProgramDatabase() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    auto folder = ec ? std::filesystem::current_path(ec) : exe.parent_path();
    std::string programFolder = folder.string();
    if (programFolder.empty() || programFolder.back() != '/') programFolder += '/';
    LoadProgramSettings(SettingsFileFor((folder / "kodavi").string()), programFolder);
    return Program().DataFolder + kDatabaseFileName;
}

inline int Done(const std::string& message) {
    std::cout << message << std::endl;
    return 0;
}

inline int Failed(const std::string& message) {
    std::cerr << message << std::endl;
    return 1;
}

}  // namespace kodavi::tools
