#include "runtime/database/database_access.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace kodavi::database_access {

namespace {

// The reason a write check failed, for the errors that mean "not writable";
// empty for any other (a missing file, a failing disk).
std::string Reason(int err, const char* what) {
    switch (err) {
        case EACCES:
        case EPERM: return std::string("el usuario actual no tiene permiso para ") + what;
        case EROFS: return "el disco donde está es de solo lectura";
        default: return {};
    }
}

// The effective user's right to write `path`: 0, or the error.
int WriteError(const std::string& path, int mode) {
    return ::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0 ? 0 : errno;
}

}  // namespace

std::string WhyNotWritable(const std::string& databasePath) {
    namespace fs = std::filesystem;
    const fs::path file(databasePath);
    const std::string folder = file.parent_path().empty() ? "." : file.parent_path().string();
    std::error_code ec;
    if (fs::exists(file, ec)) {
        const std::string why = Reason(WriteError(databasePath, W_OK), "modificar el archivo");
        if (!why.empty()) return "No se puede escribir en la base de datos " + databasePath + ": " + why + ".";
    }
    // Creating and removing files in it: the journal beside the database.
    const std::string why = Reason(WriteError(folder, W_OK | X_OK), "crear archivos en ella");
    if (!why.empty())
        return "No se puede escribir en la carpeta " + folder + " de la base de datos " + databasePath +
               ": " + why + ".";
    return {};
}

}  // namespace kodavi::database_access
