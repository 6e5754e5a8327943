#pragma once
// One running copy of the program per data folder. The copy that starts
// first holds an exclusive lock on "kodavi.lock" in the data folder for as
// long as it runs; the operating system drops the lock when the process ends
// in any way, so the file a crashed copy leaves behind does not block the
// next start. The companions that restore or compact the database take the
// same lock, so the program cannot start while they work.
#include <chrono>
#include <string>

namespace kodavi::program_lock {

inline constexpr const char* kLockFileName = "kodavi.lock";

// Takes the lock for this process (again true when it already holds the lock
// of that folder). False when it could not be taken: `failure` (when given)
// is empty when another running copy holds it, else it says why, naming the
// file (a folder of that name, no permission ...). Either way the caller
// must not go on: a lock that cannot be taken protects nothing.
bool Acquire(const std::string& dataFolder, std::string* failure = nullptr);

// The same, waiting up to `wait` for another copy to let go of it (a
// companion started by the program as the program ends).
bool AcquireWaiting(const std::string& dataFolder, std::chrono::milliseconds wait,
                    std::string* failure = nullptr);

// Gives the lock up (program end, tests, a companion before it shows
// anything of its own).
void Release();

}  // namespace kodavi::program_lock
