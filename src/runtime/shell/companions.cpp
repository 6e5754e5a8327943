/*
 * Finds each companion program next to the running executable and starts it through a replaceable
 * starter. The default starter launches the program through ProgramLauncher without waiting and
 * counts a return of 0 as started.
 */
#include "runtime/shell/companions.h"

#include <filesystem>
#include <system_error>

#include "runtime/shell/program_launcher.h"

namespace kodavi {

namespace {

bool DefaultStarter(const std::string& program, const std::vector<std::string>& args) {
    ProgramLauncher shell;
    return shell.VNShellApp(program, args, false) == 0;
}

CompanionStarter& Starter() {
    static CompanionStarter starter = DefaultStarter;
    return starter;
}

// The executable's folder comes from /proc/self/exe. If that cannot be read, the current directory
// is used. If that fails as well, the path is empty and the companion's bare name is used.
std::filesystem::path ExecutableFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path(ec);
    return exe.parent_path();
}

}  // namespace

std::string CompanionPath(const std::string& name) { return (ExecutableFolder() / name).string(); }

CompanionStarter SetCompanionStarter(CompanionStarter starter) {
    CompanionStarter previous = Starter();
    // An empty starter puts the default back. The previous starter is returned so that a test can
    // restore it.
    Starter() = starter ? std::move(starter) : CompanionStarter(DefaultStarter);
    return previous;
}

bool StartCompanion(const std::string& name, const std::vector<std::string>& args) {
    return Starter()(CompanionPath(name), args);
}

bool StartBackupCompanion(const std::string& databasePath) {
    std::error_code ec;
    auto absolute = std::filesystem::absolute(databasePath, ec);
    // The database path is made absolute so the companion finds it wherever it runs. If that
    // conversion fails, the path is passed as given.
    return StartCompanion(kBackupCompanion, {ec ? databasePath : absolute.string()});
}

}  // namespace kodavi
