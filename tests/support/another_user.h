#pragma once
// Work done as a user other than the owner of the test's files. Root may
// open and write any file, so when the tests run as root a child process
// drops to nobody for the work; otherwise it runs as the current user, on
// files the test has made read-only or unreadable.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>

namespace kodavi::testing {

inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNoGroup = 65534;

bool AsRoot();

// What a child process running as the user wrote, and how it ended.
struct ChildRun {
    int exitCode = -1;
    std::string output;
};

// Runs `body` in a child process as the user of these checks; the body
// writes what it has to say to the descriptor it gets and returns the exit
// code (or replaces the process).
ChildRun AsTheUser(const std::function<int(int)>& body);

// Work in-process, as the user: its text (the test fails unless the child
// ends with exit code 0).
std::string InProcessAsTheUser(const std::function<std::string()>& work);

// Work in a child process as the user of these checks who may be root
// again for a moment (RootForAMoment): another user acting between two steps
// of the work. Its text (the test fails unless the child ends with exit
// code 0). Needs root.
std::string AsTheUserWithRootAtHand(const std::function<std::string()>& work);

// Root again while it lives, inside AsTheUserWithRootAtHand's work.
class RootForAMoment {
public:
    RootForAMoment();
    ~RootForAMoment();
    RootForAMoment(const RootForAMoment&) = delete;
    RootForAMoment& operator=(const RootForAMoment&) = delete;
};

// A folder under /tmp that every user can enter, removed at the end.
struct OpenFolder {
    std::filesystem::path path;
    OpenFolder();
    ~OpenFolder();
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
};

// Gives `path` to the user of the checks (it stays the current user's when
// the tests do not run as root) with `mode`.
void GiveToTheUser(const std::filesystem::path& path, mode_t mode);

}  // namespace kodavi::testing
