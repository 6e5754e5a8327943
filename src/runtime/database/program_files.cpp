/*
 * File services for the runtime, built on std::filesystem. matchingFiles turns a path into a
 * sorted list of regular files, and "*" and "?" are allowed only in the path's last part.
 * FileExists and DeleteFile call it inside try/catch, so anything thrown reads as false. ImagePath
 * puts relative names under Program().PictureFolder and keeps the result only when FileExists
 * finds it. ReadIni finds the settings file by the running executable's name.
 */
#include "runtime/database/program_files.h"

#include <fnmatch.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>
#include <vector>

#include "runtime/database/program_state.h"
#include "runtime/system/settings.h"
#include "runtime/system/unnamed_file.h"
#include "runtime/values/trim.h"

namespace kodavi::program_files {

namespace fs = std::filesystem;

namespace {

// Either separator is accepted: "a\b" becomes "a/b".
std::string slashes(std::string s) {
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

// --- Files -------------------------------------------------------------------

bool hasWildcards(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// The regular files a path or pattern designates.
std::vector<fs::path> matchingFiles(const std::string& rawPath) {
    std::vector<fs::path> out;
    const std::string path = slashes(rawPath);
    // A blank path gives no matches instead of listing the current folder.
    if (TrimWhiteSpace(path).empty()) return out;
    std::error_code ec;
    const fs::path p(path);
    const std::string name = p.filename().string();
    if (!hasWildcards(name)) {
        if (fs::exists(p, ec) && !fs::is_directory(p, ec)) out.push_back(p);
        return out;
    }
    fs::path dir = p.parent_path();
    // A bare pattern such as "*.xml" searches the current folder.
    if (dir.empty()) dir = ".";
    // An error opening or advancing the listing ends the loop, keeping the matches found so far.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e2;
        if (it->is_directory(e2)) continue;
        const std::string candidate = it->path().filename().string();
        // With FNM_PERIOD, "*.xml" does not match a name with a leading dot such as ".1_2.xml".
        if (fnmatch(name.c_str(), candidate.c_str(), FNM_PERIOD) == 0) out.push_back(it->path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string executablePath() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("kodavi") : exe.string();
}

}  // namespace

// --- Settings and files ------------------------------------------------------

std::string ReadIni(const std::string& folder, const std::string& key) {
    std::string dir = slashes(folder);
    if (dir.empty() || dir.back() != '/') dir += '/';
    const std::string exeName = fs::path(executablePath()).filename().string();
    // The settings file is looked for in `folder` under this executable's name, not beside the
    // executable itself.
    const std::string file = SettingsFileFor(dir + exeName);
    return FolderSetting(file, key, dir);
}

std::string ImagePath(const std::string& fileName) {
    if (TrimWhiteSpace(fileName).empty()) return {};
    std::string path;
    // A name counts as absolute when it has a ":\" or ":/" drive form, a double backslash, or a
    // leading slash of either kind.
    const bool absolute = fileName.find(":\\") != std::string::npos || fileName.find("\\\\") != std::string::npos ||
                          fileName.find(":/") != std::string::npos || fileName.front() == '/' ||
                          fileName.front() == '\\';
    if (absolute) {
        path = slashes(fileName);
    } else {
        std::string folder = slashes(Program().PictureFolder);
        if (!folder.empty() && folder.back() != '/') folder += '/';
        path = folder + slashes(TrimWhiteSpace(fileName));
    }
    return FileExists(path) ? path : std::string();
}

bool FileExists(const std::string& path) {
    try {
        return !matchingFiles(path).empty();
    } catch (...) {
        return false;
    }
}

bool DeleteFile(const std::string& path) {
    try {
        const auto files = matchingFiles(path);
        if (files.empty()) return false;
        bool ok = true;
        for (const auto& f : files) {
            std::error_code ec;
            // A failed removal makes the result false, but the remaining files are still deleted.
            if (!fs::remove(f, ec) || ec) ok = false;
        }
        return ok;
    } catch (...) {
        return false;
    }
}

std::string WorkFolder() {
    const std::string& data = Program().DataFolder;
    std::error_code ec;
    if (!data.empty() && fs::is_directory(data, ec)) return data;
    const fs::path temp = fs::temp_directory_path(ec);
    return ec ? std::string("/tmp") : temp.string();
}

bool IsExportPassingName(const std::string& fileName) {
    // The whole name must match, case ignored: ".7_42.xml.zip.Ab12Cd" matches, while
    // "7_42.xml.Ab12Cd" (no leading dot) does not.
    static const std::regex kPassing(R"(^\.[0-9]*_[0-9]+\.xml(\.zip)?\.[A-Za-z0-9]{6}$)",
                                     std::regex::icase);
    return std::regex_match(fileName, kPassing);
}

void RemoveAbandonedExportPassingFiles(const std::string& folder) {
    unnamed_file::RemoveAbandonedPassingFiles(folder, IsExportPassingName);
}

}  // namespace kodavi::program_files
