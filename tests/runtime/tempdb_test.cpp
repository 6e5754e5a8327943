// The grids' temporary database.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/database/tempdb.h"
#include "support/test_db.h"

using namespace kodavi;
namespace fs = std::filesystem;

namespace {

using kodavi::testing::ReadFile;

// Sets an environment variable for the life of a scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

int Entries(const fs::path& dir) {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
    return n;
}

// Closes whatever a failing test left open.
struct CloseAtEnd {
    ~CloseAtEnd() { temp_database::TempDatabase(0); }
};

}  // namespace

TEST(TempDatabase, CreatedInAPrivateFolderOfItsOwnAndRemovedAtTheEnd) {
    kodavi::testing::TempDir temp;
    ScopedEnv t("TEMP", temp.path().string());
    CloseAtEnd guard;
    // Files already there, including one with a name the database could take.
    std::ofstream(temp.file("01234_vn.MDB")) << "ajeno";
    std::ofstream(temp.file("otro.txt")) << "ajeno";

    Database* db = temp_database::TempDatabase(1);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(temp_database::TempDatabase(1), db);  // one per run
    const fs::path file = db->path();
    const fs::path folder = file.parent_path();
    EXPECT_EQ(folder.parent_path(), temp.path());
    EXPECT_TRUE(std::regex_match(file.filename().string(), std::regex("0[0-9]{4}_vn\\.MDB")))
        << file;
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // It is a working database.
    db->Execute("CREATE TABLE t (x INTEGER)");
    db->Execute("INSERT INTO t VALUES (?)", {Value(int64_t{7})});
    auto q = db->Select("SELECT x FROM t");
    EXPECT_EQ(q->Get(0).toInt(), 7);
    q.reset();

    EXPECT_EQ(temp_database::TempDatabase(0), nullptr);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(ReadFile(temp.file("01234_vn.MDB")), "ajeno");
    EXPECT_EQ(ReadFile(temp.file("otro.txt")), "ajeno");
    EXPECT_EQ(Entries(temp.path()), 2);

    // Closing again does nothing; opening again makes a new one.
    EXPECT_EQ(temp_database::TempDatabase(0), nullptr);
    Database* again = temp_database::TempDatabase(1);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(fs::exists(again->path()));
    temp_database::TempDatabase(0);
    EXPECT_EQ(Entries(temp.path()), 2);
}

TEST(TempDatabase, NeverDeletesAFileItDidNotCreate) {
    kodavi::testing::TempDir temp;
    ScopedEnv t("TEMP", temp.path().string());
    CloseAtEnd guard;

    // The database file replaced by another file under the same name.
    Database* db = temp_database::TempDatabase(1);
    ASSERT_NE(db, nullptr);
    const std::string file = db->path();
    const fs::path folder = fs::path(file).parent_path();
    fs::remove(file);
    std::ofstream(file) << "otro archivo";
    temp_database::TempDatabase(0);
    EXPECT_EQ(ReadFile(file), "otro archivo");
    EXPECT_TRUE(fs::exists(folder));
    fs::remove_all(folder);

    // Something else put in its folder: the database goes, the rest stays.
    db = temp_database::TempDatabase(1);
    ASSERT_NE(db, nullptr);
    const std::string file2 = db->path();
    const fs::path folder2 = fs::path(file2).parent_path();
    std::ofstream(folder2 / "nota.txt") << "de otro";
    temp_database::TempDatabase(0);
    EXPECT_FALSE(fs::exists(file2));
    EXPECT_EQ(ReadFile((folder2 / "nota.txt").string()), "de otro");

    // A symbolic link in its place is not followed.
    db = temp_database::TempDatabase(1);
    ASSERT_NE(db, nullptr);
    const std::string file3 = db->path();
    std::ofstream(temp.file("victima.txt")) << "intacto";
    fs::remove(file3);
    fs::create_symlink(temp.file("victima.txt"), file3);
    temp_database::TempDatabase(0);
    EXPECT_TRUE(fs::is_symlink(file3));
    EXPECT_EQ(ReadFile(temp.file("victima.txt")), "intacto");
}

