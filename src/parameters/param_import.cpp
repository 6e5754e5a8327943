/*
 * Imports a parameter file into the database. ImportArchive unpacks the file from the archive and
 * hands it to ImportFile. ImportFile reads the header and checks its date and version against
 * those installed. It then runs the steps of kSteps in order inside one transaction and ends with
 * the stamp of the new date and version. Each refusing check shows its own message and returns its
 * own Result. The persons' places are remembered before the localities are renumbered and matched
 * again after the last step.
 */
#include "parameters/param_import.h"

#include <memory>

#include "parameters/archiver.h"
#include "parameters/param_stamp.h"
#include "parameters/param_fields.h"
#include "parameters/param_section.h"
#include "parameters/person_addresses.h"
#include "parameters/parametros_record.h"
#include "parameters/act_types_reset.h"
#include "parameters/capacities_reset.h"
#include "parameters/exchange_rates_reset.h"
#include "parameters/working_days_reset.h"
#include "parameters/interest_rates_reset.h"
#include "parameters/localities_reset.h"
#include "parameters/act_types_section.h"
#include "parameters/header_section.h"
#include "parameters/streets_section.h"
#include "parameters/capacities_section.h"
#include "parameters/exchange_rates_section.h"
#include "parameters/working_days_section.h"
#include "parameters/interest_rates_section.h"
#include "parameters/localities_section.h"
#include "parameters/fee_types_section.h"
#include "runtime/database/db_maintenance.h"
#include "runtime/system/msgbox.h"
#include "runtime/values/trim.h"

