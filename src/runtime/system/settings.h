#pragma once
// The settings file: a Windows-style INI file ("[Section]" lines, then
// "Key=Value" lines) named after the executable with ".INI", beside it.
// Section and key names compare without regard to case; values are trimmed
// and lose one pair of surrounding double quotes; lines starting with ";" or
// "#" are comments. The first occurrence of a key wins.
#include <string>

namespace kodavi {

// The settings file that Setting and SaveSetting use (set at start-up).
void SetSettingsFile(const std::string& path);
const std::string& SettingsFile();

// The settings file of an executable: its folder, its name without
// extension, ".INI" ("/opt/kodavi/kodavi" -> "/opt/kodavi/kodavi.INI").
std::string SettingsFileFor(const std::string& executablePath);

// The value of `key` in `section` of the settings file, or `defaultValue`
// when the file, the section or the key is missing.
std::string Setting(const std::string& section, const std::string& key,
                    const std::string& defaultValue = "");
// Writes `key` = `value` into `section`, adding the file, section or key when
// missing and leaving every other line as it was. The file is replaced at
// once (written beside it, then renamed), never left half-written. False
// when it could not be written or a name or the value holds a line break.
bool SaveSetting(const std::string& section, const std::string& key, const std::string& value);

// The same over an explicit file (the two above use SettingsFile()).
std::string ReadSetting(const std::string& file, const std::string& section,
                        const std::string& key, const std::string& defaultValue = "");
bool WriteSetting(const std::string& file, const std::string& section, const std::string& key,
                  const std::string& value);

// A folder of section "VNFiles" ("DataPath", "GraphPath"): either slash is
// accepted and "\" becomes "/"; a missing or empty value gives
// `defaultFolder`; the result always ends with "/".
std::string FolderSetting(const std::string& file, const std::string& key,
                          const std::string& defaultFolder);

}  // namespace kodavi
