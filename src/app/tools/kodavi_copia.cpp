// The backup copy run when the program is left: a consistent copy of the
// database into the "Copias" folder beside it, named with the date and time.
// It speaks only when the copy could not be made.
//
//   kodavi_copia [database]
#include "app/tools/tool_support.h"
#include "runtime/shell/companion_outcome.h"
#include "runtime/qt/companion_window.h"

int main(int argc, char** argv) {
    using namespace kodavi;
    const std::string database = argc > 1 ? argv[1] : tools::ProgramDatabase();
    const companion::Outcome outcome = companion::BackupCopy(database);
    return companion::ReportOutcome(outcome, argc, argv);
}