namespace kodavi::param_import {

namespace {

using Doc = std::shared_ptr<const ParamDocument>;

void Inform(const std::string& text) { MsgBox(text, MsgButtons::Ok, MsgIcon::Information); }

// One step of the import, in the order the steps run.
struct Step {
    const char* section;         // the element that holds the section
    const char* beforeReset;     // log line before the reset (nullptr: none)
    void (*reset)(Database&);    // nullptr: the reader empties its own tables
    const char* beforeReader;    // log line between reset and reader (nullptr: none)
    // Its return is not looked at: the loop checks HasSection before calling it.
    bool (*read)(Database&, const Doc&);
    // The log line written after the reader has run.
    const char* done;
    // The log line written when the file lacks the section; in that case neither the reset nor the
    // reader runs.
    const char* skipped;
};

// Gives the streets step a reader of this file's own, which the loop recognises by its address
// (s.read == ReadStreets).
bool ReadStreets(Database& db, const Doc& doc) { return streets_section::Read(db, doc); }

// Logged in place of the streets' skipped line once the localities step has run: that step's reset
// emptied the streets, so the table is left empty rather than unchanged.
constexpr const char* kLogStreetsEmptied =
    ". Tabla de calles vacía: el archivo no trae la sección calles y las localidades se renumeraron...";

// The localities step has to come before the streets step. Its reset empties the streets, so any
// street rows written earlier would be lost. The steps with no reset (Tasas, calles) rely on their
// readers to empty their own tables.
const Step kSteps[] = {
    {"Actos", ". Iniciando lectura Tabla de actos...", act_types_reset::Execute, nullptr,
     act_types_section::Read, ". Tabla de actos actualizada con éxito...",
     ". Tabla de actos sin cambios: el archivo no trae la sección Actos..."},
    {"Tasas", nullptr, nullptr, ". Iniciando lectura Tabla de tasas...", fee_types_section::Read,
     ". Tabla de tasas actualizada con éxito...",
     ". Tabla de tasas sin cambios: el archivo no trae la sección Tasas..."},
    {"DiasLab", ". Iniciando lectura Tabla de dias laborables...", working_days_reset::Execute, nullptr,
     working_days_section::Read, ". Tabla de dias laborables actualizada con éxito...",
     ". Tabla de dias laborables sin cambios: el archivo no trae la sección DiasLab..."},
    {"tasaInt", ". Borrando Tabla de tasas de interes...", interest_rates_reset::Execute,
     ". Iniciando lectura Tabla de tasas de interes...", interest_rates_section::Read,
     ". Tabla de tasas de intereses actualizada con éxito...",
     ". Tabla de tasas de interes sin cambios: el archivo no trae la sección tasaInt..."},
    {"codigoPostales", ". Iniciando lectura Tabla de localidades...", localities_reset::Execute, nullptr,
     localities_section::Read, ". Tabla de localidades actualizada con éxito...",
     ". Tabla de localidades sin cambios: el archivo no trae la sección codigoPostales..."},
    {"calles", nullptr, nullptr, ". Iniciando lectura Tabla de calles...", ReadStreets,
     ". Tabla de Calles actualizada con éxito...",
     ". Tabla de calles sin cambios: el archivo no trae la sección calles..."},
    {"cotizaciones", ". Iniciando lectura Tabla de cotizaciones...", exchange_rates_reset::Execute, nullptr,
     exchange_rates_section::Read, ". Tabla de cotizaciones actualizada con éxito...",
     ". Tabla de cotizaciones sin cambios: el archivo no trae la sección cotizaciones..."},
    {"caracteresInvestidos", ". Iniciando lectura Tabla de caracteres investidos...",
     capacities_reset::Execute, nullptr, capacities_section::Read,
     ". Tabla de caracteres investidos actualizada con éxito...",
     ". Tabla de caracteres investidos sin cambios: el archivo no trae la sección "
     "caracteresInvestidos..."},
};

// The message for a database failure: a lock held by another program says
// the database is in use.
std::string FailureMessage(const std::exception& e) {
    // A DaoError whose number IsLockError recognises gives kMsgInUse alone. Any other exception
    // gives kMsgFailed followed by the exception's text.
    if (auto* dao = dynamic_cast<const DaoError*>(&e); dao && IsLockError(dao->number()))
        return kMsgInUse;
    return std::string(kMsgFailed) + e.what();
}

// The message for a failure of the writing: "no se modificó ninguna tabla"
// only once the database is seen back as it was.
std::string WriteFailureMessage(Database& db, const std::exception& e) {
    std::string message = FailureMessage(e);
    // Another program's lock stops the writing before the file is touched
    // (and would only keep the check waiting).
    if (message == kMsgInUse || db_maintenance::BackAsItWas(db.path())) return message;
    // When BackAsItWas does not confirm the database's state, the message is kMsgFailedNotYetBack
    // followed by the exception's text.
    return std::string(kMsgFailedNotYetBack) + e.what();
}

// Declared ahead so that ImportFile can wrap it. It may throw, and ImportFile turns any such
// exception into Result::Failed.
Result ImportChecked(Database& db, const std::string& filePath, const std::string& installedVersion,
                     const Ui& ui);

}  // namespace

std::string InstalledVersion(Database& db) {
    // The version comes from the first Parametros record, while the date in InstalledDate comes
    // from the last one. With no record both give empty values.
    auto v = parametros_record::ReadFirst(db, "ParametrosVersion");
    return v ? v->toText() : std::string();
}

Date InstalledDate(Database& db) {
    auto v = parametros_record::ReadLast(db, "ParametrosParmFecha");
    return v ? v->toDate() : Date::empty();
}

// Versions compare as numbers, not as text: "1.10" reads 1.1 and so counts as lower than "1.9".
double VersionValue(std::string_view text) { return param_fields::LeadingNumber(text); }

Date HeaderDate(std::string_view t) {
    auto part = [&](size_t pos, size_t len) {
        return pos < t.size() ? std::string(t.substr(pos, len)) : std::string();
    };
    // The date is cut by position: characters 0-1, 3-4 and 6-9, whatever stands at 2 and 5, and
    // rejoined with "/". Text after the tenth character is dropped. A text shorter than seven
    // characters leaves the year empty, which ParseDate turns into the empty date.
    return param_fields::ParseDate(part(0, 2) + "/" + part(3, 2) + "/" + part(6, 4));
}

Result ImportFile(Database& db, const std::string& filePath, const std::string& installedVersion,
                  const Ui& ui) {
    // This catches what is thrown outside the writing's own catch, such as reading the installed
    // date or loading the file. It is logged, shown, and returned as Failed.
    try {
        return ImportChecked(db, filePath, installedVersion, ui);
    } catch (const std::exception& e) {
        if (ui.log) ui.log(std::string(". Error: ") + e.what());
        Inform(FailureMessage(e));
        return Result::Failed;
    }
}

namespace {

Result ImportChecked(Database& db, const std::string& filePath, const std::string& installedVersion,
                     const Ui& ui) {
    auto log = [&](const std::string& line) {
        if (ui.log) ui.log(line);
    };
    // Read before anything else, so a database that cannot be read fails through ImportFile's
    // catch even before the path is checked.
    const Date installedDate = InstalledDate(db);
    // A path made only of blanks counts as no file.
    if (TrimTrailingBlanks(filePath).empty()) {
        Inform(kMsgNoFile);
        return Result::NoFile;
    }

    log(". Extrayendo información de cabecera...");
    Doc doc = ParamDocument::Load(filePath);
    // Only a file that is too large is refused here. Other load failures surface below as a
    // missing header, where the document's error text is logged.
    if (doc->status() == ParamDocument::Status::TooLarge) {
        log(". " + doc->errorText());
        Inform(kMsgTooLarge);
        return Result::Unreadable;
    }
    std::string dateText, versionText;
    header_section::Read(doc, dateText, versionText);
    const Date fileDate = HeaderDate(dateText);
    // A date that does not read as one counts as missing: storing it would
    // leave the installation without a parameter date.
    if (TrimTrailingBlanks(dateText).empty() || TrimTrailingBlanks(versionText).empty() ||
        fileDate.isEmpty()) {
        if (!doc->ok()) log(". " + doc->errorText());
        Inform(kMsgUnreadable);
        return Result::Unreadable;
    }

    // A file with the same date as the installed parameters goes on only if the user confirms.
    // Without a confirm callback it counts as declined.
    if (installedDate == fileDate) {
        bool goOn = ui.confirm ? ui.confirm(kAskSameDate) : false;
        if (!goOn) return Result::SameDateDeclined;
    }
    log(". Verificando Versión instalada...");
    // Only a lower version is refused; an equal one passes. An empty installed version reads 0.
    if (VersionValue(versionText) < VersionValue(installedVersion)) {
        Inform(kMsgLowerVersion);
        return Result::LowerVersion;
    }
    log(". Verificando Fecha de Versión instalada...");
    // A file older than the installed parameters is refused, and both dates are shown as dd/mm/yy.
    if (installedDate > fileDate) {
        Inform(std::string(kMsgOlderDate) + param_fields::FormatDateShort(installedDate) + " > " +
               param_fields::FormatDateShort(fileDate));
        return Result::OlderDate;
    }

    // Called only once every check has passed, just before the transaction opens.
    if (ui.beginWriting) ui.beginWriting();
    int keptPlaces = 0;
    try {
        // One transaction covers every step and the stamp. The commit runs only after all of them
        // have returned without throwing.
        Transaction t(db);
        bool localitiesRead = false;
        // The persons' places as the numbers name them before the places
        // are numbered afresh.
        person_addresses::HeldPlaces heldPlaces;
        for (const Step& s : kSteps) {
            // A missing section skips both the reset and the reader, so that table keeps its rows.
            if (!param_section::HasSection(*doc, s.section)) {
                // The localities step empties the streets with the localities
                // (they hang from the locality numbers it renumbers).
                const bool streets = s.read == ReadStreets;
                log(streets && localitiesRead ? kLogStreetsEmptied : s.skipped);
                continue;
            }
            if (s.read == localities_section::Read) {
                localitiesRead = true;
                // Remembered before the localities reset runs, while the old locality numbers
                // still hold.
                heldPlaces = person_addresses::Remember(db);
            }
            if (s.beforeReset) log(s.beforeReset);
            if (s.reset) s.reset(db);
            if (s.beforeReader) log(s.beforeReader);
            // The reader's return value is ignored because the section is known to be present.
            s.read(db, doc);
            log(s.done);
        }
        // Run after every step, the streets included, so the held places are matched against the
        // final numbering. The count Rematch returns is reported only after a successful commit.
        if (localitiesRead) keptPlaces = person_addresses::Rematch(db, heldPlaces);
        log(". Actualizando fecha y versión de los parametros...");
        // The stamp runs last inside the transaction, so the date and the version change only
        // together with the tables.
        param_stamp::Execute(db, fileDate, versionText);
        t.Commit();
    } catch (const std::exception& e) {
        log(std::string(". Error: ") + e.what());
        // Whether the message says that no table changed depends on the database being seen back
        // as it was.
        Inform(WriteFailureMessage(db, e));
        return Result::Failed;
    }
    // Shown only once the commit has returned.
    Inform(kMsgDone);
    if (keptPlaces > 0)
        MsgBox(person_addresses::UnmatchedMessage(keptPlaces), MsgButtons::Ok, MsgIcon::Exclamation);
    return Result::Imported;
}

}  // namespace

// For callers that want the version without handling exceptions: a failure is shown to the user
// and gives nullopt.
std::optional<std::string> ReadInstalledVersion(Database& db) {
    try {
        return InstalledVersion(db);
    } catch (const std::exception& e) {
        Inform(FailureMessage(e));
        return std::nullopt;
    }
}

std::optional<Result> ImportArchive(Database& db, const std::string& archivePath, const Ui& ui) {
    std::string installedVersion;
    // The installed version is read before unpacking, so a database that cannot be read stops the
    // import before the archive is opened. That case returns Failed, not nullopt.
    try {
        installedVersion = InstalledVersion(db);
    } catch (const std::exception& e) {
        if (ui.log) ui.log(std::string(". Error: ") + e.what());
        Inform(FailureMessage(e));
        return Result::Failed;
    }
    std::unique_ptr<archiver::ExtractedFile> file;
    // The member is held to the size ParamDocument accepts. Its temporary folder is removed when
    // file goes out of scope, after ImportFile has returned.
    archiver::Outcome out = archiver::ExtractMember(archivePath, kMemberName, file, ParamDocument::kMaxFileBytes);
    if (!out.ok()) {
        // A member that is too large gets the same message as a file that is too large. Other
        // failures are described by the archiver, and any unpacking failure gives nullopt.
        Inform(out.status == archiver::Status::TooLarge
                   ? std::string(kMsgTooLarge)
                   : archiver::DescribeFailure(out, archivePath, kMemberName));
        return std::nullopt;
    }
    // Shown only after the member has been unpacked.
    Inform(kMsgStarting);
    return ImportFile(db, file->path(), installedVersion, ui);
}

}  // namespace kodavi::param_import
