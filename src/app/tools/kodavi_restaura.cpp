// The restore of a copy: checks that the chosen file is a sound copy of the
// program's database, keeps the current database aside under a name with the
// date and time, and puts the copy in its place. It waits for the program
// to end and keeps it from starting while it works.
//
//   kodavi_restaura <copy> [database]
#include "app/tools/tool_support.h"
#include "runtime/shell/companion_outcome.h"
#include "runtime/qt/companion_window.h"

int main(int argc, char** argv) {
    using namespace kodavi;
    tools::KeepNewFilesPrivate();
    if (argc < 2) return tools::Failed("Uso: kodavi_restaura <copia> [base de datos]");
    const std::string copy = argv[1];
    const std::string database = argc > 2 ? argv[2] : tools::ProgramDatabase();
    // A database it cannot write is refused before the lock is made beside it.
    if (auto refused = companion::RefuseUnwritable(companion::OutcomeKind::RestoreRefused, database))
        return companion::ReportOutcome(*refused, argc, argv);
    std::string failure;
    if (!tools::HoldProgramLock(database, failure))
        return companion::ReportOutcome({companion::OutcomeKind::RestoreRefused, failure}, argc,
                                        argv);
    const companion::Outcome outcome = companion::Restore(copy, database);
    // The work is over: the program may start again while the outcome shows.
    program_lock::Release();
    return companion::ReportOutcome(outcome, argc, argv);
}
