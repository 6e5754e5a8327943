#include "runtime/shell/companion_outcome.h"

#include <exception>

#include "runtime/database/chosen_folder.h"
#include "runtime/database/database_access.h"
#include "runtime/database/db_maintenance.h"

namespace kodavi::companion {

namespace {

// What a failed outcome says was not done, before the reason.
std::string NotDone(OutcomeKind failed) {
    switch (failed) {
        case OutcomeKind::BackupFailed: return "No se pudo realizar la copia de respaldo al salir.";
        case OutcomeKind::CopyFailed: return "No se pudo realizar la copia de seguridad.";
        case OutcomeKind::RestoreRefused:
            return "No se restauró la copia: la base de datos quedó como estaba.";
        case OutcomeKind::CompactFailed: return "No se pudo compactar la base de datos.";
        default: return {};
    }
}

// Runs the work on the database once it is known to be writable; any
// failure becomes the failed outcome: what was not done, then the reason.
template <class Work>
Outcome Run(OutcomeKind failed, const std::string& databasePath, Work&& work) {
    if (auto refused = RefuseUnwritable(failed, databasePath)) return *refused;
    try {
        return work();
    } catch (const std::exception& e) {
        return {failed, NotDone(failed) + "\n" + e.what()};
    }
}

}  // namespace

std::optional<Outcome> RefuseUnwritable(OutcomeKind failed, const std::string& databasePath) {
    const std::string whyNot = database_access::WhyNotWritable(databasePath);
    if (whyNot.empty()) return std::nullopt;
    return Outcome{failed, NotDone(failed) + "\n" + whyNot};
}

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
    return Run(OutcomeKind::BackupFailed, databasePath, [&]() -> Outcome {
        const std::string copy = db_maintenance::CopyDatabaseTo(
            databasePath, db_maintenance::CopiesFolder(databasePath));
        return {OutcomeKind::BackupWritten, "Copia realizada: " + copy};
    });
}

Outcome SecurityCopy(const std::string& folder, const std::string& databasePath) {
    const db_maintenance::ChosenFolder chosen(folder);
    return SecurityCopy(chosen, databasePath);
}

Outcome SecurityCopy(const db_maintenance::ChosenFolder& folder, const std::string& databasePath) {
    return Run(OutcomeKind::CopyFailed, databasePath, [&]() -> Outcome {
        const std::string copy = db_maintenance::CopyDatabaseTo(databasePath, folder);
        return {OutcomeKind::CopyWritten, "Copia de seguridad realizada: " + copy};
    });
}

Outcome Restore(const std::string& copyPath, const std::string& databasePath) {
    // The restore checks the copy and sets the current data aside before it
    // replaces anything; a refusal at any step leaves the database as it was,
    // which the first line says (the reason does not say it again).
    return Run(OutcomeKind::RestoreRefused, databasePath, [&]() -> Outcome {
        std::string aside;
        try {
            aside = db_maintenance::RestoreDatabase(copyPath, databasePath);
        } catch (const db_maintenance::NotYetBack& e) {
            // Its reason says the database is not yet as it was.
            return {OutcomeKind::RestoreRefused, "No se restauró la copia.\n" + std::string(e.what())};
        }
        std::string message = "Copia restaurada en " + databasePath + ".";
        if (!aside.empty()) message += " La base de datos anterior quedó en " + aside + ".";
        return {OutcomeKind::RestoreDone, message};
    });
}

Outcome Compact(const std::string& databasePath) {
    return Run(OutcomeKind::CompactFailed, databasePath, [&]() -> Outcome {
        db_maintenance::CompactDatabase(databasePath);
        return {OutcomeKind::CompactDone, "Base de datos compactada: " + databasePath};
    });
}

}  // namespace kodavi::companion
