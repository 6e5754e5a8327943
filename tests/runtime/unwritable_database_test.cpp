// A database the user cannot write (a file of another owner, a data folder
// without write permission, a link to a database in such a folder): the
// start and every companion say which file or folder and that it cannot be
// written, and touch nothing.
//
// The checks run as a user other than the files' owner (support/
// another_user.h): nobody when the tests run as root, else the current
// user on files it made read-only.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "runtime/database/dao.h"
#include "runtime/database/database_mark.h"
#include "runtime/database/program_state.h"
#include "runtime/shell/companion_outcome.h"
#include "runtime/shell/program_start.h"
#include "runtime/system/msgbox.h"
#include "database_files.h"
#include "support/another_user.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

namespace fs = std::filesystem;

using testing::AsRoot;
using testing::AsTheUser;
using testing::ChildRun;
using testing::GiveToTheUser;
using testing::InProcessAsTheUser;
using testing::OpenFolder;

// A companion program run as the user: its exit code and everything it wrote.
ChildRun CompanionAsTheUser(const std::string& program, const std::vector<std::string>& args) {
    return AsTheUser([&](int fd) {
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        // The outcome is written out; no window waits for a click.
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        return 127;
    });
}

// `folder` and every entry under it with its owner, mode, size, time and,
// for files, a hash of the bytes: what "nothing touched" compares.
std::string Snapshot(const fs::path& folder) {
    std::string out;
    std::error_code ec;
    std::vector<fs::path> entries{folder};
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(it->path());
    std::sort(entries.begin(), entries.end());
    for (const auto& p : entries) {
        struct stat st {};
        ::lstat(p.c_str(), &st);
        out += p.string() + " " + std::to_string(st.st_uid) + " " + std::to_string(st.st_mode) + " " +
               std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
               std::to_string(st.st_mtim.tv_nsec) + "\n";
        if (S_ISREG(st.st_mode))
            out += "  bytes " + std::to_string(std::hash<std::string>{}(testing::ReadBytes(p.string()))) + "\n";
    }
    return out;
}

// Each companion's work on `database` (in this process), as its exit code
// and message.
std::string CompanionWork(const std::string& which, const std::string& database,
                          const std::string& destination, const std::string& copy) {
    companion::Outcome outcome{companion::OutcomeKind::CompactDone, ""};
    if (which == "kodavi_copia") outcome = companion::BackupCopy(database);
    if (which == "kodavi_copiaseg") outcome = companion::SecurityCopy(destination, database);
    if (which == "kodavi_restaura") outcome = companion::Restore(copy, database);
    if (which == "kodavi_compactar") outcome = companion::Compact(database);
    return std::to_string(outcome.ExitCode()) + "\n" + outcome.message;
}

