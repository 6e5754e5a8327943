// The compaction of the database: integrity check, rebuild, check again. It
// waits for the program to end and keeps it from starting while it works.
//
//   kodavi_compactar [database]
#include "app/tools/tool_support.h"
#include "runtime/shell/companion_outcome.h"
#include "runtime/qt/companion_window.h"

int main(int argc, char** argv) {
    using namespace kodavi;
    tools::KeepNewFilesPrivate();
    const std::string database = argc > 1 ? argv[1] : tools::ProgramDatabase();
    // A database it cannot write is refused before the lock is made beside it.
    if (auto refused = companion::RefuseUnwritable(companion::OutcomeKind::CompactFailed, database))
        return companion::ReportOutcome(*refused, argc, argv);
    std::string failure;
    if (!tools::HoldProgramLock(database, failure))
        return companion::ReportOutcome({companion::OutcomeKind::CompactFailed, failure}, argc,
                                        argv);
    const companion::Outcome outcome = companion::Compact(database);
    // The work is over: the program may start again while the outcome shows.
    program_lock::Release();
    return companion::ReportOutcome(outcome, argc, argv);
}
