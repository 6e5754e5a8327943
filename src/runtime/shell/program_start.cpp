#include "runtime/shell/program_start.h"

#include <filesystem>
#include <system_error>

#include "runtime/database/db_maintenance.h"
#include "runtime/database/program_files.h"
#include "runtime/database/program_state.h"
#include "runtime/shell/companions.h"
#include "runtime/system/msgbox.h"
#include "runtime/system/unnamed_file.h"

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
    const std::string programFolder =
        Program().ProgramFolder.empty() ? std::string(".") : Program().ProgramFolder;
    std::error_code ec;
    for (fs::directory_iterator it(programFolder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code sec;
        if (!fs::is_regular_file(it->symlink_status(sec))) continue;
        if (program_files::IsExportPassingName(it->path().filename().string()) &&
            unnamed_file::Abandoned(it->path().string()))
            fs::remove(it->path(), sec);
    }
}

std::string ShellQuoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    return out + "'";
}

std::string DamagedMessage(const std::string& database, const std::string& problems,
                           const std::string& copy) {
    std::string text = "La base de datos " + database +
                       " está dañada: no pasa la verificación de integridad. El programa no la "
                       "abre para no seguir escribiendo en un archivo dañado.\n\n";
    if (!problems.empty()) text += "Problemas encontrados: " + problems.substr(0, 300) + "\n\n";
    if (copy.empty()) {
        text += "No hay en la carpeta " + db_maintenance::CopiesFolder(database) +
                " ninguna copia que pase la verificación. Restaure una copia de seguridad con "
                "el programa " + CompanionPath(kRestoreCompanion) + ".";
    } else {
        text += "La copia más reciente que pasa la verificación es " + copy +
                ".\n\nPara ponerla en su lugar (la base de datos dañada se guarda aparte), "
                "ejecute:\n" +
                ShellQuoted(CompanionPath(kRestoreCompanion)) + " " + ShellQuoted(copy) + " " +
                ShellQuoted(database);
    }
    return text + "\n\nEl programa se cerrará.";
}

bool DatabaseIsSound() {
    const std::string database = DatabasePath();
    std::error_code ec;
    if (!fs::exists(database, ec)) return true;
    const db_maintenance::Health health = db_maintenance::CheckHealth(database);
    // A file that cannot be read at all, or is locked, is reported when it is
    // opened.
    if (health.state != db_maintenance::Health::State::Damaged) return true;
    MsgBox(DamagedMessage(database, health.detail, db_maintenance::NewestSoundCopy(database)),
           MsgButtons::Ok, MsgIcon::Critical);
    return false;
}

}  // namespace kodavi::program_start
