/*
 * Gives each test the program's database in its own folder: the constructor calls TempDatabase(0),
 * saves TEMP and points it at the folder before opening VN_DATA.MDB, and the destructor closes the
 * database and restores TEMP.
 */
#include "support/program_database.h"

#include <cstdlib>

#include "runtime/database/error_translation.h"
#include "runtime/database/program_state.h"
#include "runtime/database/tempdb.h"

namespace kodavi::testing {

ScopedProgramDatabase::ScopedProgramDatabase(const TempDir& dir) {
    temp_database::TempDatabase(0);
    if (const char* old = std::getenv("TEMP")) oldTemp_ = old;
    ::setenv("TEMP", dir.path().string().c_str(), 1);
    Program().database = Database::Open(dir.file("VN_DATA.MDB"));
}

ScopedProgramDatabase::~ScopedProgramDatabase() {
    Program().database.reset();
    temp_database::TempDatabase(0);
    // A TEMP that was unset before the test is unset again, not left set to an empty value.
    if (oldTemp_) ::setenv("TEMP", oldTemp_->c_str(), 1);
    else ::unsetenv("TEMP");
}

Database& ScopedProgramDatabase::db() { return *Program().database; }

void ProgramDatabaseTest::SetUp() {
    program_.emplace(dir);
    db_errors::LastErrorNumber() = 0;
}

}  // namespace kodavi::testing
