#include "runtime/database/program_state.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "runtime/database/database_mark.h"
#include "runtime/system/msgbox.h"
#include "runtime/values/regional.h"
#include "runtime/system/regional_settings.h"
#include "runtime/system/settings.h"
#include "runtime/database/tempdb.h"

namespace kodavi {

namespace {

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string OwnExecutable() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("kodavi") : exe.string();
}

}  // namespace

ProgramState& Program() {
    static ProgramState state;
    return state;
}

Database& ProgramDatabase() {
    auto& db = Program().database;
    if (!db) throw DaoError(daoerr::kCannotOpen, "La base de datos no está abierta.");
    return *db;
}

void LoadProgramSettings(const std::string& executablePath) {
    std::error_code ec;
    std::string folder = std::filesystem::current_path(ec).string();
    if (ec) folder = ".";
    LoadProgramSettings(SettingsFileFor(executablePath.empty() ? OwnExecutable() : executablePath),
                        folder);
}

void LoadProgramSettings(const std::string& settingsFile, const std::string& programFolder) {
    ProgramState& p = Program();
    p.ProgramFolder = WithSlash(programFolder);
    SetSettingsFile(settingsFile);
    p.DataFolder = FolderSetting(settingsFile, "DataPath", p.ProgramFolder);
    p.PictureFolder = FolderSetting(settingsFile, "GraphPath", p.ProgramFolder);
    SetRegional(ReadRegionalSettings(settingsFile));
}

namespace {

// Declarations are kept in a currency of MONEDASELLOS, currency 1 being the
// local one, and no screen of the program adds a currency: a new database
// starts with the local currency and the two whose exchange rates the
// authority publishes in its parameter file.
void AddStandardCurrencies(Database& db) {
    if (db.Select("SELECT COUNT(*) FROM MONEDASELLOS")->Get(0).toInt() != 0) return;
    static const std::pair<int, const char*> kCurrencies[] = {
        {1, "PESOS"}, {2, "DOLAR"}, {3, "EURO"}};
    Transaction t(db);
    for (const auto& [id, name] : kCurrencies)
        db.Execute("INSERT INTO MONEDASELLOS (MonedaId, MonedaDescripcion) VALUES (?, ?)",
                   {Value(id), Value(name)});
    t.Commit();
}

// The import stores the installed parameters' date and version in the
// existing rows of the parameters record only, and the deed panel refuses
// to work without a row: a new database starts with the one row (key 0)
// that the administrator's first login would otherwise add, so that the
// parameters imported at the first start are kept.
void AddParametersRecord(Database& db) {
    if (db.Select("SELECT COUNT(*) FROM PARAMETROS")->Get(0).toInt() != 0) return;
    db.Execute("INSERT INTO PARAMETROS (ParametrosId) VALUES (0)");
}

// The database holds names, CUITs and the agents' password hashes: it is
// readable by its owner only. A new one is created so (its journals take the
// file's mode); an existing one is tightened.
void KeepPrivate(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0)
        ::chmod(path.c_str(), st.st_mode & 0700);
}

}  // namespace

bool OpenProgramDatabase() {
    ProgramState& p = Program();
    std::string path = p.DataFolder + kDatabaseFileName;
    std::string reason;
    try {
        // A file that is not ours is refused before the data layer would
        // add the schema's missing tables to it.
        database_mark::CheckDatabaseFile(path);
        KeepPrivate(path);
        p.database = Database::Open(path, Database::OpenMode::CreateIfMissing);
        database_mark::MarkIfNeeded(p.database->handle());
        AddStandardCurrencies(*p.database);
        AddParametersRecord(*p.database);
        return true;
    } catch (const DaoError& e) {
        reason = e.number() == daoerr::kNotADatabase
                     ? "El archivo existe pero no es una base de datos de Kodavi."
                     : e.description();
    } catch (const std::exception& e) {
        reason = e.what();
    }
    p.database.reset();
    MsgBox("No se puede abrir la base de datos " + path + "\n" + reason +
               "\n\nEl programa se cerrará.",
           MsgButtons::Ok, MsgIcon::Critical);
    return false;
}

void CloseProgramDatabases() {
    Program().database.reset();
    temp_database::TempDatabase(0);
}

}  // namespace kodavi
