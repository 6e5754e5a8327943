#pragma once
// What the tests of the naming roads share: the hidden names a folder holds
// (work files, passing files, run folders), a road's name for a trace, and a
// run killed at one step of its naming.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "runtime/system/final_name.h"
#include "support/test_db.h"

namespace kodavi::testing {

inline std::vector<std::string> HiddenIn(const std::filesystem::path& folder) {
    std::vector<std::string> hidden;
    for (const auto& n : NamesIn(folder))
        if (n[0] == '.') hidden.push_back(n);
    return hidden;
}

inline const char* RoadName(final_name_testing::Road road) {
    switch (road) {
        case final_name_testing::Road::Link: return "link";
        case final_name_testing::Road::NoReplaceRename: return "no-replace rename";
        case final_name_testing::Road::Placeholder: return "placeholder";
    }
    return "";
}

// The file system refuses every road before `road` (as long as it lives).
struct OnlyFrom {
    explicit OnlyFrom(final_name_testing::Road road) {
        using final_name_testing::Road;
        final_name_testing::Refuse(Road::Link, road != Road::Link);
        final_name_testing::Refuse(Road::NoReplaceRename, road == Road::Placeholder);
    }
    ~OnlyFrom() {
        using final_name_testing::Road;
        final_name_testing::Refuse(Road::Link, false);
        final_name_testing::Refuse(Road::NoReplaceRename, false);
    }
    OnlyFrom(const OnlyFrom&) = delete;
    OnlyFrom& operator=(const OnlyFrom&) = delete;
};

// Runs `work` in a child process killed at the naming step `at`; true when
// it died of the kill.
inline bool KilledAt(final_name_testing::Step at, const std::function<void()>& work) {
    const pid_t child = ::fork();
    if (child == 0) {
        final_name_testing::SetStepHook([at](final_name_testing::Step s) {
            if (s == at) ::raise(SIGKILL);
        });
        try {
            work();
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace kodavi::testing
