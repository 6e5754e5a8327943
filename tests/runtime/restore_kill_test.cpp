// The restore and the backups when they are killed, when the database is
// damaged, and what the next start does with what a killed run left.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "runtime/database/database_mark.h"
#include "runtime/database/db_maintenance.h"
#include "runtime/database/program_state.h"
#include "runtime/shell/companion_outcome.h"
#include "runtime/shell/program_start.h"
#include "runtime/system/msgbox.h"
#include "runtime/values/clock.h"
#include "database_files.h"
#include "support/start_clean_up.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

namespace fs = std::filesystem;
using db_maintenance::MaintenanceError;
using db_maintenance::RestoreStep;

using testing::ReadBytes;

std::set<int> Ids(const std::string& path) { return testing::ParametrosIds(path); }

void AddRows(const std::string& path, int from, int to) {
    auto db = Database::Open(path, Database::OpenMode::CreateIfMissing);
    database_mark::MarkIfNeeded(db->handle());
    Transaction tx(*db);
    for (int i = from; i <= to; ++i)
        db->Execute("INSERT INTO PARAMETROS (ParametrosId, ParametrosVersion) VALUES (?, ?)",
                    {Value(i), Value(std::string(8, static_cast<char>('A' + i % 26)))});
    tx.Commit();
}

std::set<int> Range(int from, int to) {
    std::set<int> s;
    for (int i = from; i <= to; ++i) s.insert(i);
    return s;
}

bool Marked(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    const bool marked = database_mark::IsMarked(db);
    sqlite3_close_v2(db);
    return marked;
}

// The files of a folder whose names start with `prefix`.
std::vector<std::string> Named(const fs::path& folder, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string n = e.path().filename().string();
        if (n.rfind(prefix, 0) == 0) names.push_back(n);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The copies of the previous data a restore names: "VN_DATA_<date>_<time>…".
std::vector<std::string> AsideCopies(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& n : Named(folder, "VN_DATA_"))
        if (n.find("-journal") == std::string::npos) names.push_back(n);
    return names;
}

