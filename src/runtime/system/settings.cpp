/*
 * Reads and writes a Windows-style INI file that is re-read as a whole on each call, with no
 * caching. ReadLines turns the file into a list of lines. ReadSetting scans that list and tracks
 * whether the current line lies in the wanted section. WriteSetting edits the list in memory,
 * writes it to a unique temporary file beside the target, then renames it over the target. Setting
 * and SaveSetting go through the one process-wide path kept by CurrentFile, so SetSettingsFile
 * must be called before them.
 */
#include "runtime/system/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include "runtime/values/trim.h"

namespace kodavi {

namespace {

// Empty until SetSettingsFile runs; with an empty path Setting returns its default and SaveSetting
// returns false.
std::string& CurrentFile() {
    static std::string file;
    return file;
}

// What a line of the settings file loses at its ends; a vertical tab or a
// form feed stays part of a value.
constexpr std::string_view kLineSpace = " \t\r\n";

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The lines of the file. A UTF-8 byte-order mark that an editor put at its
// start is not part of the first line (it would hide the first section);
// `hadMark` tells whether there was one, so that a rewrite keeps it.
bool ReadLines(const std::string& file, std::vector<std::string>& lines, bool* hadMark = nullptr) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::string line;
    bool first = true;
    if (hadMark) *hadMark = false;
    while (std::getline(in, line)) {
        // Only the first line is checked, and the mark is removed before section parsing, so a
        // "[Main]" right after it is still found.
        if (first && line.starts_with(kByteOrderMark)) {
            line.erase(0, kByteOrderMark.size());
            if (hadMark) *hadMark = true;
        }
        first = false;
        // getline splits at "\n" only; dropping one trailing "\r" reads CRLF files, so "Key=1\r"
        // becomes "Key=1".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return true;
}

// "[Name]" -> "Name"
std::optional<std::string> SectionName(const std::string& line) {
    std::string t = TrimWhiteSpace(line, kLineSpace);
    if (t.size() >= 2 && t.front() == '[') {
        // Text after the first "]" is ignored, so "[ Paths ] ; note" gives "Paths"; a "[" line
        // without "]" is no section.
        auto close = t.find(']');
        if (close != std::string::npos) return TrimWhiteSpace(t.substr(1, close - 1), kLineSpace);
    }
    return std::nullopt;
}

bool IsComment(const std::string& line) {
    std::string t = TrimWhiteSpace(line, kLineSpace);
    return t.empty() || t.front() == ';' || t.front() == '#';
}

// Splits "Key=Value"; false for lines that are no assignment.
bool SplitAssignment(const std::string& line, std::string& key, std::string& value) {
    if (IsComment(line)) return false;
    // Splitting at the first "=" lets a value hold "=": "Path=a=b" gives key "Path" and value
    // "a=b".
    auto eq = line.find('=');
    if (eq == std::string::npos) return false;
    key = TrimWhiteSpace(line.substr(0, eq), kLineSpace);
    value = TrimWhiteSpace(line.substr(eq + 1), kLineSpace);
    // The quotes go only when both ends have one, so a lone quote stays part of the value.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return !key.empty();
}

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

}  // namespace

void SetSettingsFile(const std::string& path) { CurrentFile() = path; }
const std::string& SettingsFile() { return CurrentFile(); }

std::string SettingsFileFor(const std::string& executablePath) {
    std::filesystem::path exe(executablePath);
    // With no folder in the path, the parent is empty and the result is the relative "kodavi.INI".
    std::string stem = TrimWhiteSpace(exe.stem().string(), kLineSpace);
    return (exe.parent_path() / (stem + ".INI")).string();
}

std::string ReadSetting(const std::string& file, const std::string& section,
                        const std::string& key, const std::string& defaultValue) {
    std::vector<std::string> lines;
    if (file.empty() || !ReadLines(file, lines)) return defaultValue;
    bool inSection = false;
    for (const auto& line : lines) {
        if (auto name = SectionName(line)) {
            // Each header resets inSection, so a section that appears twice is searched in both
            // places, in order.
            inSection = SameName(*name, section);
            continue;
        }
        std::string k, v;
        if (inSection && SplitAssignment(line, k, v) && SameName(k, key)) return v;
    }
    return defaultValue;
}

bool WriteSetting(const std::string& file, const std::string& section, const std::string& key,
                  const std::string& value) {
    // A line break would split the written line, an "=" in the key would move the split point, and
    // a "]" would end the header early.
    if (file.empty() || TrimWhiteSpace(section, kLineSpace).empty() || TrimWhiteSpace(key, kLineSpace).empty() || HasLineBreak(section) ||
        HasLineBreak(key) || HasLineBreak(value) || key.find('=') != std::string::npos ||
        section.find(']') != std::string::npos)
        return false;

    std::vector<std::string> lines;
    bool hadMark = false;
    bool existed = ReadLines(file, lines, &hadMark);
    // Without this check, a file that exists but cannot be read would be replaced by one holding
    // only the new line.
    if (!existed && std::filesystem::exists(file)) return false;  // there but unreadable

    std::string assignment = TrimWhiteSpace(key, kLineSpace) + "=" + value;
    bool inSection = false;
    std::optional<std::size_t> sectionEnd;  // where a new key of the section goes
    bool done = false;
    for (std::size_t i = 0; i < lines.size() && !done; ++i) {
        if (auto name = SectionName(lines[i])) {
            // Only the first matching section is edited; a later repeat of it is neither searched
            // nor changed.
            if (inSection) break;  // the section ended without the key
            inSection = SameName(*name, section);
            if (inSection) sectionEnd = i + 1;
            continue;
        }
        if (!inSection) continue;
        std::string k, v;
        if (SplitAssignment(lines[i], k, v) && SameName(k, key)) {
            lines[i] = assignment;
            done = true;
        } else if (!TrimWhiteSpace(lines[i], kLineSpace).empty()) {
            // sectionEnd follows the last non-blank line. With "[A]","x=1","","[B]" it is 2, so
            // the new key goes before the blank line.
            sectionEnd = i + 1;
        }
    }
    if (!done) {
        if (sectionEnd) {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*sectionEnd), assignment);
        } else {
            if (!lines.empty() && !TrimWhiteSpace(lines.back(), kLineSpace).empty()) lines.emplace_back();
            lines.push_back("[" + TrimWhiteSpace(section, kLineSpace) + "]");
            lines.push_back(assignment);
        }
    }

    std::string text(hadMark ? kByteOrderMark : std::string_view());
    // Every line is written back with CRLF, whatever endings the file had.
    for (const auto& l : lines) text += l + "\r\n";

    std::string tmpl = file + ".XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    // The temporary file sits in the target's folder so that the rename stays on one file system
    // and replaces the file in one step.
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return false;
    std::string temp(name.data());
    bool ok = true;
    const char* p = text.data();
    std::size_t left = text.size();
    while (ok && left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            // A write interrupted by a signal is retried; any other error stops the loop with ok
            // false.
            ok = errno == EINTR;
            continue;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // Keep the permissions of the file being replaced; a new file gets those
    // of any new file.
    struct stat st {};
    mode_t mode;
    if (existed && ::stat(file.c_str(), &st) == 0) {
        mode = st.st_mode & 0777;
    } else {
        // The umask can only be read by setting it, so it is put back at once; a mask of 022 gives
        // 0644.
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    // fsync runs before the rename so that the new name never points at contents not yet on disk.
    if (ok) ok = ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok) ok = ::rename(temp.c_str(), file.c_str()) == 0;
    // On any failure the temporary file is removed and the original is left as it was.
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

std::string Setting(const std::string& section, const std::string& key,
                    const std::string& defaultValue) {
    return ReadSetting(SettingsFile(), section, key, defaultValue);
}

bool SaveSetting(const std::string& section, const std::string& key, const std::string& value) {
    return WriteSetting(SettingsFile(), section, key, value);
}

std::string FolderSetting(const std::string& file, const std::string& key,
                          const std::string& defaultFolder) {
    std::string value = ReadSetting(file, "VNFiles", key, "");
    if (value.empty()) value = defaultFolder;
    // "C:\data" becomes "C:/data/"; if both the value and the default are empty, the result is
    // "/".
    std::replace(value.begin(), value.end(), '\\', '/');
    if (value.empty() || value.back() != '/') value += '/';
    return value;
}

}  // namespace kodavi
