#pragma once
// Program-wide state set up at start-up and read everywhere: the program,
// data and picture folders, the one open database, the mouse pointer in force
// at start-up and the count of open screens.
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/database/dao.h"

namespace kodavi {

struct ProgramState {
    std::string ProgramFolder;  // the current folder at start-up; ends with "/"
    std::string DataFolder;     // "DataPath" of the settings; ends with "/"
    std::string PictureFolder;  // "GraphPath" of the settings; ends with "/"
    std::unique_ptr<Database> database;  // VN_DATA.MDB; unset until opened
    int16_t SavedMousePointer = 0;       // pointer shape at start-up (0: the default arrow)
    int16_t ObjectCount = 0;             // open screens
};

ProgramState& Program();

// The open database. Throws DaoError(kCannotOpen) when none is open.
Database& ProgramDatabase();

inline constexpr const char* kDatabaseFileName = "VN_DATA.MDB";

// Start-up, first step: the current folder becomes the program folder, the
// settings file is the executable's name with ".INI" beside it (empty
// executablePath: this process's executable), and the data and picture
// folders are read from it ("DataPath", "GraphPath" of "VNFiles"; a missing
// file, key or value gives the program folder), as are the regional
// settings (section "Regional", regional.h).
void LoadProgramSettings(const std::string& executablePath = "");
// The same with the settings file and program folder given (tests, tools).
void LoadProgramSettings(const std::string& settingsFile, const std::string& programFolder);

// Opens "VN_DATA.MDB" in the data folder into Program().database; a missing
// file is created with the whole schema. When it cannot be opened (a file
// that is not a database of ours, a folder that does not exist ...), the path
// and the reason are shown and false is returned: the program cannot work
// without its database and must end.
bool OpenProgramDatabase();

// Closes the database and clears the handle, then closes and deletes the
// temporary database of the grids (program end).
void CloseProgramDatabases();

}  // namespace kodavi
