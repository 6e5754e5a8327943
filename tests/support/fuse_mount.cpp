/*
 * Helpers that the FUSE-backed folders share: running a tool with its output discarded, and
 * polling until a mount appears or is gone.
 */
#include "support/fuse_mount.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace kodavi::testing {

namespace fs = std::filesystem;

int RunTool(const std::vector<std::string>& args) {
    const pid_t child = ::fork();
    // In the child, stdout and stderr go to /dev/null and the program is looked up on PATH; 127 is
    // the exit code when it cannot be run.
    if (child == 0) {
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A tool killed by a signal yields -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A folder for which stat fails, on the folder itself or on its parent, counts as not mounted.
bool MountedOver(const fs::path& folder) {
    struct stat inner {}, outer {};
    return ::stat(folder.c_str(), &inner) == 0 && ::stat(folder.parent_path().c_str(), &outer) == 0 &&
           inner.st_dev != outer.st_dev;
}

// Up to 100 checks 20 ms apart, about two seconds in all.
bool WaitMounted(const fs::path& folder) {
    for (int i = 0; i < 100 && !MountedOver(folder); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return MountedOver(folder);
}

// Up to 50 tries 100 ms apart, about five seconds in all, for as long as fusermount keeps failing.
bool Unmount(const fs::path& folder) {
    for (int i = 0; i < 50 && RunTool({"fusermount", "-u", folder.string()}) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return !MountedOver(folder);
}

}  // namespace kodavi::testing
