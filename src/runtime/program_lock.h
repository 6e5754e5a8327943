#pragma once
// One running copy of the program per data folder. The copy that starts
// first holds an exclusive lock on "kodavi.lock" in the data folder for as
// long as it runs; the operating system drops the lock when the process ends
// in any way, so the file a crashed copy leaves behind does not block the
// next start.
#include <string>

namespace kodavi::program_lock {

inline constexpr const char* kLockFileName = "kodavi.lock";

// Takes the lock for this process (again true when it already holds the lock
// of that folder). False only when another running copy holds it. A lock
// file that cannot be created at all does not stop the program.
bool Acquire(const std::string& dataFolder);
// Gives the lock up (program end, tests).
void Release();

}  // namespace kodavi::program_lock
