#pragma once
// A file known by what it is rather than by its name: a name can come to
// stand for another file at any moment (a folder others can write, a stick
// taken out), while the device and inode of what was made or opened stay its
// own.
#include <sys/stat.h>

namespace kodavi {

// Whether `a` and `b` are the statuses of one and the same file.
inline bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace kodavi
