/*
 * Turns the engine's result codes and system error numbers into Spanish reasons for the user.
 * EngineReason first checks the few extended codes that need their own wording, then falls back to
 * the primary code. EngineFailure adds the engine's own text when no reason applies. The shared
 * constants keep an engine code and an errno of the same cause worded the same, e.g. SQLITE_FULL
 * and ENOSPC.
 */
#include "runtime/database/engine_reason.h"

#include <sqlite3.h>

#include <cerrno>

namespace kodavi {

namespace {

// What the disk, the file or the system did, as the engine's codes and the
// system's numbers both say it: one wording for one cause.
constexpr const char* kNoSpace = "no hay espacio suficiente en el disco";
constexpr const char* kDiskError = "error de lectura o escritura en el disco";
constexpr const char* kReadOnly = "el archivo o su carpeta es de solo lectura";
constexpr const char* kNoPermission = "no hay permiso para usar el archivo";
constexpr const char* kNoMemory = "no hay memoria suficiente";
constexpr const char* kTooLarge = "el archivo es demasiado grande para este sistema";

}  // namespace

std::string EngineReason(int code) {
    switch (code) {
        // Extended codes are matched before masking because their primary code would misname the
        // cause: SQLITE_READONLY_ROLLBACK masks to SQLITE_READONLY and would wrongly say the file
        // is read-only.
        case SQLITE_READONLY_DBMOVED: return "el archivo se movió o se borró mientras estaba abierto";
        // A journal beside the file that a connection reading only may not
        // play back: nothing is read-only.
        case SQLITE_READONLY_ROLLBACK:
        case SQLITE_READONLY_RECOVERY:
            return "junto al archivo quedaron cambios sin terminar de una escritura interrumpida, que hay "
                   "que deshacer antes de leerlo";
        // The low byte of SQLITE_IOERR_NOMEM is SQLITE_IOERR, so without this case a lack of
        // memory would read as a disk error.
        case SQLITE_IOERR_NOMEM: return kNoMemory;
        default: break;
    }
    // The primary code is the low 8 bits of an extended one, so SQLITE_IOERR_WRITE falls into the
    // SQLITE_IOERR case.
    switch (code & 0xFF) {
        case SQLITE_FULL: return kNoSpace;
        case SQLITE_IOERR: return kDiskError;
        case SQLITE_READONLY: return kReadOnly;
        case SQLITE_PERM: return kNoPermission;
        case SQLITE_CANTOPEN: return "no se puede abrir el archivo o no existe su carpeta";
        case SQLITE_CORRUPT: return "el archivo está dañado";
        case SQLITE_NOTADB: return "el archivo no es una base de datos";
        case SQLITE_BUSY: return "la base de datos está en uso por otro programa";
        case SQLITE_LOCKED: return "la base de datos está bloqueada por otra operación";
        case SQLITE_PROTOCOL: return "no se pudo bloquear la base de datos";
        case SQLITE_NOMEM: return kNoMemory;
        case SQLITE_NOLFS: return kTooLarge;
        case SQLITE_INTERRUPT:
        case SQLITE_ABORT: return "la operación se interrumpió";
        // An empty result marks a fault of the statement (SQLITE_ERROR, SQLITE_CONSTRAINT, ...),
        // leaving the wording to EngineFailure.
        default: return {};
    }
}

std::string EngineFailure(sqlite3* db, int code) {
    std::string reason = EngineReason(code);
    if (!reason.empty()) return reason;
    // With a connection, the text of its last call; without one, only the engine's generic text
    // for the code.
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
}

std::string SystemReason(int err) {
    switch (err) {
        case ENOENT: return "no existe el archivo o su carpeta";
        case ENOTDIR: return "no existe la carpeta";
        case EISDIR: return "es una carpeta, no un archivo";
        case EACCES:
        case EPERM: return kNoPermission;
        case ENOSPC:
        case EDQUOT: return kNoSpace;
        case EROFS: return kReadOnly;
        case EIO: return kDiskError;
        case ENOMEM: return kNoMemory;
        case EFBIG: return kTooLarge;
        case ENAMETOOLONG: return "el nombre del archivo es demasiado largo";
        case EMFILE:
        case ENFILE: return "hay demasiados archivos abiertos";
        // Unlisted numbers keep their value so they can still be told apart, e.g. 95 gives "error
        // del sistema número 95".
        default: return "error del sistema número " + std::to_string(err);
    }
}

}  // namespace kodavi
