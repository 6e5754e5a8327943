// The folder chosen for a security copy is the one that gets it, or none
// does: held from the start of the copy, named through only while its path
// still leads to it (a USB stick taken out leaves the path of its mount
// point leading to an empty folder of the computer's own disk), and never
// made when it is not there.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "runtime/database/db_maintenance.h"
#include "runtime/shell/companion_outcome.h"
#include "runtime/system/final_name.h"
#include "runtime/system/unnamed_file.h"
#include "runtime/values/clock.h"
#include "database_files.h"
#include "support/fat_folder.h"
#include "support/fuse_mount.h"
#include "support/naming_roads.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

namespace fs = std::filesystem;
using db_maintenance::WorkFileStep;
using final_name_testing::Step;
using final_name_testing::Road;

std::vector<std::string> Names(const fs::path& folder) { return testing::NamesIn(folder); }

const char* kCopyFailed = "No se pudo realizar la copia de seguridad.\n";

std::string NoLongerTheChosenOne(const fs::path& chosen) {
    return "La carpeta " + chosen.string() +
           " ya no es la que se eligió: se quitó el dispositivo donde estaba, o la carpeta se movió o se "
           "borró mientras se hacía la copia.";
}

std::string Gone(const fs::path& chosen) { return NoLongerTheChosenOne(chosen) + " La copia no se guardó."; }

std::string MayHaveLeftOne(const fs::path& chosen) {
    return NoLongerTheChosenOne(chosen) + " Puede haber quedado en ella una copia sin comprobar.";
}

// The folder at `path` renamed away (to `away`) and another one made under
// its name, as when a stick is taken out and its mount point is left.
void Replace(const fs::path& path, const fs::path& away) {
    fs::rename(path, away);
    fs::create_directory(path);
}

