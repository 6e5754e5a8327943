// The security copy: a consistent copy of the database into a folder the
// user chose, named with the date and time. It waits for the program to end
// and holds the one-copy lock while it copies; a damaged database is not
// copied.
//
//   kodavi_copiaseg <folder> [database]
#include "app/tools/tool_support.h"
#include "runtime/database/chosen_folder.h"
#include "runtime/shell/companion_outcome.h"
#include "runtime/qt/companion_window.h"

int main(int argc, char** argv) {
    using namespace kodavi;
    tools::KeepNewFilesPrivate();
    if (argc < 2) return tools::Failed("Uso: kodavi_copiaseg <carpeta de destino> [base de datos]");
    // The folder the user chose, held from now on: the copy goes into that
    // very folder, or nowhere (a stick taken out meanwhile leaves its path
    // leading to another folder).
    const db_maintenance::ChosenFolder folder(argv[1]);
    const std::string database = argc > 2 ? argv[2] : tools::ProgramDatabase();
    // A database it cannot write is refused before the lock is made beside it.
    if (auto refused = companion::RefuseUnwritable(companion::OutcomeKind::CopyFailed, database))
        return companion::ReportOutcome(*refused, argc, argv);
    std::string failure;
    if (!tools::HoldProgramLock(database, failure))
        return companion::ReportOutcome({companion::OutcomeKind::CopyFailed, failure}, argc, argv);
    const companion::Outcome outcome = companion::SecurityCopy(folder, database);
    program_lock::Release();
    return companion::ReportOutcome(outcome, argc, argv);
}
