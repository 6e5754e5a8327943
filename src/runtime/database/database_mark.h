#pragma once
// The mark of the program's database files: SQLite's application_id holds
// the program's number and user_version the schema's version. A file with
// the mark is ours. A file without it whose catalogue holds every table and
// column of the schema is a database (or a copy) made before files were
// marked: it is ours too, and gets the mark. Anything else is refused before
// it is changed in any way. The temporary and scratch databases are not
// marked.
#include <cstdint>
#include <string>

struct sqlite3;

namespace kodavi::database_mark {

// "KDVN".
inline constexpr std::int32_t kApplicationId = 0x4B44564E;

enum class Verdict {
    Marked,    // ours
    Unmarked,  // ours, made before the mark: every table and column is there
    Empty,     // no tables at all and no mark (a new, empty file)
    Foreign,   // anything else
};

// What the open connection's main database is. Reads only.
Verdict Examine(sqlite3* db);

// Writes the mark (application_id and the schema's version) into the main
// database, or into the attached database `schema` (a name of the program's).
void Mark(sqlite3* db, const char* schema = "main");

// Whether the main database carries the mark. Reads only.
bool IsMarked(sqlite3* db);

// For the program's own database file at `path`, before the data layer
// opens it: a missing or empty file is left to be created, an unmarked file
// of ours is marked (when `mark`), anything else throws
// DaoError(kNotADatabase) naming the path, with the file untouched.
void CheckDatabaseFile(const std::string& path, bool mark = true);

// After the program's database has been opened (and perhaps just created):
// marks it when it is not marked yet.
void MarkIfNeeded(sqlite3* db);

}  // namespace kodavi::database_mark
