// A copy that comes out damaged where it is written (a disk, or a stick's
// driver, that does not keep what is written): the sound database or the
// sound chosen copy is never blamed for it; the message names the folder
// where the copy came out damaged, and nothing damaged is named.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "runtime/database/db_maintenance.h"
#include "runtime/shell/companion_outcome.h"
#include "runtime/system/unnamed_file.h"
#include "runtime/values/clock.h"
#include "database_files.h"
#include "support/fat_folder.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

namespace fs = std::filesystem;
using db_maintenance::WorkFileStep;

std::vector<std::string> Names(const fs::path& folder) { return testing::NamesIn(folder); }

// Random bytes over a 4 KiB page in the middle of the file at `path`.
void DamageTheMiddle(const std::string& path) {
    const auto size = fs::file_size(path);
    std::mt19937 random(11);
    std::string garbage(4096, '\0');
    for (auto& c : garbage) c = static_cast<char>(random());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::pwrite(fd, garbage.data(), garbage.size(), static_cast<off_t>(size / 2 / 4096 * 4096)),
              static_cast<ssize_t>(garbage.size()));
    ::close(fd);
}

const char* kCopyFailed = "No se pudo realizar la copia de seguridad.\n";
const char* kExitFailed = "No se pudo realizar la copia de respaldo al salir.\n";
const char* kNotRestored = "No se restauró la copia: la base de datos quedó como estaba.\n";

std::string CameOutDamaged(const fs::path& folder, const std::string& sound) {
    return "La copia escrita en " + fs::canonical(folder).string() +
           " salió dañada: el disco no guardó bien lo que se escribió. " + sound;
}

