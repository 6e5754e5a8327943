// The compaction of the database: integrity check, rebuild, check again. It
// waits for the program to end and keeps it from starting while it works.
//
//   kodavi_compactar [database]
#include "app/tools/tool_support.h"
#include "runtime/db_maintenance.h"

int main(int argc, char** argv) {
    using namespace kodavi;
    const std::string database = argc > 1 ? argv[1] : tools::ProgramDatabase();
    std::string failure;
    if (!tools::HoldProgramLock(database, failure)) return tools::Failed(failure);
    std::string message;
    bool ok = true;
    try {
        db_maintenance::CompactDatabase(database);
        message = "Base de datos compactada: " + database;
    } catch (const db_maintenance::MaintenanceError& e) {
        message = e.what();
        ok = false;
    }
    // The work is over: the program may start again while the outcome shows.
    program_lock::Release();
    return ok ? tools::Done(message) : tools::Failed(message);
}
