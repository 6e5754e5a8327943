#pragma once
// What the companion programs share: finding the program's database when it
// is not named on the command line, and reporting the outcome.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "runtime/system/program_lock.h"
#include "runtime/database/program_state.h"
#include "runtime/system/settings.h"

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

// Every file a companion makes is readable by its owner only: the copies
// and work files are made so already, and the engine's journals beside the
// database (a restore's super-journal, whose mode no database file gives)
// take the process's mask.
inline void KeepNewFilesPrivate() { ::umask(077); }

// The companions work while the program is not running: the program starts
// them as it ends, so they wait (bounded) for it to let go of the one-copy
// lock of the database's folder, and hold it while they work (their work
// files are then never taken for leftovers by a start).
// False (with the reason in `failure`) when the lock could not be taken.
inline bool HoldProgramLock(const std::string& database, std::string& failure) {
    std::filesystem::path folder = std::filesystem::path(database).parent_path();
    if (folder.empty()) folder = ".";
    std::string why;
    if (program_lock::AcquireWaiting(folder.string(), std::chrono::seconds(30), &why)) return true;
    failure = why.empty() ? "El programa Kodavi sigue en uso con la base de datos " + database +
                                "; ciérrelo e intente de nuevo."
                          : why;
    return false;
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
