#include "agents/exit_routine.h"

#include <filesystem>

#include "agents/parameters_rows.h"
#include "runtime/values/clock.h"
#include "runtime/shell/companions.h"

namespace kodavi::exit_routine {

void Execute(Database& db) {
    try {
        SetInEveryParametersRow(db, "ParametrosFechaHora", Clock::today());
    } catch (const DaoError&) {
        // The rows keep their previous date; leaving the program goes on.
    }
    db.Idle();
    std::error_code ec;
    auto path = std::filesystem::absolute(db.path(), ec);
    StartBackupCompanion(ec ? db.path() : path.string());
}

}  // namespace kodavi::exit_routine