// The chosen folder replaced at each moment of a security copy: early
// (before the engine writes the work copy), just before the naming, inside
// the naming (after the last look at the path, so the copy is named where
// the path leads now) and once named; once the copy is written into it from
// another file system under a passing name, just before its naming; and a
// stick whose mount point was chosen taken out then, inside the naming
// (after the last look at the path) and while the empty placeholder holds
// the copy's name; an NTFS stick (links, but no file without a name) taken
// out once the copy written there under its hidden passing name is linked
// to its final one, before the passing name goes; and another stick put in
// where the chosen one was, before the naming (the roots of two FAT file
// systems share one inode number: only their devices tell them apart); and,
// on a file system without links, the folder replaced while the empty
// placeholder holds the copy's name (the copy is named into the folder
// held, never by the path); and a folder of an NTFS stick replaced once
// the copy written there under its hidden passing name is linked to its
// final one, before the passing name goes, with that name then held by a
// mount over it, so that it cannot be taken away through the folder held.
// Every time the copy is refused naming the folder; nothing is left in the
// folder the path leads to now, nor in the one chosen (where it can still
// be seen: a stick taken out holds nothing once put back), nor beside the
// database; but for the passing name that cannot be taken away, which the
// folder held keeps, and of which the words say that an unchecked copy may
// have been left there, never that the copy was not saved.
TEST(ChosenFolder, AFolderReplacedDuringTheCopyGetsNothingAndTheCopyIsRefusedNamingIt) {
    enum class When {
        BeforeTheWrite,
        BeforeTheNaming,
        InsideTheNaming,
        Named,
        StreamedIn,
        StickTakenOut,
        StickTakenOutInsideTheNaming,
        StickTakenOutOverThePlaceholder,
        NtfsStickTakenOutOnceLinked,
        AnotherStickPutIn,
        OverThePlaceholder,
        PassingNameHeld,
    };
    const std::vector<std::pair<When, const char*>> cases = {
        {When::BeforeTheWrite, "before the engine writes the copy"},
        {When::BeforeTheNaming, "just before the naming"},
        {When::InsideTheNaming, "inside the naming"},
        {When::Named, "once named"},
        {When::StreamedIn, "once the copy is written into it from another file system"},
        {When::StickTakenOut, "a stick taken out before the naming"},
        {When::StickTakenOutInsideTheNaming, "a stick taken out inside the naming"},
        {When::StickTakenOutOverThePlaceholder, "a stick taken out while the placeholder holds the name"},
        {When::NtfsStickTakenOutOnceLinked, "an NTFS stick taken out once the copy is linked to its name"},
        {When::AnotherStickPutIn, "another stick put in where the chosen one was, before the naming"},
        {When::OverThePlaceholder, "while the placeholder holds the name, without links"},
        {When::PassingNameHeld, "on an NTFS stick once the copy is linked to its name, its passing name held there"},
    };
    for (const auto& c : cases) {
        const When when = c.first;  // captured below: no structured binding
        SCOPED_TRACE(c.second);
        const bool takenOut = when == When::StickTakenOut || when == When::StickTakenOutInsideTheNaming ||
                              when == When::StickTakenOutOverThePlaceholder ||
                              when == When::NtfsStickTakenOutOnceLinked || when == When::AnotherStickPutIn;
        testing::TempDir dir;
        std::optional<testing::FatFolder> stick, another;
        std::optional<testing::OnlyFrom> roads;
        if (when == When::OverThePlaceholder) roads.emplace(Road::Placeholder);
        const bool passingHeld = when == When::PassingNameHeld;
        if (when == When::StreamedIn || takenOut || passingHeld) {
            stick.emplace((when == When::NtfsStickTakenOutOnceLinked || passingHeld) ? testing::StickKind::Ntfs
                                                                                    : testing::StickKind::Fat);
            ASSERT_FALSE(stick->path().empty());
        }
        // Into another file system, the copy is written there under a
        // passing name (from a data folder on a stick, into the computer's
        // disk; or onto a stick).
        const fs::path data = (when == When::StreamedIn ? stick->path() : dir.path()) / "datos";
        fs::create_directory(data);
        const std::string database = (data / "VN_DATA.MDB").string();
        const std::string made = dir.file("hecha.MDB");
        testing::FillParametros(made, 3);
        testing::WriteFile(database, testing::ReadBytes(made));  // put on a stick whole
        fs::remove(made);
        if (when == When::StreamedIn) unnamed_file_testing::UsePassingNames(true);
        const fs::path on = passingHeld ? stick->path() : dir.path();
        fs::path chosen = on / "elegida";
        const fs::path away = on / "apartada";
        if (takenOut) chosen = stick->path();
        else fs::create_directory(chosen);

        bool done = false;
        fs::path held;  // the passing name a mount holds
        const auto act = [&] {
            if (done) return;
            done = true;
            if (takenOut) stick->PullOut();
            else Replace(chosen, away);
            if (when == When::AnotherStickPutIn) another.emplace(testing::StickKind::Fat, chosen);
            if (passingHeld) {
                // The one hidden name there: the copy's passing name. Bound
                // over itself, it stays the copy, and no unlink takes it.
                const std::vector<std::string> hidden = testing::HiddenIn(away);
                ASSERT_EQ(hidden.size(), 1u);
                ASSERT_TRUE(unnamed_file::IsPassingName(hidden[0])) << hidden[0];
                held = away / hidden[0];
                ASSERT_EQ(testing::RunTool({"mount", "--bind", held.string(), held.string()}), 0);
            }
        };
        switch (when) {
            case When::BeforeTheWrite:
            case When::BeforeTheNaming:
            case When::AnotherStickPutIn:
                db_maintenance::SetWorkFileStepHook([&](WorkFileStep step, const std::string&) {
                    if (step == (when == When::BeforeTheWrite ? WorkFileStep::Fill : WorkFileStep::Place)) act();
                });
                break;
            case When::InsideTheNaming:
            case When::Named:
            case When::OverThePlaceholder:
                final_name_testing::SetStepHook([&](Step step) {
                    const Step at = when == When::Named              ? Step::Named
                                    : when == When::OverThePlaceholder ? Step::PlaceholderMade
                                                                       : Step::Whole;
                    if (step == at) act();
                });
                break;
            case When::StreamedIn:
            case When::StickTakenOut: unnamed_file_testing::SetBeforeNamingHook(act); break;
            case When::StickTakenOutInsideTheNaming:
            case When::StickTakenOutOverThePlaceholder:
            case When::NtfsStickTakenOutOnceLinked:
            case When::PassingNameHeld:
                // Armed once the copy is whole on the stick: the work file
                // beside the database went through the naming's first step
                // already, on its way to the link across file systems.
                unnamed_file_testing::SetBeforeNamingHook([&] {
                    final_name_testing::SetStepHook([&](Step step) {
                        const Step at = when == When::StickTakenOutInsideTheNaming ? Step::Whole
                                        : (when == When::NtfsStickTakenOutOnceLinked || passingHeld)
                                            ? Step::Named
                                            : Step::PlaceholderMade;
                        if (step == at) act();
                    });
                });
                break;
        }
        const companion::Outcome outcome = companion::SecurityCopy(chosen.string(), database);
        db_maintenance::SetWorkFileStepHook(nullptr);
        final_name_testing::SetStepHook(nullptr);
        unnamed_file_testing::SetBeforeNamingHook(nullptr);
        unnamed_file_testing::UsePassingNames(false);
        if (!held.empty()) {
            EXPECT_EQ(testing::RunTool({"umount", held.string()}), 0);
        }

        ASSERT_TRUE(done) << "the moment was not reached";
        EXPECT_FALSE(outcome.Succeeded());
        EXPECT_EQ(outcome.message, kCopyFailed + (passingHeld ? MayHaveLeftOne(chosen) : Gone(chosen)));
        EXPECT_EQ(Names(chosen), std::vector<std::string>{}) << "something was placed where the path leads now";
        if (!takenOut) {
            // The copy's final name went; a passing name that could not go
            // is all the folder keeps.
            EXPECT_EQ(Names(away), passingHeld ? std::vector<std::string>{held.filename().string()}
                                               : std::vector<std::string>{});
        }
        EXPECT_EQ(Names(data), std::vector<std::string>{"VN_DATA.MDB"});
        if (takenOut) {
            another.reset();
            // Once its driver has written out what it held.
            stick->PutBack();
            EXPECT_EQ(Names(chosen), std::vector<std::string>{}) << "the stick kept part of the copy";
        }
    }
}