TEST(TempDatabase, FolderComesFromTempThenTmpThenSystem) {
    kodavi::testing::TempDir a, b;
    CloseAtEnd guard;
    struct Case {
        const char* name;
        std::optional<std::string> temp, tmp;
        fs::path expected;  // parent of the private folder
    } cases[] = {
        {"TEMP", a.path().string(), b.path().string(), a.path()},
        {"blank TEMP", std::string("   "), b.path().string(), b.path()},
        {"TMP only", std::nullopt, b.path().string(), b.path()},
        {"neither", std::nullopt, std::nullopt, "/tmp"},
        {"TEMP unusable", a.file("no/existe"), b.path().string(), b.path()},
    };
    for (const auto& c : cases) {
        ScopedEnv t("TEMP", c.temp);
        ScopedEnv m("TMP", c.tmp);
        Database* db = temp_database::TempDatabase(1);
        ASSERT_NE(db, nullptr) << c.name;
        EXPECT_EQ(fs::path(db->path()).parent_path().parent_path(), c.expected) << c.name;
        temp_database::TempDatabase(0);
    }
    EXPECT_EQ(Entries(a.path()), 0);
    EXPECT_EQ(Entries(b.path()), 0);
}

// What a killed run leaves in the temporary folder goes at the next start:
// its folder, whose lock died with it, and a folder of the same form without
// a lock. A folder a living run holds, one holding anything else, one of
// another user and the benchmarks' folders stay.
TEST(TempDatabase, TheFolderOfAKilledRunGoesAtTheNextStartAndALivingRunsStays) {
    kodavi::testing::TempDir temp;
    ScopedEnv t("TEMP", temp.path().string());
    CloseAtEnd guard;
    auto previous = temp_database_testing::CleanOnlyIn({temp.path().string()});

    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        Database* db = temp_database::TempDatabase(1);
        db->Execute("CREATE TABLE t (x INTEGER)");
        const std::string folder = fs::path(db->path()).parent_path().string() + "\n";
        [[maybe_unused]] ssize_t n = ::write(pipe[1], folder.data(), folder.size());
        ::pause();
        ::_exit(0);
    }
    std::string killed;
    for (char c = 0; ::read(pipe[0], &c, 1) == 1 && c != '\n';) killed += c;
    ::close(pipe[0]);
    ::close(pipe[1]);
    ASSERT_TRUE(fs::is_directory(killed));

    Database* mine = temp_database::TempDatabase(1);
    ASSERT_NE(mine, nullptr);
    const fs::path own = fs::path(mine->path()).parent_path();
    auto folderWith = [&](const std::string& name, std::vector<std::string> files) {
        fs::create_directory(temp.path() / name);
        for (const auto& f : files) std::ofstream(temp.path() / name / f) << "filas";
        return temp.path() / name;
    };
    const fs::path unlocked = folderWith("kodavi-Ab12Cd", {"01234_vn.MDB", "01234_vn.MDB-journal"});
    const fs::path mixed = folderWith("kodavi-Zz99Yy", {"01234_vn.MDB", "nota.txt"});
    const fs::path bench = folderWith("kodavi-bench-qc-4242", {"01234_vn.MDB"});
    const fs::path foreign = folderWith("kodavi-Qq11Ww", {"01234_vn.MDB"});
    const bool canChown = ::chown(foreign.c_str(), 4242, 4242) == 0;

    // While the other run lives, its folder stays.
    temp_database::RemoveAbandonedFolders();
    EXPECT_TRUE(fs::exists(killed));
    EXPECT_FALSE(fs::exists(unlocked));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    temp_database::RemoveAbandonedFolders();

    EXPECT_FALSE(fs::exists(killed));
    EXPECT_TRUE(fs::exists(mine->path()));
    mine->Execute("CREATE TABLE t (x INTEGER)");  // still working
    EXPECT_TRUE(fs::exists(mixed / "01234_vn.MDB"));
    EXPECT_TRUE(fs::exists(bench / "01234_vn.MDB"));
    if (canChown) EXPECT_TRUE(fs::exists(foreign / "01234_vn.MDB"));
    // The run's own folder goes with it at the end.
    temp_database::TempDatabase(0);
    EXPECT_FALSE(fs::exists(own));
    temp_database_testing::CleanOnlyIn(std::move(previous));
}