// The work copy beside the sound database (or beside the database a sound
// copy is restored into) damaged after the engine wrote it, as a disk that
// does not keep what it is given would: its first pages, or a page in its
// middle. The exit copy, the security copy and the restore say that the
// copy written in the data folder came out damaged and that the database
// (the chosen copy) is sound; nothing is named, the database is as it was.
// Into a folder of another file system (a stick), the copy written there is
// read back before it is named: damaged there, the message names that folder
// and nothing is left in it.
TEST(DamagedCopy, ACopyThatComesOutDamagedNamesTheFolderItWasWrittenIn) {
    enum class Road { ExitCopy, SecurityCopy, Restore, SecurityCopyOntoAStick };
    struct Case {
        const char* what;
        Road road;
        std::optional<WorkFileStep> step;  // when the work file is damaged; none: the copy on the stick
        bool firstPages;
    };
    const std::vector<Case> cases = {
        {"exit copy, first pages", Road::ExitCopy, WorkFileStep::Mark, true},
        {"exit copy, a middle page", Road::ExitCopy, WorkFileStep::Check, false},
        {"security copy, first pages", Road::SecurityCopy, WorkFileStep::Mark, true},
        {"security copy, a middle page", Road::SecurityCopy, WorkFileStep::Check, false},
        {"restore, first pages", Road::Restore, WorkFileStep::Mark, true},
        {"restore, a middle page", Road::Restore, WorkFileStep::Check, false},
        {"security copy onto a stick", Road::SecurityCopyOntoAStick, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempDir dir;
        const fs::path data = dir.path() / "datos";
        fs::create_directory(data);
        const std::string database = (data / "VN_DATA.MDB").string();
        testing::FillParametros(database, 200);
        const std::string copy = dir.file("copia.MDB");
        testing::FillParametros(copy, 100);
        std::optional<testing::FatFolder> stick;
        fs::path chosen = dir.path() / "elegida";
        if (c.road == Road::SecurityCopyOntoAStick) {
            stick.emplace();
            ASSERT_FALSE(stick->path().empty());
            chosen = stick->path() / "elegida";
        }
        fs::create_directory(chosen);
        const std::string before = testing::ReadBytes(database);

        const std::string tag = c.road == Road::Restore ? ".kodavi-restaura-" : ".kodavi-copia-";
        bool damaged = false;
        if (c.step) {
            db_maintenance::SetWorkFileStepHook([&](WorkFileStep step, const std::string& work) {
                if (damaged || step != *c.step || fs::path(work).filename().string().rfind(tag, 0) != 0) return;
                damaged = true;
                if (c.firstPages)
                    testing::ScrambleFirstPages(work);
                else
                    DamageTheMiddle(work);
            });
        } else {
            // The copy written onto the stick, whole and on disk, just before
            // its naming.
            unnamed_file_testing::SetBeforeNamingHook([&] {
                for (const auto& n : Names(chosen))
                    if (!damaged && n[0] == '.') {
                        damaged = true;
                        DamageTheMiddle((chosen / n).string());
                    }
            });
        }
        companion::Outcome outcome{companion::OutcomeKind::CopyWritten, ""};
        switch (c.road) {
            case Road::ExitCopy: outcome = companion::BackupCopy(database); break;
            case Road::Restore: outcome = companion::Restore(copy, database); break;
            default: outcome = companion::SecurityCopy(chosen.string(), database);
        }
        db_maintenance::SetWorkFileStepHook(nullptr);
        unnamed_file_testing::SetBeforeNamingHook(nullptr);

        ASSERT_TRUE(damaged) << "the copy was not reached";
        EXPECT_FALSE(outcome.Succeeded());
        const std::string soundDatabase = "La base de datos " + database + " está sana.";
        switch (c.road) {
            case Road::ExitCopy: EXPECT_EQ(outcome.message, kExitFailed + CameOutDamaged(data, soundDatabase)); break;
            case Road::SecurityCopy:
                EXPECT_EQ(outcome.message, kCopyFailed + CameOutDamaged(data, soundDatabase));
                break;
            case Road::Restore:
                EXPECT_EQ(outcome.message,
                          kNotRestored + CameOutDamaged(data, "El archivo " + copy + " está sano."));
                break;
            case Road::SecurityCopyOntoAStick:
                EXPECT_EQ(outcome.message, kCopyFailed + CameOutDamaged(chosen, soundDatabase));
        }
        EXPECT_TRUE(testing::ReadBytes(database) == before) << "the database changed";
        EXPECT_EQ(Names(data), std::vector<std::string>{"VN_DATA.MDB"});
        EXPECT_EQ(Names(chosen), std::vector<std::string>{});
    }
}

// A data folder on a stick whose driver does not keep every write that
// grows a file (the user-space FAT driver loses pages the engine writes past
// the end of a file of a couple of megabytes): the exit copy, and the
// restore of a sound copy where there is no database, are done and whole,
// or refused saying that the copy written on the stick came out damaged and
// that the database (the chosen copy) is sound; never that either is
// damaged or not a database of the program.
TEST(DamagedCopy, OnAStickThatLosesWritesTheCopyIsBlamedNotTheDatabase) {
    testing::TempDir local;
    testing::FatFolder stick;
    ASSERT_FALSE(stick.path().empty());
    const fs::path data = stick.path() / "datos";
    fs::create_directory(data);
    const std::string database = (data / "VN_DATA.MDB").string();
    // Written on the computer, put on the stick whole.
    const std::string made = local.file("hecha.MDB");
    testing::FillParametros(made, 30000);
    testing::WriteFile(database, testing::ReadBytes(made));
    ASSERT_EQ(db_maintenance::IntegrityCheck(database), "ok");

    const companion::Outcome exit = companion::BackupCopy(database);
    if (exit.Succeeded()) {
        const fs::path copies = db_maintenance::CopiesFolder(database);
        ASSERT_EQ(Names(copies).size(), 1u);
        EXPECT_EQ(db_maintenance::IntegrityCheck((copies / Names(copies)[0]).string()), "ok");
    } else {
        EXPECT_EQ(exit.message, kExitFailed + CameOutDamaged(data, "La base de datos " + database + " está sana."));
    }

    fs::remove_all(db_maintenance::CopiesFolder(database));
    fs::remove(database);
    const companion::Outcome restore = companion::Restore(made, database);
    if (restore.Succeeded()) {
        EXPECT_EQ(db_maintenance::IntegrityCheck(database), "ok");
    } else {
        EXPECT_EQ(restore.message, kNotRestored + CameOutDamaged(data, "El archivo " + made + " está sano."));
        EXPECT_EQ(Names(data), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace kodavi
