// The backup copy run when the program is left: a consistent copy of the
// database into the "Copias" folder beside it, named with the date and time.
// It waits for the program to end and speaks only when the copy could not
// be made (a damaged database is not copied).
//
//   kodavi_copia [database]
#include "app/tools/tool_support.h"
#include "runtime/shell/companion_outcome.h"
#include "runtime/qt/companion_window.h"

int main(int argc, char** argv) {
    using namespace kodavi;
    tools::KeepNewFilesPrivate();
    const std::string database = argc > 1 ? argv[1] : tools::ProgramDatabase();
    // A database it cannot write is refused before the lock is made beside it.
    if (auto refused = companion::RefuseUnwritable(companion::OutcomeKind::BackupFailed, database))
        return companion::ReportOutcome(*refused, argc, argv);
    // Its work file lies beside the database: it waits for the program to
    // end and holds the lock while it copies, so no start removes it.
    std::string failure;
    if (!tools::HoldProgramLock(database, failure))
        return companion::ReportOutcome({companion::OutcomeKind::BackupFailed, failure}, argc,
                                        argv);
    const companion::Outcome outcome = companion::BackupCopy(database);
    program_lock::Release();
    return companion::ReportOutcome(outcome, argc, argv);
}
