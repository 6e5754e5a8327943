// The compaction of the database: integrity check, rebuild, check again.
//
//   kodavi_compactar [database]
#include "app/tools/tool_support.h"
#include "runtime/companion_outcome.h"
#include "runtime/qt/companion_window.h"

int main(int argc, char** argv) {
    using namespace kodavi;
    const std::string database = argc > 1 ? argv[1] : tools::ProgramDatabase();
    const companion::Outcome outcome = companion::Compact(database);
    return companion::ReportOutcome(outcome, argc, argv);
}
