#pragma once
// A small file system of its own for a test that must meet a full disk as
// the program meets it: the system refuses the write (ENOSPC) wherever the
// engine happens to be, a spilled page or the commit. (The engine's page
// limit refuses a new page before anything reaches the file, which a real
// full disk does not.) A tmpfs is mounted in a temporary folder and
// unmounted at the end; mounting needs root, as the tests run.
#include <cstdint>
#include <filesystem>
#include <string>

#include "support/test_db.h"

namespace kodavi::testing {

class SmallDisk {
public:
    // Of `bytes`, and room for `inodes` files and folders when given.
    explicit SmallDisk(std::uintmax_t bytes, unsigned inodes = 0);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    const std::filesystem::path& path() const { return dir_.path(); }
    std::string file(const std::string& name) const { return dir_.file(name); }
    // Takes room with a file of its own ("relleno") until only about
    // `bytes` are free.
    void LeaveFree(std::uintmax_t bytes);
    std::uintmax_t Free() const;
    // Takes every file and folder it has room for but `count` with empty
    // files of its own ("lleno-N").
    void LeaveInodes(unsigned count);

    static constexpr const char* kFiller = "relleno";

private:
    TempDir dir_;
};

}  // namespace kodavi::testing
