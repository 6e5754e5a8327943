// The journals beside the database that the engine itself never removes.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "runtime/database/db_maintenance.h"

namespace kodavi::db_maintenance {

namespace fs = std::filesystem;

namespace {

// The whole of a small file; false when it cannot be read.
bool ReadSmallFile(const fs::path& path, std::string& out, std::size_t limit) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    out.clear();
    char buffer[4096];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0 || out.size() + static_cast<std::size_t>(n) > limit) {
            ok = false;
            break;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ok;
}

std::uint32_t BigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

// The super-journal a rollback journal names at its end, as the engine
// reads it: ... name, its length, its checksum, the journal's magic. Empty
// when the journal names none (or cannot be read).
std::string SuperJournalNamedBy(const fs::path& journal) {
    static const unsigned char kMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    const int fd = ::open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return {};
    std::string name;
    struct stat st {};
    unsigned char tail[16];
    if (::fstat(fd, &st) == 0 && st.st_size >= 16 &&
        ::pread(fd, tail, sizeof tail, st.st_size - 16) == 16 &&
        std::equal(tail + 8, tail + 16, kMagic)) {
        const std::uint32_t length = BigEndian32(tail);
        std::uint32_t checksum = BigEndian32(tail + 4);
        if (length > 0 && length < 65536 && length <= st.st_size - 16) {
            name.resize(length);
            if (::pread(fd, name.data(), length, st.st_size - 16 - length) ==
                static_cast<ssize_t>(length)) {
                // The engine sums the name's bytes as (signed) chars.
                for (char c : name) checksum -= static_cast<std::uint32_t>(static_cast<int>(c));
                if (checksum != 0) name.clear();
            } else {
                name.clear();
            }
        }
    }
    ::close(fd);
    return name;
}

bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec) && !ec;
}

// A super-journal is alive while one of the journals it lists exists and
// names it: rolling that journal back needs it. Anything else is dead (a
// kill while it was being written, or after its children were settled).
bool SuperJournalIsDead(const fs::path& super) {
    std::string listed;
    // A super-journal lists a handful of paths; a larger file is no
    // super-journal of ours and is left alone.
    if (!ReadSmallFile(super, listed, 1 << 20)) return false;
    std::size_t from = 0;
    while (from < listed.size()) {
        std::size_t end = listed.find('\0', from);
        if (end == std::string::npos) end = listed.size();
        const std::string child = listed.substr(from, end - from);
        from = end + 1;
        if (child.empty()) continue;
        std::error_code ec;
        if (!fs::exists(child, ec)) continue;
        const std::string named = SuperJournalNamedBy(child);
        if (!named.empty() && SameFile(named, super)) return false;
    }
    return true;
}

// Whether the journal is empty or its first byte is zero: no header, or one
// never synced. The engine rolls back neither (the database was not written
// yet) and leaves them until the next write.
bool HeaderIsZero(const fs::path& journal) {
    const int fd = ::open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    unsigned char first = 1;
    const ssize_t n = ::pread(fd, &first, 1, 0);
    ::close(fd);
    return n == 0 || (n == 1 && first == 0);
}

// Removes the empty or zero-header journal of the database while holding the
// database's exclusive lock: no other connection is writing it (a writer
// holds a lock while its journal is in use), and none can start meanwhile.
bool RemoveUnusedZeroJournal(const std::string& databasePath, const fs::path& journal) {
    sqlite3* db = nullptr;
    // No waiting: a connection that holds a lock is using the journal.
    if (sqlite3_open_v2(databasePath.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return false;
    }
    bool removed = false;
    if (sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK) {
        std::error_code ec;
        if (HeaderIsZero(journal)) removed = fs::remove(journal, ec);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_close_v2(db);
    return removed;
}

}  // namespace

std::vector<std::string> RemoveDeadJournals(const std::string& databasePath) {
    std::vector<std::string> removed;
    std::error_code ec;
    const fs::path database = fs::absolute(databasePath, ec);
    if (ec) return removed;
    // The empty or zero-header journal first: a kill during a commit over several
    // files can leave one that already names the super-journal, which then
    // stays alive only through it.
    const fs::path journal = database.string() + "-journal";
    std::error_code jec;
    if (fs::is_regular_file(database, jec) && fs::is_regular_file(fs::symlink_status(journal, jec)) &&
        HeaderIsZero(journal) && RemoveUnusedZeroJournal(database.string(), journal))
        removed.push_back(journal.string());
    const fs::path folder = database.parent_path();
    const std::string superPrefix = database.filename().string() + "-mj";
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code sec;
        if (name.compare(0, superPrefix.size(), superPrefix) != 0 ||
            !fs::is_regular_file(it->symlink_status(sec)))
            continue;
        if (SuperJournalIsDead(it->path()) && fs::remove(it->path(), sec))
            removed.push_back(it->path().string());
    }
    return removed;
}

}  // namespace kodavi::db_maintenance
