#pragma once
// Switches LC_NUMERIC to a locale whose decimal point is "," (as the desktop
// of a Spanish-speaking user is, and as the toolkit sets it at start-up): an
// installed one, else one compiled into `dir`. False when there is none.
// `RestoreCLocale` puts the "C" numeric locale back at the end of a scope.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/test_db.h"

namespace kodavi::testing {

inline bool UseCommaNumericLocale(const TempDir& dir) {
    for (const char* name : {"es_AR.UTF-8", "es_ES.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name)) return true;
    const std::string target = dir.file("es_AR.UTF-8");
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execlp("localedef", "localedef", "-i", "es_AR", "-f", "UTF-8", target.c_str(), nullptr);
        ::_exit(127);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !std::filesystem::exists(target)) return false;
    ::setenv("LOCPATH", dir.path().c_str(), 1);
    const bool ok = std::setlocale(LC_NUMERIC, "es_AR.UTF-8") != nullptr;
    ::unsetenv("LOCPATH");
    return ok;
}

struct RestoreCLocale {
    ~RestoreCLocale() { std::setlocale(LC_NUMERIC, "C"); }
};

}  // namespace kodavi::testing
