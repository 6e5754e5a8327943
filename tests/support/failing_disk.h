#pragma once
// A failing disk under the engine: while it lives, a layer over the
// system's file access is the engine's default, and the database files
// (the main file of a connection, not its journal) whose path ends in
// `name` are reached through it. Told to, it fails writes into them as a
// disk with an input/output error does (SQLITE_IOERR_WRITE), and refuses to
// open them as a disk that went away does. Only connections opened while it
// lives pass through it. One at a time.
#include <string>

namespace kodavi::testing {

class FailingDisk {
public:
    explicit FailingDisk(std::string name);
    ~FailingDisk();
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

    // The next `count` writes into the file fail; -1: every one until told
    // otherwise; 0: none.
    void FailWrites(int count);
    // Opening the file fails (SQLITE_CANTOPEN) while set.
    void RefuseOpens(bool refuse);
    // How many writes failed so far.
    int FailedWrites() const;
};

}  // namespace kodavi::testing
