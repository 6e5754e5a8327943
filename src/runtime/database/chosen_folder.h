#pragma once
// The folder a copy goes into, held from the moment it is taken: a path
// names a folder only as long as nothing is mounted, unmounted, moved or
// made in its place. A USB stick taken out leaves the path of its mount
// point leading to the empty folder of the computer's own disk, where a copy
// would be written, hidden once the stick is back, and said to be made. So
// the folder is opened when it is chosen and held while the copy runs, and
// the copy is named there only while the path still leads to that very
// folder (same device and inode); otherwise the copy is refused, naming the
// folder. A chosen folder is never made.
#include <sys/stat.h>

#include <string>

namespace kodavi::db_maintenance {

class ChosenFolder {
public:
    // Opens the folder `path` and holds it; one that cannot be opened (it
    // does not exist, is no folder) is remembered as such and refused by
    // Check.
    explicit ChosenFolder(std::string path);
    ChosenFolder(const ChosenFolder&) = delete;
    ChosenFolder& operator=(const ChosenFolder&) = delete;
    ~ChosenFolder();

    const std::string& path() const { return path_; }
    int fd() const { return fd_; }

    // Throws MaintenanceError, naming the folder, unless it was opened when
    // chosen and its path still leads to it.
    void Check() const;
    // Whether its path still leads to the folder held.
    bool StillThere() const;
    // What happened to it once its path leads elsewhere (what became of the
    // copy is for the caller to say).
    std::string Gone() const;

private:
    std::string path_;
    int fd_ = -1;
    int error_ = 0;
    struct stat held_ {};
};

}  // namespace kodavi::db_maintenance
