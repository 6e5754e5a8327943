// The security copy: a consistent copy of the database into a folder the
// user chose, named with the date and time.
//
//   kodavi_copiaseg <folder> [database]
#include "app/tools/tool_support.h"
#include "runtime/db_maintenance.h"

int main(int argc, char** argv) {
    using namespace kodavi;
    if (argc < 2) return tools::Failed("Uso: kodavi_copiaseg <carpeta de destino> [base de datos]");
    const std::string folder = argv[1];
    const std::string database = argc > 2 ? argv[2] : tools::ProgramDatabase();
    try {
        std::string copy = db_maintenance::CopyDatabaseTo(database, folder);
        return tools::Done("Copia de seguridad realizada: " + copy);
    } catch (const db_maintenance::MaintenanceError& e) {
        return tools::Failed(e.what());
    }
}
