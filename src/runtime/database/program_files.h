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

// The folder of the program's passing work (an unpacked parameter file):
// the data folder, which belongs to one running copy and whose next start
// removes what a killed run leaves there; the system's temporary folder
// when no data folder is set.
std::string WorkFolder();

// Whether a file name is the passing name of an export file or its archive
// being written (".<number>_<number>.xml.XXXXXX", ".<…>.xml.zip.XXXXXX"),
// which a killed export may leave in the program folder.
bool IsExportPassingName(const std::string& fileName);

// Removes from `folder` the passing files of exports that a killed run left
// (IsExportPassingName, and no process holds them: one being written by a
// running copy stays). Run before the program writes into a folder.
void RemoveAbandonedExportPassingFiles(const std::string& folder);

}  // namespace kodavi::program_files
