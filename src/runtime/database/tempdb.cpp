#include "runtime/database/tempdb.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "runtime/system/msgbox.h"
#include "runtime/values/trim.h"

namespace kodavi::temp_database {

namespace {

struct TempState {
    std::unique_ptr<Database> db;
    std::string folder;
    std::string file;
    dev_t dev = 0;
    ino_t ino = 0;
};

TempState& State() {
    static TempState state;
    return state;
}

std::vector<std::string> Candidates() {
    std::vector<std::string> dirs;
    for (const char* var : {"TEMP", "TMP"}) {
        const char* value = std::getenv(var);
        std::string v = value ? TrimWhiteSpace(value, " \t") : std::string();
        if (!v.empty()) dirs.push_back(v);
    }
    dirs.push_back("/tmp");
    return dirs;
}

std::string FileStem() {
    // Five digits, the first always 0, then "_vn". The folder is private and
    // new, so the name only has to look like the other work files.
    std::random_device rd;
    std::string digits = std::to_string(100000 + rd() % 10000);
    return digits.substr(digits.size() - 5) + "_vn";
}

[[noreturn]] void Fail(int number, const std::string& reason) {
    MsgBox(" Error no. " + std::to_string(number) + " " + reason, MsgButtons::Ok, MsgIcon::Critical);
    throw DaoError(number, reason);
}

void RemoveOwn(TempState& s) {
    if (!s.file.empty()) {
        struct stat st {};
        // Only the very file created here: a file put in its place stays.
        if (::lstat(s.file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == s.dev &&
            st.st_ino == s.ino)
            ::unlink(s.file.c_str());
    }
    // rmdir removes the folder only when it is empty.
    if (!s.folder.empty()) ::rmdir(s.folder.c_str());
    s.file.clear();
    s.folder.clear();
    s.dev = 0;
    s.ino = 0;
}

void Create(TempState& s) {
    int lastErr = 0;
    std::string lastDir;
    for (const auto& dir : Candidates()) {
        std::string tmpl = dir + (dir.back() == '/' ? "" : "/") + "kodavi-XXXXXX";
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        if (::mkdtemp(buf.data())) {
            s.folder = buf.data();
            break;
        }
        lastErr = errno;
        lastDir = dir;
    }
    if (s.folder.empty())
        Fail(daoerr::kCannotOpen, "No se puede crear la carpeta temporal en " + lastDir + ": " +
                                      std::strerror(lastErr));

    s.file = s.folder + "/" + FileStem() + ".MDB";
    int fd = ::open(s.file.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        int err = errno;
        std::string file = s.file;
        s.file.clear();
        RemoveOwn(s);
        Fail(daoerr::kCannotOpen, "No se puede crear la base de datos temporal " + file + ": " +
                                      std::strerror(err));
    }
    struct stat st {};
    ::fstat(fd, &st);
    ::close(fd);
    s.dev = st.st_dev;
    s.ino = st.st_ino;

    try {
        s.db = Database::OpenScratch(s.file);
    } catch (const DaoError& e) {
        RemoveOwn(s);
        Fail(e.number(), e.description());
    }
}

}  // namespace

Database* TempDatabase(int mode) {
    TempState& s = State();
    if (mode == 0) {
        if (s.db || !s.folder.empty()) {
            s.db.reset();
            RemoveOwn(s);
        }
        return nullptr;
    }
    if (!s.db) Create(s);
    return s.db.get();
}

}  // namespace kodavi::temp_database
