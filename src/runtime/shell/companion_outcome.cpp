#include "runtime/shell/companion_outcome.h"

#include <exception>

#include "runtime/database/db_maintenance.h"

namespace kodavi::companion {

namespace {

// Runs the work; any failure becomes the failed outcome: what was not done,
// then the reason.
template <class Work>
Outcome Run(OutcomeKind failed, const std::string& notDone, Work&& work) {
    try {
        return work();
    } catch (const std::exception& e) {
        return {failed, notDone + "\n" + e.what()};
    }
}

}  // namespace

bool Outcome::Succeeded() const {
    switch (kind) {
        case OutcomeKind::BackupWritten:
        case OutcomeKind::CopyWritten:
        case OutcomeKind::RestoreDone:
        case OutcomeKind::CompactDone: return true;
        default: return false;
    }
}

Outcome BackupCopy(const std::string& databasePath) {
    return Run(OutcomeKind::BackupFailed, "No se pudo realizar la copia de respaldo al salir.",
               [&]() -> Outcome {
        const std::string copy = db_maintenance::CopyDatabaseTo(
            databasePath, db_maintenance::CopiesFolder(databasePath));
        return {OutcomeKind::BackupWritten, "Copia realizada: " + copy};
    });
}

Outcome SecurityCopy(const std::string& folder, const std::string& databasePath) {
    return Run(OutcomeKind::CopyFailed, "No se pudo realizar la copia de seguridad.",
               [&]() -> Outcome {
        const std::string copy = db_maintenance::CopyDatabaseTo(databasePath, folder);
        return {OutcomeKind::CopyWritten, "Copia de seguridad realizada: " + copy};
    });
}

Outcome Restore(const std::string& copyPath, const std::string& databasePath) {
    // The restore checks the copy and sets the current data aside before it
    // replaces anything; a refusal at any step leaves the database as it was.
    return Run(OutcomeKind::RestoreRefused,
               "No se restauró la copia: la base de datos quedó como estaba.", [&]() -> Outcome {
        const std::string aside = db_maintenance::RestoreDatabase(copyPath, databasePath);
        std::string message = "Copia restaurada en " + databasePath + ".";
        if (!aside.empty()) message += " La base de datos anterior quedó en " + aside + ".";
        return {OutcomeKind::RestoreDone, message};
    });
}

Outcome Compact(const std::string& databasePath) {
    return Run(OutcomeKind::CompactFailed, "No se pudo compactar la base de datos.",
               [&]() -> Outcome {
        db_maintenance::CompactDatabase(databasePath);
        return {OutcomeKind::CompactDone, "Base de datos compactada: " + databasePath};
    });
}

}  // namespace kodavi::companion
