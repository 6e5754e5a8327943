#pragma once
// What the files of the database's maintenance share (db_maintenance.cpp,
// db_checks.cpp, db_leftovers.cpp): not for other callers.
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/system/run_folder.h"

namespace kodavi::db_maintenance::detail {

// How long the work waits for the program (or anyone else) to let go of the
// database before it gives up.
inline constexpr int kLockWaitMs = 30000;

// The beginning of every work file's name, and the tag of the work file that
// holds the current contents a restore keeps aside (CreateTemp).
inline constexpr const char* kTempPrefix = ".kodavi-";
inline constexpr const char* kAsideTag = "anterior";

// A connection of the engine's own, closed with it.
struct Connection {
    sqlite3* db = nullptr;
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Close(); }
    void Close() {
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }
};

// Opens `path` with the engine (`what` names it in the message of a
// failure, MaintenanceError) and waits out other connections' locks.
void OpenRaw(Connection& c, const std::string& path, int flags, const std::string& what);

// Runs the engine's check `pragma` on the open database: "ok", or the
// problems found; `rc` gets the engine's result when the check itself could
// not run to its end (then the text is the engine's message).
std::string RunCheck(sqlite3* db, const char* pragma, int& rc);

// The engine's check of the open database: "ok", or the problems found.
// `quick` runs the quick check (the structure of every page, without
// comparing the indexes with their tables), far cheaper on a large file.
std::string IntegrityOf(sqlite3* db, bool quick = false);

// What killed runs left in `folder`: the folders of their own (see
// RunFolder), with the copies of previous data they committed but did not
// name, which get their names (added to `named`). `owners` tells whose
// files there may be this user's (made for the purpose when not given).
void TidyRuns(const std::filesystem::path& folder, const std::string& databasePath, std::vector<std::string>& named,
              run_folder::Owners* owners = nullptr);

}  // namespace kodavi::db_maintenance::detail