// A stick whose driver dies (killed) right after the copy got its name on
// it, before the last look at the folder: nothing there can be looked at
// any more, nor removed, whether the dead mount stays (its path answers
// ENOTCONN) or is then cleared away (as an automounter does: its path leads
// to an empty folder of the computer's, while the folder held still answers
// ENOTCONN). The copy is refused saying that an unchecked copy may have been
// left in the folder, never that it was not saved: the stick, mounted again,
// holds it whole under its name, and beside it only the run's own folder
// with the note of that naming, which the dead driver kept from going. The
// next copy onto the stick takes that away and leaves the first copy as it
// is.
TEST(ChosenFolder, AStickWhoseDriverDiesOnceTheCopyIsNamedIsNotSaidToHaveNoCopy) {
    for (const bool cleared : {false, true}) {
        SCOPED_TRACE(cleared ? "the dead mount cleared away" : "the dead mount stays");
        testing::TempDir dir;
        testing::FatFolder stick;
        ASSERT_FALSE(stick.path().empty());
        const fs::path chosen = stick.path();
        const fs::path data = dir.path() / "datos";
        fs::create_directory(data);
        const std::string database = (data / "VN_DATA.MDB").string();
        testing::FillParametros(database, 20000);
        const std::set<int> rows = testing::ParametrosIds(database);
        FixedClock clock(Date::fromYMDHMS(2024, 5, 6, 7, 8, 9));
        const std::string copy = "VN_DATA_20240506_070809.MDB";

        bool killed = false;
        // Armed once the copy is whole on the stick, for its own naming.
        unnamed_file_testing::SetBeforeNamingHook([&] {
            final_name_testing::SetStepHook([&](Step step) {
                if (step != Step::Named || killed) return;
                killed = true;
                stick.KillDriver();
                if (cleared) stick.PullOut();
            });
        });
        const companion::Outcome outcome = companion::SecurityCopy(chosen.string(), database);
        final_name_testing::SetStepHook(nullptr);
        unnamed_file_testing::SetBeforeNamingHook(nullptr);

        ASSERT_TRUE(killed) << "the naming was not reached";
        EXPECT_EQ(outcome.message, kCopyFailed + NoLongerTheChosenOne(chosen) +
                                       " Puede haber quedado en ella una copia sin comprobar.");
        EXPECT_EQ(Names(data), std::vector<std::string>{"VN_DATA.MDB"});

        stick.PutBack();
        std::vector<std::string> shown, hidden;
        for (const auto& n : Names(chosen)) (n[0] == '.' ? hidden : shown).push_back(n);
        EXPECT_EQ(shown, std::vector<std::string>{copy});
        EXPECT_EQ(testing::ParametrosIds((chosen / copy).string()), rows);
        ASSERT_EQ(hidden.size(), 1u) << "more of the run than its own folder";
        EXPECT_EQ(hidden[0].rfind(".kodavi-trabajo-", 0), 0u) << hidden[0];
        const std::vector<std::string> notes = Names(chosen / hidden[0]);
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0].rfind("nombre-final-", 0), 0u) << notes[0];
        EXPECT_EQ(testing::ReadBytes((chosen / hidden[0] / notes[0]).string()), copy + "\n");

        const companion::Outcome next = companion::SecurityCopy(chosen.string(), database);
        EXPECT_TRUE(next.Succeeded()) << next.message;
        EXPECT_EQ(Names(chosen), (std::vector<std::string>{copy, "VN_DATA_20240506_070809_2.MDB"}));
        EXPECT_EQ(testing::ParametrosIds((chosen / copy).string()), rows);
    }
}

