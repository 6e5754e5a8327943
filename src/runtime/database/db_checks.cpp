// The engine's checks of a database file: whether it is back as it was, its
// integrity, its health at start, and the newest sound copy.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "runtime/database/database_mark.h"
#include "runtime/database/db_maintenance.h"
#include "runtime/database/db_maintenance_internal.h"
#include "runtime/database/engine_reason.h"

namespace kodavi::db_maintenance {

namespace fs = std::filesystem;
using namespace detail;

bool BackAsItWas(const std::string& databasePath) {
    {
        Connection c;
        // Read and write: the engine rolls back a hot journal only on a
        // connection that may write.
        if (sqlite3_open_v2(databasePath.c_str(), &c.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return false;
        sqlite3_busy_timeout(c.db, kLockWaitMs);
        if (IntegrityOf(c.db, true) != "ok") return false;
    }
    std::error_code ec;
    return !fs::exists(databasePath + "-journal", ec) && !ec;
}

std::string IntegrityCheck(const std::string& databasePath) {
    Connection c;
    OpenRaw(c, databasePath, SQLITE_OPEN_READONLY, "la base de datos");
    return IntegrityOf(c.db);
}

namespace {

// Reads the file through once, in large sequential reads: the check then
// finds its pages in the system's cache instead of seeking for each one
// (on a file nobody has read lately, a third of the check's time).
void ReadAhead(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    std::vector<char> buffer(1 << 20);
    while (::read(fd, buffer.data(), buffer.size()) > 0) {
    }
    ::close(fd);
}

}  // namespace

Health CheckHealth(const std::string& databasePath, std::chrono::milliseconds lockWait) {
    ReadAhead(databasePath);
    Connection c;
    // Read and write: a journal left by a killed writer is rolled back, as
    // any connection would, before the pages are read. Nothing else is
    // written.
    int rc = sqlite3_open_v2(databasePath.c_str(), &c.db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK)
        return {Health::State::Unreadable, EngineFailure(c.db, rc)};
    sqlite3_busy_timeout(c.db, static_cast<int>(lockWait.count()));
    rc = SQLITE_OK;
    const std::string problems = RunCheck(c.db, "PRAGMA quick_check", rc);
    if (rc != SQLITE_OK) {
        switch (rc & 0xFF) {
            case SQLITE_CORRUPT: return {Health::State::Damaged, problems};
            case SQLITE_NOTADB: return {Health::State::NotADatabase, problems};
            case SQLITE_BUSY:
            case SQLITE_LOCKED: return {Health::State::Busy, problems};
            default: return {Health::State::Unreadable, problems};
        }
    }
    if (problems == "ok") return {Health::State::Sound, {}};
    return {Health::State::Damaged, problems};
}

std::string NewestSoundCopy(const std::string& databasePath) {
    std::error_code ec;
    std::vector<std::pair<fs::file_time_type, fs::path>> copies;
    const fs::path folder = CopiesFolder(databasePath);
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code sec;
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.' || !fs::is_regular_file(it->symlink_status(sec))) continue;
        const fs::path ext = it->path().extension();
        if (ext != ".MDB" && ext != ".mdb") continue;
        copies.emplace_back(fs::last_write_time(it->path(), sec), it->path());
    }
    std::sort(copies.begin(), copies.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second > b.second;
    });
    for (const auto& [when, path] : copies) {
        Connection c;
        if (sqlite3_open_v2(path.c_str(), &c.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) continue;
        // The full check: the copy named must be one the restore takes.
        if (database_mark::IsMarked(c.db) && IntegrityOf(c.db) == "ok") return path.string();
    }
    return {};
}

}  // namespace kodavi::db_maintenance
