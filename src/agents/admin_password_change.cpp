/*
 * Changes the administrator password. It checks the two entries, hashes the first, writes the hash
 * into every PARAMETROS row when the database file exists, and saves it in the settings file. It
 * returns whether it worked and a message for the user.
 */
#include "agents/admin_password_change.h"

#include <filesystem>
#include <stdexcept>

#include "runtime/database/dao.h"
#include "runtime/database/database_mark.h"
#include "runtime/database/program_state.h"
#include "runtime/system/admin_credential.h"
#include "runtime/system/program_lock.h"
#include "runtime/system/settings.h"
#include "runtime/values/password_hash.h"
#include "runtime/values/trim.h"

namespace kodavi::admin_password_change {

Outcome Change(const std::string& first, const std::string& second) {
    // Stored without its surrounding blanks, as every password is.
    if (TrimBlanks(first).empty()) return {false, kMsgEmpty};
    if (first != second) return {false, kMsgMismatch};

    std::string hash;
    try {
        // A hashing failure returns before any file is touched.
        hash = password_hash::Hash(first, "");
    } catch (const std::exception& e) {
        return {false, std::string("No se pudo cifrar la contraseña: ") + e.what() +
                           " No se cambió nada."};
    }

    const std::string path = Program().DataFolder + kDatabaseFileName;
    std::error_code ec;
    const bool haveDatabase = std::filesystem::exists(path, ec);
    // Whether the program is running on that data folder: it holds the lock.
    std::string lockFailure;
    // Acquiring the lock means no other instance holds this data folder, so the lock is released
    // at once. A failure with no failure text is taken to mean the program is running. A failure
    // with text is not.
    const bool locked = program_lock::Acquire(Program().DataFolder, &lockFailure);
    const bool running = !locked && lockFailure.empty();
    if (locked) program_lock::Release();

    try {
        std::unique_ptr<Database> db;
        std::unique_ptr<Transaction> tx;
        if (haveDatabase) {
            // Checks the file without marking it before it is opened.
            database_mark::CheckDatabaseFile(path, /*mark=*/false);
            db = Database::Open(path, Database::OpenMode::ExistingOnly);
            tx = std::make_unique<Transaction>(*db);
            db->Execute("UPDATE PARAMETROS SET ParametrosPwdAdmin = ?", {Value(hash)});
        }
        if (!SaveSetting(admin_credential::kSection, admin_credential::kHashKey, hash))
            return {false, "No se pudo escribir el archivo de configuración " + SettingsFile() +
                               ". No se cambió nada."};
        // The database change is committed only after the settings file was written. A failed
        // settings write returns before this point.
        if (tx) tx->Commit();
    } catch (const DaoError& e) {
        return {false, "No se pudo escribir la base de datos " + path + ": " + e.description() +
                           " No se cambió nada."};
    }

    std::string message = kMsgChanged;
    // The notes are appended to the success message: no database file was found, or the program
    // was running on that folder.
    if (!haveDatabase) message += kMsgNoDatabase;
    if (running) message += kMsgRunning;
    return {true, message};
}

}  // namespace kodavi::admin_password_change
