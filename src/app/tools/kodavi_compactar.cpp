// The compaction of the database: integrity check, rebuild, check again.
//
//   kodavi_compactar [database]
#include "app/tools/tool_support.h"
#include "runtime/db_maintenance.h"

int main(int argc, char** argv) {
    using namespace kodavi;
    const std::string database = argc > 1 ? argv[1] : tools::ProgramDatabase();
    try {
        db_maintenance::CompactDatabase(database);
        return tools::Done("Base de datos compactada: " + database);
    } catch (const db_maintenance::MaintenanceError& e) {
        return tools::Failed(e.what());
    }
}
