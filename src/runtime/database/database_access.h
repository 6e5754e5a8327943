#pragma once
// Whether this process may write the database: the file itself and the
// folder that holds it (where the engine makes its journal beside it, and
// the program its lock, its copies and its work files). The engine opens a
// file it may not write for reading only without a word, and the first
// write would fail late, without its cause: the start and the companions
// ask first and refuse with these words.
#include <string>

namespace kodavi::database_access {

// Empty when the database (when it exists) and its folder can be written;
// else why not, naming the file or the folder: "No se puede escribir en la
// base de datos …: …" or "No se puede escribir en la carpeta … de la base de
// datos …: …". Where the database is a link, the folder of the file it
// leads to is asked too (the engine's journal is made there). A folder that
// does not exist is not this check's concern (the
// lock or the open says so).
std::string WhyNotWritable(const std::string& databasePath);

}  // namespace kodavi::database_access
