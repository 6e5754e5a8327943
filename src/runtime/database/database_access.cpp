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
    // Creating and removing files in it: the program's lock, copies and
    // work files beside the database.
    const auto folderRefused = [&](const std::string& dir) -> std::string {
        const std::string why = Reason(WriteError(dir, W_OK | X_OK), "crear archivos en ella");
        if (why.empty()) return {};
        return "No se puede escribir en la carpeta " + dir + " de la base de datos " + databasePath +
               ": " + why + ".";
    };
    if (std::string refused = folderRefused(folder); !refused.empty()) return refused;
    // The engine writes its journal beside the file a link leads to, not
    // beside the link.
    if (fs::is_symlink(fs::symlink_status(file, ec)) && !ec) {
        const fs::path target = fs::canonical(file, ec);
        if (!ec && !target.parent_path().empty() && !fs::equivalent(target.parent_path(), folder, ec))
            return folderRefused(target.parent_path().string());
    }
    return {};
}

}  // namespace kodavi::database_access
