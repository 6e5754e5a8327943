#include "runtime/shell/program_start.h"

#include <filesystem>
#include <system_error>

#include "runtime/database/database_access.h"
#include "runtime/database/db_maintenance.h"
#include "runtime/database/program_files.h"
#include "runtime/database/program_state.h"
#include "runtime/database/tempdb.h"
#include "runtime/shell/companions.h"
#include "runtime/system/msgbox.h"

namespace kodavi::program_start {

namespace fs = std::filesystem;

namespace {

std::string DatabasePath() {
    std::error_code ec;
    const std::string path = Program().DataFolder + kDatabaseFileName;
    const fs::path absolute = fs::absolute(path, ec);
    return ec ? path : absolute.string();
}

}  // namespace

void RemoveLeftovers() {
    db_maintenance::TidyLeftovers(DatabasePath());
    // The program folder may serve other data folders at the same time:
    // only the passing files no running copy is writing.
    program_files::RemoveAbandonedExportPassingFiles(Program().ProgramFolder);
    // The grids' folders of killed runs, in every folder they may use.
    temp_database::RemoveAbandonedFolders();
}

std::string ShellQuoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    return out + "'";
}

namespace {

// How to put the copy back, or where no copy is, what to do instead.
std::string WayBack(const std::string& database, const std::string& copy,
                    const std::string& keptAside) {
    if (copy.empty())
        return "No hay en la carpeta " + db_maintenance::CopiesFolder(database) +
               " ninguna copia que pase la verificación. Restaure una copia de seguridad con "
               "el programa " + CompanionPath(kRestoreCompanion) + ".";
    return "La copia más reciente que pasa la verificación es " + copy +
           ".\n\nPara ponerla en su lugar (" + keptAside + "), ejecute:\n" +
           ShellQuoted(CompanionPath(kRestoreCompanion)) + " " + ShellQuoted(copy) + " " +
           ShellQuoted(database);
}

constexpr const char* kClosing = "\n\nEl programa se cerrará.";

}  // namespace

std::string DamagedMessage(const std::string& database, const std::string& problems,
                           const std::string& copy) {
    std::string text = "La base de datos " + database +
                       " está dañada: no pasa la verificación de integridad. El programa no la "
                       "abre para no seguir escribiendo en un archivo dañado.\n\n";
    if (!problems.empty()) text += "Problemas encontrados: " + problems.substr(0, 300) + "\n\n";
    return text + WayBack(database, copy, "la base de datos dañada se guarda aparte") + kClosing;
}

std::string NotReadableMessage(const std::string& database, const std::string& copy) {
    return db_maintenance::NotReadableAsOurs(database) +
           " El programa no lo abre ni lo modifica.\n\n" +
           WayBack(database, copy, "el archivo actual se guarda aparte, entero") + kClosing;
}

std::string EmptyMessage(const std::string& database, const std::string& copy) {
    return db_maintenance::EmptyDatabase(database) +
           " El programa no la toma por una instalación nueva "
           "porque hay copias en la carpeta " + db_maintenance::CopiesFolder(database) +
           ".\n\n" + WayBack(database, copy, "el archivo vacío se guarda aparte") + kClosing;
}

std::string NotWritableMessage(const std::string& whyNot) {
    return whyNot + " El programa no abre la base de datos: no podría guardar ningún cambio." + kClosing;
}

bool DatabaseCanBeWritten() {
    const std::string whyNot = database_access::WhyNotWritable(DatabasePath());
    if (whyNot.empty()) return true;
    MsgBox(NotWritableMessage(whyNot), MsgButtons::Ok, MsgIcon::Critical);
    return false;
}

bool DatabaseIsSound() {
    using db_maintenance::Health;
    const std::string database = DatabasePath();
    std::error_code ec;
    if (!fs::exists(database, ec)) {
        db_maintenance::RemoveDeadJournals(database);
        return true;
    }
    const Health health = db_maintenance::CheckHealth(database);
    switch (health.state) {
        case Health::State::Damaged:
            MsgBox(DamagedMessage(database, health.detail, db_maintenance::NewestSoundCopy(database)),
                   MsgButtons::Ok, MsgIcon::Critical);
            return false;
        case Health::State::Busy:
        case Health::State::Unreadable:
            // Reported when it is opened.
            return true;
        case Health::State::NotADatabase:
        case Health::State::Sound: break;
    }
    db_maintenance::Contents contents = db_maintenance::Contents::Foreign;
    if (health.state == Health::State::Sound) {
        try {
            contents = db_maintenance::ContentsOf(database);
        } catch (const std::exception&) {
            return true;  // locked meanwhile: reported when it is opened
        }
    }
    if (contents != db_maintenance::Contents::Ours) {
        // An empty file beside copies is no new installation, and a file
        // that cannot be read as ours has a way back: the newest sound copy.
        // Without one, the file goes on as before (a first start, or the
        // refusal of the open).
        const std::string copy = db_maintenance::NewestSoundCopy(database);
        if (!copy.empty()) {
            MsgBox(contents == db_maintenance::Contents::Empty ? EmptyMessage(database, copy)
                                                               : NotReadableMessage(database, copy),
                   MsgButtons::Ok, MsgIcon::Critical);
            return false;
        }
        if (contents == db_maintenance::Contents::Foreign) return true;
    }
    // The check has opened the database (a hot journal is rolled back):
    // what the engine would never remove goes now.
    db_maintenance::RemoveDeadJournals(database);
    return true;
}

}  // namespace kodavi::program_start