TEST(UnwritableDatabase, TheStartAndEveryCompanionSayWhichCannotBeWrittenAndTouchNothing) {
    OpenFolder root;
    ASSERT_FALSE(root.path.empty());
    // The companions as built, where the user can run them.
    const fs::path bin = root.path / "bin";
    fs::create_directory(bin);
    ::chmod(bin.c_str(), 0755);
    const std::vector<std::string> companions{"kodavi_copia", "kodavi_copiaseg", "kodavi_restaura",
                                              "kodavi_compactar"};
    for (const auto& name : companions) {
        const fs::path built = fs::path(KODAVI_BINARY_DIR) / name;
        ASSERT_TRUE(fs::exists(built)) << built;
        std::error_code ec;
        fs::create_hard_link(built, bin / name, ec);
        if (ec) fs::copy_file(built, bin / name);
        ::chmod((bin / name).c_str(), 0755);
    }
    // A copy to restore and a folder to copy into, both the user's to use.
    const std::string copy = (root.path / "copia.MDB").string();
    testing::FillParametros(copy, 5);
    ::chmod(copy.c_str(), 0644);
    const fs::path destination = root.path / "destino";
    fs::create_directory(destination);
    GiveToTheUser(destination, 0755);

    struct Case {
        const char* what;
        const char* folderName;
        void (*limit)(const fs::path& folder, const fs::path& database);
        bool fileRefused;  // else the folder
        // Where the database really is when the data folder holds only a
        // link to it (the engine writes its journal there); null otherwise.
        const char* linkedFolderName = nullptr;
    };
    const Case cases[] = {
        {"a file the user may only read", "archivo",
         [](const fs::path& folder, const fs::path& database) {
             // Root's file, mode 0644, in the user's folder; as the user:
             // the file made read-only.
             GiveToTheUser(folder, 0755);
             if (AsRoot()) ::chmod(database.c_str(), 0644);
             else ::chmod(database.c_str(), 0444);
         },
         true},
        {"a folder without write permission", "carpeta",
         [](const fs::path& folder, const fs::path& database) {
             // The user's file in root's folder; as the user: the folder
             // made read-only.
             GiveToTheUser(database, 0600);
             ::chmod(folder.c_str(), AsRoot() ? 0755 : 0555);
         },
         false},
        {"a link to a database in a folder without write permission", "enlace",
         [](const fs::path& folder, const fs::path& database) {
             // The user's file in root's folder, reached from the user's
             // data folder through a link; as the user: the linked folder
             // made read-only.
             GiveToTheUser(database, 0600);
             ::chmod(folder.c_str(), AsRoot() ? 0755 : 0555);
         },
         false, "destino-del-enlace"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = root.path / c.folderName;
        fs::create_directory(folder);
        const std::string database = (folder / "VN_DATA.MDB").string();
        // The folder and the file the limit applies to: the link's target
        // where the database is a link.
        fs::path limitedFolder = folder;
        if (c.linkedFolderName) {
            limitedFolder = root.path / c.linkedFolderName;
            fs::create_directory(limitedFolder);
            fs::create_symlink(limitedFolder / "VN_DATA.MDB", database);
            GiveToTheUser(folder, 0755);
        }
        const std::string limitedDatabase = (limitedFolder / "VN_DATA.MDB").string();
        testing::FillParametros(limitedDatabase, 20);
        c.limit(limitedFolder, limitedDatabase);
        const std::string says =
            c.fileRefused ? "No se puede escribir en la base de datos " + database +
                                ": el usuario actual no tiene permiso para modificar el archivo."
                          : "No se puede escribir en la carpeta " + limitedFolder.string() +
                                " de la base de datos " + database +
                                ": el usuario actual no tiene permiso para crear archivos en ella.";
        // Everything the user could touch (the companions themselves aside).
        const auto touchable = [&] {
            return Snapshot(folder) + Snapshot(limitedFolder) + Snapshot(destination) + Snapshot(copy);
        };
        const std::string before = touchable();

        // The start: the one message, and the program ends.
        const std::string start = InProcessAsTheUser([&] {
            LoadProgramSettings((folder / "none.INI").string(), folder.string());
            std::string shown;
            SetMessageHandler([&](const std::string& text, MsgButtons, MsgIcon, const std::string&) {
                shown += text;
                return MsgAnswer::Ok;
            });
            return std::string(program_start::DatabaseCanBeWritten() ? "goes on" : "ends") + "\n" + shown;
        });
        EXPECT_EQ(start, "ends\n" + program_start::NotWritableMessage(says));

        // The data layer's open says the same of a file it could only read.
        if (c.fileRefused) {
            const std::string open = InProcessAsTheUser([&] {
                try {
                    Database::Open(database, Database::OpenMode::ExistingOnly);
                    return std::string("opened");
                } catch (const DaoError& e) {
                    return e.description();
                }
            });
            EXPECT_EQ(open, says);
        }

        // Each companion, its work in-process and the program itself: the
        // failure, what was not done, then the same words.
        for (const auto& name : companions) {
            SCOPED_TRACE(name);
            const std::string work = InProcessAsTheUser(
                [&] { return CompanionWork(name, database, destination.string(), copy); });
            EXPECT_EQ(work.rfind("1\n", 0), 0u) << work;
            EXPECT_NE(work.find("\n" + says), std::string::npos) << work;

            std::vector<std::string> args{database};
            if (name == "kodavi_copiaseg") args.insert(args.begin(), destination.string());
            if (name == "kodavi_restaura") args.insert(args.begin(), copy);
            const ChildRun program = CompanionAsTheUser((bin / name).string(), args);
            EXPECT_EQ(program.exitCode, 1) << program.output;
            EXPECT_NE(program.output.find(work.substr(2)), std::string::npos)
                << program.output << "\nexpected: " << work.substr(2);
        }
        // Nothing made, written or removed: no lock, no copy, no journal.
        EXPECT_EQ(touchable(), before);
    }
}

}  // namespace
}  // namespace kodavi