// Runs `work` in a child process; it is killed (SIGKILL) after `delay`, or
// at the restore step `at`. Returns true when the child died of the kill.
template <class Work>
bool RunKilled(Work work, std::chrono::microseconds delay,
               std::optional<RestoreStep> at = std::nullopt) {
    const pid_t child = ::fork();
    if (child == 0) {
        SetMessageHandler([](const std::string&, MsgButtons, MsgIcon, const std::string&) {
            return MsgAnswer::Ok;
        });
        if (at)
            db_maintenance::SetRestoreHook([at](RestoreStep s) {
                if (s == *at) ::raise(SIGKILL);
            });
        try {
            work();
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    if (!at) {
        std::this_thread::sleep_for(delay);
        ::kill(child, SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Restores `copy` over `live` (reset to `before` each time) in child
// processes that `start` launches, killed at random moments of a restore,
// until `kills` of them died of the kill. After each: every file under a
// final name is a whole copy of the previous data, the live database is the
// old or the restored one, and the next start's clean-up names a committed
// copy left under its passing name and leaves nothing else.
// The restore's work in a child of this process; returns the child.
pid_t ForkRestore(const std::string& copy, const std::string& live) {
    const pid_t child = ::fork();
    if (child == 0) {
        try {
            db_maintenance::RestoreDatabase(copy, live);
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    return child;
}

void KillRestores(const std::function<pid_t()>& start, int kills, const testing::TempDir& dir,
                  const std::string& before, const std::set<int>& old,
                  const std::set<int>& restored) {
    const std::string live = dir.file("VN_DATA.MDB");
    auto wait = [](pid_t child) {
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    };
    // How long a restore takes here, to spread the kills over it.
    fs::copy_file(before, live, fs::copy_options::overwrite_existing);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_FALSE(wait(start()));
    const auto duration = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - started);
    ASSERT_EQ(Ids(live), restored);
    for (const auto& n : AsideCopies(dir.path())) fs::remove(dir.path() / n);

    std::mt19937 random(12345);
    long upper = duration.count() * 11 / 10;
    int killed = 0, runs = 0;
    for (; killed < kills && runs < 4 * kills; ++runs) {
        fs::copy_file(before, live, fs::copy_options::overwrite_existing);
        const std::chrono::microseconds delay(std::uniform_int_distribution<long>(0, upper)(random));
        const pid_t child = start();
        std::this_thread::sleep_for(delay);
        ::kill(child, SIGKILL);
        if (wait(child)) {
            ++killed;
        } else {
            // Done before the kill: a restore takes less than the delay (the
            // first run, which set the range, may have met a busy machine).
            upper = std::max<long>(1000, delay.count() * 11 / 10);
        }
        SCOPED_TRACE("run " + std::to_string(runs) + ", killed after " +
                     std::to_string(delay.count()) + " µs");

        // What a kill leaves under final names, before any clean-up: whole.
        for (const auto& n : AsideCopies(dir.path())) {
            const std::string path = (dir.path() / n).string();
            ASSERT_TRUE(Marked(path)) << n;
            ASSERT_EQ(db_maintenance::IntegrityCheck(path), "ok") << n;
            ASSERT_EQ(Ids(path), old) << n << " is not a whole copy of the previous data";
        }
        // The next start settles the database (a hot journal rolled back)
        // and leaves neither work file nor journal.
        EXPECT_TRUE(testing::NextStart(dir.path()));
        EXPECT_TRUE(Named(dir.path(), ".kodavi-").empty());
        EXPECT_EQ(testing::JournalsIn(dir.path()), std::vector<std::string>{});
        const std::set<int> now = Ids(live);
        ASSERT_TRUE(now == old || now == restored) << "a mixed database";
        const auto copies = AsideCopies(dir.path());
        if (now == restored) {
            ASSERT_EQ(copies.size(), 1u) << "the previous data was lost";
        } else {
            EXPECT_TRUE(copies.empty());
        }
        for (const auto& n : copies) {
            EXPECT_EQ(Ids((dir.path() / n).string()), old);
            fs::remove(dir.path() / n);
        }
    }
    EXPECT_GE(killed, kills) << "in " << runs << " runs";
}

// The restore companion launched on `copy` over `live`, its output thrown away.
pid_t LaunchRestaura(const std::string& restaura, const std::string& copy, const std::string& live) {
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);  // its outcome window would wait
        ::execl(restaura.c_str(), restaura.c_str(), copy.c_str(), live.c_str(), nullptr);
        ::_exit(127);
    }
    return child;
}

TEST(RestoreKill, EveryFileUnderAFinalNameIsWholeAtAnyKill) {
    testing::TempDir dir;
    const std::string live = dir.file("VN_DATA.MDB");
    const std::string before = dir.file("antes.db");   // what the live database holds
    const std::string copy = dir.file("copia.MDB");    // what is restored
    AddRows(before, 1, 6000);
    AddRows(copy, 10001, 13000);
    const std::set<int> old = Range(1, 6000), restored = Range(10001, 13000);

    // The restore's work, in a child of this process: 100 kills.
    KillRestores(
        [&] { return ForkRestore(copy, live); },
        100, dir, before, old, restored);

    // The restore companion itself, when it has been built: 40 more.
    const std::string restaura = std::string(KODAVI_BINARY_DIR) + "/kodavi_restaura";
    if (!fs::exists(restaura)) return;
    KillRestores([&] { return LaunchRestaura(restaura, copy, live); }, 40, dir, before, old,
                 restored);
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// The restore commits over three files with a super-journal: caught while it
// exists, every journal of the companion is readable by its owner only
// (whatever the user's mask), and after the kill the next start leaves no
// journal at all.
TEST(RestoreKill, TheCompanionsJournalsArePrivateAndNoneOutlivesTheNextStart) {
    const std::string restaura = std::string(KODAVI_BINARY_DIR) + "/kodavi_restaura";
    if (!fs::exists(restaura)) GTEST_SKIP() << "kodavi_restaura not built";
    const mode_t mask = ::umask(022);
    testing::TempDir dir;
    const std::string live = dir.file("VN_DATA.MDB");
    const std::string before = dir.file("antes.db");
    const std::string copy = dir.file("copia.MDB");
    AddRows(before, 1, 6000);
    AddRows(copy, 10001, 13000);
    bool caught = false;
    for (int run = 0; run < 40 && !caught; ++run) {
        for (const auto& n : AsideCopies(dir.path())) fs::remove(dir.path() / n);
        fs::copy_file(before, live, fs::copy_options::overwrite_existing);
        ::chmod(live.c_str(), 0600);  // as the program keeps it
        const pid_t child = LaunchRestaura(restaura, copy, live);
        int status = 0;
        while (::waitpid(child, &status, WNOHANG) == 0) {
            const auto supers = Named(dir.path(), "VN_DATA.MDB-mj");
            if (supers.empty()) continue;
            ::kill(child, SIGSTOP);
            for (const auto& j : testing::JournalsIn(dir.path())) {
                const mode_t mode = ModeOf(dir.file(j));
                if (mode != 0) EXPECT_EQ(mode, 0600u) << j;
            }
            caught = fs::exists(dir.file(supers[0]));
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            break;
        }
        SCOPED_TRACE("run " + std::to_string(run));
        EXPECT_TRUE(testing::NextStart(dir.path()));
        EXPECT_EQ(testing::JournalsIn(dir.path()), std::vector<std::string>{});
        const std::set<int> now = Ids(live);
        ASSERT_TRUE(now == Range(1, 6000) || now == Range(10001, 13000));
    }
    ::umask(mask);
    EXPECT_TRUE(caught) << "no super-journal seen in 40 restores";
}

// Damage one 8 KiB region of a database of many pages.
std::string Damage(const std::string& path) {
    const auto size = fs::file_size(path);
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(size / 2));
    const std::string garbage(8192, '\x5a');
    f.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    f.close();
    return ReadBytes(path);
}

TEST(DamagedDatabase, TheRestorePutsAGoodCopyOverADamagedDatabase) {
    testing::TempDir dir;
    const std::string live = dir.file("VN_DATA.MDB");
    AddRows(live, 1, 3000);
    const std::string copy = db_maintenance::CopyDatabaseTo(live, dir.file("Copias"));
    const std::string bytes = Damage(live);
    ASSERT_EQ(db_maintenance::CheckHealth(live).state, db_maintenance::Health::State::Damaged);

    const companion::Outcome outcome = companion::Restore(copy, live);
    ASSERT_EQ(outcome.kind, companion::OutcomeKind::RestoreDone) << outcome.message;
    EXPECT_EQ(Ids(live), Range(1, 3000));
    EXPECT_EQ(db_maintenance::IntegrityCheck(live), "ok");
    // The damaged file is kept aside whole, under the name the message gives.
    const auto aside = AsideCopies(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(outcome.message.find(aside[0]), std::string::npos) << outcome.message;
    EXPECT_TRUE(ReadBytes(dir.file(aside[0])) == bytes);
    EXPECT_TRUE(Named(dir.path(), ".kodavi-").empty());
}

// Killed at any moment of a restore over a damaged database: the database
// is the damaged file or the copy, and a file under the copy name is the
// damaged file whole.
TEST(DamagedDatabase, AKilledRestoreOverADamagedDatabaseLosesNeitherFile) {
    testing::TempDir dir;
    const std::string live = dir.file("VN_DATA.MDB");
    const std::string damaged = dir.file("danada.db");
    AddRows(damaged, 1, 3000);
    const std::string copy = db_maintenance::CopyDatabaseTo(damaged, dir.file("Copias"));
    const std::string bytes = Damage(damaged);
    auto restore = [&] { return ForkRestore(copy, live); };
    fs::copy_file(damaged, live);
    const auto started = std::chrono::steady_clock::now();
    int status = 0;
    ::waitpid(restore(), &status, 0);
    const long duration = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::steady_clock::now() - started)
                              .count();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    std::mt19937 random(54321);
    std::uniform_int_distribution<long> at(0, duration * 11 / 10);
    int killed = 0;
    for (int run = 0; run < 200 && killed < 30; ++run) {
        for (const auto& n : AsideCopies(dir.path())) fs::remove(dir.path() / n);
        fs::copy_file(damaged, live, fs::copy_options::overwrite_existing);
        const pid_t child = restore();
        std::this_thread::sleep_for(std::chrono::microseconds(at(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        if (WIFSIGNALED(status)) ++killed;
        SCOPED_TRACE("run " + std::to_string(run));
        for (const auto& n : AsideCopies(dir.path()))
            ASSERT_TRUE(ReadBytes(dir.file(n)) == bytes) << n;
        if (ReadBytes(live) != bytes) {
            ASSERT_EQ(Ids(live), Range(1, 3000));
            ASSERT_EQ(AsideCopies(dir.path()).size(), 1u) << "the damaged file was lost";
        }
        testing::NextStart(dir.path());  // refuses a database still damaged
        EXPECT_TRUE(Named(dir.path(), ".kodavi-").empty());
        EXPECT_EQ(testing::JournalsIn(dir.path()), std::vector<std::string>{});
    }
    EXPECT_GE(killed, 30);
}

TEST(DamagedDatabase, TheBackupsReportADamagedDatabaseInsteadOfCopyingIt) {
    testing::TempDir dir;
    const std::string live = dir.file("VN_DATA.MDB");
    AddRows(live, 1, 3000);
    const std::string good = db_maintenance::CopyDatabaseTo(live, dir.file("Copias"));
    const std::string bytes = Damage(live);
    testing::TempDir chosen;

    const companion::Outcome backup = companion::BackupCopy(live);
    EXPECT_EQ(backup.kind, companion::OutcomeKind::BackupFailed);
    EXPECT_TRUE(backup.ShowsWindow());
    EXPECT_NE(backup.message.find("dañada"), std::string::npos) << backup.message;
    const companion::Outcome security = companion::SecurityCopy(chosen.path().string(), live);
    EXPECT_EQ(security.kind, companion::OutcomeKind::CopyFailed);
    EXPECT_EQ(security.ExitCode(), 1);

    // The good copy is still the only one; nothing else was left anywhere.
    EXPECT_EQ(Named(dir.file("Copias"), ""), std::vector<std::string>{fs::path(good).filename()});
    EXPECT_TRUE(fs::is_empty(chosen.path()));
    EXPECT_TRUE(Named(dir.path(), ".kodavi-").empty());
    EXPECT_TRUE(ReadBytes(live) == bytes);
    // The compaction keeps refusing it.
    EXPECT_EQ(companion::Compact(live).kind, companion::OutcomeKind::CompactFailed);
    EXPECT_TRUE(ReadBytes(live) == bytes);
}

// The next start after killed runs: a restore killed after its commit, one
// killed before it, a killed copy, a killed parameter import.
TEST(StartCleanUp, TheNextStartRemovesWhatKilledRunsLeft) {
    testing::TempDir dir;
    const std::string live = dir.file("VN_DATA.MDB");
    AddRows(live, 1, 500);
    const std::string copy = dir.file("copia.MDB");
    AddRows(copy, 1001, 1100);

    // Killed between the restore's commit and the naming of the copy of the
    // previous data: that copy is whole, under its passing name.
    ASSERT_TRUE(RunKilled([&] { db_maintenance::RestoreDatabase(copy, live); }, {},
                          RestoreStep::AfterCommit));
    ASSERT_EQ(Ids(live), Range(1001, 1100));
    ASSERT_TRUE(AsideCopies(dir.path()).empty());
    // Killed in the middle of the next restore, before its commit.
    ASSERT_TRUE(RunKilled([&] { db_maintenance::RestoreDatabase(copy, live); }, {},
                          RestoreStep::AfterCopyAside));
    // Leftovers of a killed copy and a killed import.
    std::ofstream(dir.file(".kodavi-copia-0123456789abcdef.tmp")) << "a medias";
    fs::create_directories(dir.path() / ".kodavi-param-Ab12Cd");
    std::ofstream(dir.file(".kodavi-param-Ab12Cd/Parametros.xml")) << "<x/>";
    fs::create_directories(dir.file("Copias"));
    std::ofstream(dir.file("Copias/.kodavi-copia-fedcba9876543210.tmp")) << "a medias";
    std::ofstream(dir.file("Copias/VN_DATA_20240101_000000.MDB")) << "una copia del usuario";
    ASSERT_FALSE(Named(dir.path(), ".kodavi-").empty());

    EXPECT_TRUE(testing::NextStart(dir.path()));

    EXPECT_TRUE(Named(dir.path(), ".kodavi-").empty());
    EXPECT_EQ(testing::JournalsIn(dir.path()), std::vector<std::string>{});
    EXPECT_TRUE(Named(dir.file("Copias"), ".kodavi-").empty());
    EXPECT_TRUE(fs::exists(dir.file("Copias/VN_DATA_20240101_000000.MDB")));
    const auto aside = AsideCopies(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(Ids(dir.file(aside[0])), Range(1, 500));
    EXPECT_TRUE(Marked(dir.file(aside[0])));
    EXPECT_EQ(Ids(live), Range(1001, 1100));
}

}  // namespace
}  // namespace kodavi
