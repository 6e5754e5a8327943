#pragma once
// The import of the authority's parameter file: the header checks, then
// every section (reset and reader), the persons' address numbers when the
// places were renumbered, and the parameter date and version, all in one
// transaction. A file that fails part-way leaves every table as it was.
//
// The import panel ParamImportPanel runs it on both of its roads; the login window
// reaches the archive road through the panel (ParamImportPanel::VNObjDsp with the
// archive's path) or, without a screen, through ImportArchive.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/database/dao.h"
#include "runtime/values/date.h"

namespace kodavi::param_import {

// The name of the parameter file inside an archive.
inline constexpr const char* kMemberName = "Parametros.xml";

// Messages.
inline constexpr const char* kMsgNoFile =
    "Debe seleccionar el archivo de parametros para poder importar los valores correspondientes";
inline constexpr const char* kMsgUnreadable =
    "Imposible importar archivo de parametros, no puedo leer datos de identificación del archivo "
    "que se quiere importar";
inline constexpr const char* kMsgTooLarge =
    "Imposible importar archivo de parametros, el archivo supera el tamaño máximo admitido de 200 MB";
inline constexpr const char* kAskSameDate =
    "La fecha de la versión instalada es igual que la que se quiere importar, desea realizar la "
    "importación de todas maneras?";
inline constexpr const char* kMsgLowerVersion =
    "Imposible importar archivo de parametros, la versión instalada es mayor que la que se quiere "
    "importar";
inline constexpr const char* kMsgOlderDate =
    "Imposible importar archivo de parametros, la fecha de la versión instalada es mayor que la que "
    "se quiere importar: ";
inline constexpr const char* kMsgFailed =
    "No se pudo importar el archivo de parametros; no se modificó ninguna tabla. ";
// A failure after which the tables could not be seen back as they were
// (db_maintenance::BackAsItWas): the next start finishes putting them back.
inline constexpr const char* kMsgFailedNotYetBack =
    "No se pudo importar el archivo de parametros; las tablas todavía no volvieron a como estaban: "
    "el próximo inicio del programa terminará de devolverlas a su estado anterior. ";
inline constexpr const char* kMsgInUse =
    "No se pudo importar el archivo de parametros: la base de datos está en uso por otro programa; "
    "no se modificó ninguna tabla. Intente de nuevo cuando ese programa termine.";
inline constexpr const char* kMsgDone = "Finalizada con éxito la importación de parametros";
inline constexpr const char* kMsgStarting =
    "Se van a importar nuevos parametros, este proceso puede tardar unos minutos...";

enum class Result {
    Imported,
    NoFile,            // no file chosen
    Unreadable,        // no readable header (or the file is too large)
    SameDateDeclined,  // same date as installed, and the user said no
    LowerVersion,
    OlderDate,
    Failed,            // the database failed (or was in use); everything was undone
};

// What the user sees of an import besides the message boxes.
struct Ui {
    // One line of the log area.
    std::function<void(const std::string& line)> log;
    // The yes/no question; true only for the accept answer ("T"). Without a
    // handler the answer is no.
    std::function<bool(const std::string& question)> confirm;
    // Called once the checks have passed, before the tables are touched.
    std::function<void()> beginWriting;
};

// The version the installation requires at least: ParametrosVersion of the
// first PARAMETROS row ("" with no row).
std::string InstalledVersion(Database& db);
// The date of the installed parameters: ParametrosParmFecha of the last row
// (the empty date with no row).
Date InstalledDate(Database& db);
// The numeric value of a version text: its leading number ("1.5.5" is 1.5,
// "" is 0).
double VersionValue(std::string_view text);
// The header date text: day in characters 1-2, month in 4-5, year in 7-10.
Date HeaderDate(std::string_view dateText);

// Checks and imports the file. Every end but Imported has shown its message
// (none for SameDateDeclined); Imported has shown the success message and,
// when the file's localities left persons whose locality it no longer
// holds, how many kept their address numbers (person_addresses). No
// database error escapes: one shows kMsgInUse (a lock held by another
// program) or kMsgFailed with the reason, and ends in Failed. kMsgFailed
// is said only once the database is seen back as it was (a full or failing
// disk can leave the undoing to the next open); otherwise
// kMsgFailedNotYetBack.
Result ImportFile(Database& db, const std::string& filePath, const std::string& installedVersion,
                  const Ui& ui);

// The archive road: reads the installed version, unpacks "Parametros.xml"
// from the archive into a private temporary folder, announces the import and
// runs ImportFile on it; the unpacked file is removed afterwards. nullopt when
// the archive could not be unpacked (a message said why): nothing was
// imported. Earlier copies of "Parametros.xml" lying anywhere are never read.
// A database error ends in Failed, as for ImportFile.
std::optional<Result> ImportArchive(Database& db, const std::string& archivePath, const Ui& ui);

// The installed version for the panel, or nullopt after telling the user the
// database could not be read (kMsgInUse when another program locks it).
std::optional<std::string> ReadInstalledVersion(Database& db);

}  // namespace kodavi::param_import
