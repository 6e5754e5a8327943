// The backup copy run when the program is left: a consistent copy of the
// database into the "Copias" folder beside it, named with the date and time.
//
//   kodavi_copia [database]
#include "app/tools/tool_support.h"
#include "runtime/db_maintenance.h"

int main(int argc, char** argv) {
    using namespace kodavi;
    const std::string database = argc > 1 ? argv[1] : tools::ProgramDatabase();
    try {
        std::string copy =
            db_maintenance::CopyDatabaseTo(database, db_maintenance::CopiesFolder(database));
        return tools::Done("Copia realizada: " + copy);
    } catch (const db_maintenance::MaintenanceError& e) {
        return tools::Failed(e.what());
    }
}
