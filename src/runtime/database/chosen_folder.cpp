/*
 * Implements ChosenFolder. The constructor opens the folder once and records either the descriptor
 * with its stat, or the errno of the failure. StillThere stats the path again and compares the
 * result with the recorded stat. Check turns either failure into a MaintenanceError naming the
 * folder, and it reports the state at the moment it runs, not at construction.
 */
#include "runtime/database/chosen_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "runtime/database/db_maintenance.h"
#include "runtime/database/engine_reason.h"
#include "runtime/system/file_identity.h"

namespace kodavi::db_maintenance {

ChosenFolder::ChosenFolder(std::string path) : path_(std::move(path)) {
    // Held by its path only (O_PATH): a folder the user may write but not
    // list is held as well.
    fd_ = path_.empty() ? -1 : ::open(path_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    // An empty path never reaches open and is recorded as ENOENT. An fstat failure closes the
    // descriptor, so fd_ is -1 whenever error_ is set.
    if (fd_ < 0 || ::fstat(fd_, &held_) != 0) {
        error_ = path_.empty() ? ENOENT : errno;
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
}

ChosenFolder::~ChosenFolder() {
    if (fd_ >= 0) ::close(fd_);
}

bool ChosenFolder::StillThere() const {
    struct stat st {};
    // stat follows the path, not the held descriptor, so a folder mounted, moved or made in its
    // place no longer matches held_.
    return fd_ >= 0 && ::stat(path_.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && SameFile(st, held_);
}

std::string ChosenFolder::Gone() const {
    return "La carpeta " + path_ +
           " ya no es la que se eligió: se quitó el dispositivo donde estaba, o la carpeta se movió o se "
           "borró mientras se hacía la copia.";
}

void ChosenFolder::Check() const {
    // A folder never opened is reported by its errno first. ENOENT and ENOTDIR get plain messages;
    // any other errno adds the system's reason.
    if (fd_ < 0) {
        if (error_ == ENOENT) throw MaintenanceError("La carpeta " + path_ + " no existe.");
        if (error_ == ENOTDIR) throw MaintenanceError("No se puede usar la carpeta " + path_ + " para la copia.");
        throw MaintenanceError("No se puede usar la carpeta " + path_ + " para la copia: " + SystemReason(error_) +
                               ".");
    }
    if (!StillThere()) throw MaintenanceError(Gone() + " La copia no se guardó.");
}

}  // namespace kodavi::db_maintenance
