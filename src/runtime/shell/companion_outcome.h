#pragma once
// What each companion program did, as its window and its exit code tell it:
// the work of the automatic backup on exit, the security copy, the restore
// of a copy and the compaction, each run to an outcome instead of throwing.
// The automatic backup is the only one that stays silent, and only when it
// succeeds; every other outcome is shown to the user.
#include <optional>
#include <string>

namespace kodavi::db_maintenance {
class ChosenFolder;
}

namespace kodavi::companion {

enum class OutcomeKind {
    BackupWritten,   // the automatic copy on exit was written
    BackupFailed,
    CopyWritten,     // the security copy was written (the text says where)
    CopyFailed,
    RestoreDone,     // the copy is in place (the text says where the old data went)
    RestoreRefused,  // the copy was not restored: the database is as it was, or the
                     // message says that the next start finishes putting it back
    CompactDone,
    CompactFailed,
};

struct Outcome {
    OutcomeKind kind;
    std::string message;  // for the user, in Spanish

    bool Succeeded() const;
    // 0 on success, 1 on failure.
    int ExitCode() const { return Succeeded() ? 0 : 1; }
    // Whether the user is shown a window: always, except for a backup on
    // exit that succeeded.
    bool ShowsWindow() const { return kind != OutcomeKind::BackupWritten; }
};

// Every companion refuses to work on a database that this user cannot
// write, or whose folder it cannot write: the failed outcome of `failed`,
// saying which and that it cannot be written (the start's words); nothing
// when both can be written. Asked before anything is touched, the one-copy
// lock included. Each work below asks it too.
std::optional<Outcome> RefuseUnwritable(OutcomeKind failed, const std::string& databasePath);

// The backup copy on exit: "Copias" beside the database.
Outcome BackupCopy(const std::string& databasePath);
// The security copy into a folder the user chose: held from here, or (the
// companion) from its start.
Outcome SecurityCopy(const std::string& folder, const std::string& databasePath);
Outcome SecurityCopy(const db_maintenance::ChosenFolder& folder, const std::string& databasePath);
// The restore of a chosen copy over the database.
Outcome Restore(const std::string& copyPath, const std::string& databasePath);
// The compaction of the database.
Outcome Compact(const std::string& databasePath);

}  // namespace kodavi::companion
