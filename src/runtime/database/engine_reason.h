#pragma once
// The failures of the engine and of the system in the user's words.
#include <string>

struct sqlite3;

namespace kodavi {

// The engine's result code (primary or extended) in the user's words, where
// it says what the disk, the file or another program did: "no hay espacio
// suficiente en el disco", "el archivo o su carpeta es de solo lectura",
// "error de lectura o escritura en el disco", "la base de datos está en uso
// por otro programa", "el archivo está dañado" ... Every engine failure that
// reaches the user is said through it. Empty for a fault of the statement
// itself (a syntax error, a missing table, a refused value), whose own text
// tells more.
std::string EngineReason(int code);

// The failure of the last call on `db` (null when there is no connection),
// which returned `code`: its reason in the user's words, or for a fault of
// the statement, the engine's text of it.
std::string EngineFailure(sqlite3* db, int code);

// A system error number (errno) in the same words as the engine's failures
// of the same cause (a full disk, a read-only file, a disk error ...), and
// those only the system gives ("no existe el archivo o su carpeta"); any
// other is said by its number ("error del sistema número 95").
std::string SystemReason(int err);

}  // namespace kodavi
