// vn_stdfu_mod — the program's folders and files
#pragma once
// The small file and settings services of the runtime: the folders of the
// settings file, the pictures of the picture folder, file tests and
// deletion by pattern.
#include <string>

namespace kodavi::program_files {

// The folder named by `key` in section "VNFiles" of the settings file in
// `folder` (the program's name with ".INI"). Either slash is accepted in the
// file; a missing file, key or empty value gives `folder`; the result always
// ends with "/".
std::string ReadIni(const std::string& folder, const std::string& key);

// Full path of an existing picture file, or "" (blank name, no such file). A
// relative name is taken from the picture folder of the settings.
std::string ImagePath(const std::string& fileName);
// Whether a file matches the path ("*" and "?" allowed in the file name; a
// bare name is looked up in the current folder).
bool FileExists(const std::string& path);
// Deletes every file matching the path; true when no error occurred (no match
// counts as an error). Never throws.
bool DeleteFile(const std::string& path);

}  // namespace kodavi::program_files
