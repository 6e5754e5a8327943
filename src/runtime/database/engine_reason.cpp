#include "runtime/database/engine_reason.h"

#include <sqlite3.h>

namespace kodavi {

std::string EngineReason(int code) {
    switch (code) {
        case SQLITE_READONLY_DBMOVED: return "el archivo se movió o se borró mientras estaba abierto";
        case SQLITE_IOERR_NOMEM: return "no hay memoria suficiente";
        default: break;
    }
    switch (code & 0xFF) {
        case SQLITE_FULL: return "no hay espacio suficiente en el disco";
        case SQLITE_IOERR: return "error de lectura o escritura en el disco";
        case SQLITE_READONLY: return "el archivo o su carpeta es de solo lectura";
        case SQLITE_PERM: return "no hay permiso para usar el archivo";
        case SQLITE_CANTOPEN: return "no se puede abrir el archivo o no existe su carpeta";
        case SQLITE_CORRUPT: return "el archivo está dañado";
        case SQLITE_NOTADB: return "el archivo no es una base de datos";
        case SQLITE_BUSY: return "la base de datos está en uso por otro programa";
        case SQLITE_LOCKED: return "la base de datos está bloqueada por otra operación";
        case SQLITE_PROTOCOL: return "no se pudo bloquear la base de datos";
        case SQLITE_NOMEM: return "no hay memoria suficiente";
        case SQLITE_NOLFS: return "el archivo es demasiado grande para este sistema";
        case SQLITE_INTERRUPT:
        case SQLITE_ABORT: return "la operación se interrumpió";
        default: return {};
    }
}

std::string EngineFailure(sqlite3* db, int code) {
    std::string reason = EngineReason(code);
    if (!reason.empty()) return reason;
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
}

}  // namespace kodavi