// A chosen folder that is not there is refused, naming it, and not made,
// nor the folder above it; the exit copy still makes its own "Copias".
TEST(ChosenFolder, AFolderThatIsNotThereIsRefusedAndNotMade) {
    testing::TempDir dir;
    const std::string database = dir.file("VN_DATA.MDB");
    testing::FillParametros(database, 3);
    const fs::path missing = dir.path() / "usb" / "copias";
    const companion::Outcome outcome = companion::SecurityCopy(missing.string(), database);
    EXPECT_EQ(outcome.message, std::string(kCopyFailed) + "La carpeta " + missing.string() + " no existe.");
    EXPECT_FALSE(fs::exists(dir.path() / "usb"));

    const companion::Outcome exit = companion::BackupCopy(database);
    ASSERT_TRUE(exit.Succeeded()) << exit.message;
    EXPECT_EQ(Names(db_maintenance::CopiesFolder(database)).size(), 1u);
}

// The security copy's companion holds the folder from its start, while it
// still waits for the program to end: the folder replaced in that wait gets
// nothing, and the companion says why.
TEST(ChosenFolder, TheCompanionHoldsTheFolderFromItsStart) {
    const std::string copiaseg = std::string(KODAVI_BINARY_DIR) + "/kodavi_copiaseg";
    if (!fs::exists(copiaseg)) GTEST_SKIP() << "companion programs not built";
    testing::TempDir dir;
    const std::string database = dir.file("VN_DATA.MDB");
    testing::FillParametros(database, 3);
    const fs::path chosen = dir.path() / "elegida";
    fs::create_directory(chosen);
    const std::string said = dir.file("salida.txt");

    // The program still runs: it holds the one-copy lock of the data folder.
    const int program = ::open(dir.file("kodavi.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(program, 0);
    ASSERT_EQ(::flock(program, LOCK_EX | LOCK_NB), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        const int out = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        ::dup2(out, 2);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);  // its outcome window would wait
        ::execl(copiaseg.c_str(), copiaseg.c_str(), chosen.c_str(), database.c_str(), nullptr);
        ::_exit(127);
    }
    // Once it holds the folder.
    const auto holds = [&] {
        std::error_code ec;
        for (fs::directory_iterator it("/proc/" + std::to_string(child) + "/fd", ec), end; !ec && it != end;
             it.increment(ec)) {
            std::error_code lec;
            if (fs::read_symlink(it->path(), lec) == chosen) return true;
        }
        return false;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!holds() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(holds()) << "the companion never held the folder";
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, WNOHANG), 0) << "the companion did not wait for the program";
    Replace(chosen, dir.path() / "apartada");

    ::close(program);  // the program ends
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    EXPECT_NE(testing::ReadBytes(said).find(Gone(chosen)), std::string::npos) << testing::ReadBytes(said);
    EXPECT_EQ(Names(chosen), std::vector<std::string>{});
    EXPECT_EQ(Names(dir.path() / "apartada"), std::vector<std::string>{});
}

}  // namespace
}  // namespace kodavi
