/*
 * Starts other programs only by absolute path and opens documents, web addresses and folders
 * through a desktop opener. A program can be started detached through QProcess::startDetached. It
 * can also be spawned with posix_spawn and then polled with waitpid, while pending interface
 * events are handled between polls. VNOpenDoc and VNExploreFolder check their input, turn it into
 * an absolute path and pass it to DocumentOpener's program without waiting. VNPrintDoc checks the
 * PDF signature and gives the file to the report viewer. DocumentOpener first returns the
 * process-wide override that SetDocumentOpener stores, and otherwise looks for xdg-open in the
 * absolute PATH entries.
 */
#include "runtime/shell/program_launcher.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "runtime/screens/screen_host.h"

extern char** environ;

namespace kodavi {

namespace {

// One process-wide value shared by every ProgramLauncher; empty means DocumentOpener searches
// PATH.
std::string& OpenerOverride() {
    static std::string opener;
    return opener;
}

// stat follows symbolic links, so a link to an executable regular file passes, while a folder
// never does.
bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Only absolute programs run: no search of PATH, no current-folder surprises.
bool Startable(const std::string& program) {
    return !program.empty() && program.front() == '/' && IsExecutableFile(program);
}

// A child killed by signal 9 gives 128 + 9 = 137; a status that is neither an exit nor a signal
// gives -1.
int ExitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

int ProgramLauncher::VNShellApp(const std::string& program, const std::vector<std::string>& args,
                           bool wait) {
    if (!Startable(program)) return -1;

    if (!wait) {
        // Detached (double fork): the program runs on by itself and leaves no
        // unreaped child behind.
        QStringList qargs;
        for (const auto& a : args) qargs << QString::fromStdString(a);
        return QProcess::startDetached(QString::fromStdString(program), qargs) ? 0 : -1;
    }

    // argv[0] is the program path itself and the list ends with nullptr, so program "/bin/ls" with
    // args {"-l"} becomes {"/bin/ls", "-l", nullptr}; the pointers stay valid because program and
    // args outlive the spawn call.
    std::vector<char*> argv;
    argv.reserve(args.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    // The child inherits this process's environment, with no file actions or spawn attributes.
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;

    // Wait in short steps so that the user interface stays responsive.
    for (;;) {
        int status = 0;
        // With WNOHANG, waitpid returns 0 while the child still runs; an EINTR failure just polls
        // again.
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) return ExitCodeOf(status);
        if (r < 0 && errno != EINTR) return -1;
        ProcessPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

int ProgramLauncher::VNShellModal(const std::string& program, const std::vector<std::string>& args) {
    return VNShellApp(program, args, true);
}

int ProgramLauncher::VNOpenDoc(const std::string& FileName) {
    // A leading "-" is refused so that the text cannot reach the opener as an option.
    if (FileName.empty() || FileName.front() == '-') return -1;

    std::string target;
    bool webAddress = FileName.size() >= 4;
    for (std::size_t i = 0; webAddress && i < 4; ++i)
        webAddress = std::toupper(static_cast<unsigned char>(FileName[i])) == "HTTP"[i];
    if (webAddress) {
        target = FileName;
    } else {
        std::error_code ec;
        // A filesystem error also yields false here, which gives -1.
        if (!std::filesystem::is_regular_file(FileName, ec)) return -1;
        // An absolute path cannot be taken for an option of the opener.
        target = std::filesystem::absolute(FileName, ec).string();
        if (ec || target.empty() || target.front() != '/') return -1;
    }

    std::string opener = DocumentOpener();
    if (opener.empty()) return -1;
    // The opener is started detached, so 0 only means it started.
    return VNShellApp(opener, {target}, false) == 0 ? 0 : -1;
}

// Works like VNOpenDoc, but only for existing folders, and never for web addresses.
int ProgramLauncher::VNExploreFolder(const std::string& FolderName) {
    if (FolderName.empty() || FolderName.front() == '-') return -1;
    std::error_code ec;
    if (!std::filesystem::is_directory(FolderName, ec)) return -1;
    const std::string target = std::filesystem::absolute(FolderName, ec).string();
    if (ec || target.empty() || target.front() != '/') return -1;
    const std::string opener = DocumentOpener();
    if (opener.empty()) return -1;
    return VNShellApp(opener, {target}, false) == 0 ? 0 : -1;
}

// A file shorter than five bytes fails the read and gives -1, just like a wrong signature.
int ProgramLauncher::VNPrintDoc(const std::string& FileName) {
    std::error_code ec;
    if (FileName.empty() || !std::filesystem::is_regular_file(FileName, ec)) return -1;
    std::ifstream in(FileName, std::ios::binary);
    char magic[5] = {};
    if (!in.read(magic, 5) || std::string(magic, 5) != "%PDF-") return -1;
    const std::string path = std::filesystem::absolute(FileName, ec).string();
    if (ec) return -1;
    PreviewReport(path, std::filesystem::path(path).filename().string());
    return 0;
}

void ProgramLauncher::SetDocumentOpener(const std::string& absolutePath) {
    OpenerOverride() = absolutePath;
}

// With PATH "/opt/bin::bin:/usr/bin/", the empty and relative entries are skipped and "/usr/bin/"
// yields "/usr/bin/xdg-open" without a doubled slash. The loop ends when start passes the end,
// which also covers a trailing colon.
std::string ProgramLauncher::DocumentOpener() {
    if (!OpenerOverride().empty()) return OpenerOverride();
    const char* env = std::getenv("PATH");
    std::string path = env && *env ? env : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        std::string dir = path.substr(start, end - start);
        // Relative entries of PATH (".", "bin") are skipped on purpose.
        if (!dir.empty() && dir.front() == '/') {
            std::string candidate = dir + (dir.back() == '/' ? "" : "/") + "xdg-open";
            if (IsExecutableFile(candidate)) return candidate;
        }
        start = end + 1;
    }
    // An empty result makes VNOpenDoc and VNExploreFolder return -1.
    return {};
}

}  // namespace kodavi
