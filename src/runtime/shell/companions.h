#pragma once
// The companion programs built with Kodavi and installed beside its
// executable: the backup copy, the security copy to a chosen folder, the
// restore of a copy and the compaction of the database. They are started by
// absolute path with an argument list and not waited for.
#include <functional>
#include <string>
#include <vector>

namespace kodavi {

inline constexpr const char* kBackupCompanion = "kodavi_copia";        // <database>
inline constexpr const char* kSecurityCopyCompanion = "kodavi_copiaseg";  // <folder> <database>
inline constexpr const char* kRestoreCompanion = "kodavi_restaura";    // <copy> <database>
inline constexpr const char* kCompactCompanion = "kodavi_compactar";   // <database>

// The absolute path of a companion: the folder of the running executable and
// the companion's name.
std::string CompanionPath(const std::string& name);

// Starts a companion without waiting for it; false when it could not be
// started (missing, not executable).
bool StartCompanion(const std::string& name, const std::vector<std::string>& args);

// Starts the backup copy of `databasePath` (the exit routine's copy).
bool StartBackupCompanion(const std::string& databasePath);

// What starts the companions; tests put a recorder in its place (an empty one
// restores the default, ProgramLauncher without waiting).
using CompanionStarter =
    std::function<bool(const std::string& program, const std::vector<std::string>& args)>;
CompanionStarter SetCompanionStarter(CompanionStarter starter);

}  // namespace kodavi
