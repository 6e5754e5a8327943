#pragma once
// The outside archiver (7-Zip's command-line program "7z"). It is started by
// its absolute path with an argument list: no shell reads the arguments, and
// its standard input is closed so that it can never stop to ask a question.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kodavi::archiver {

inline constexpr const char* kDefaultSevenZipPath = "/usr/bin/7z";
// Who to call when the archiver is missing (ends the message).
inline constexpr const char* kSupportAbbreviation = "DGF";

// The program run: the setting "SevenZip" of section "VNFiles" when it is
// given, else kDefaultSevenZipPath.
inline constexpr const char* kSettingsSection = "VNFiles";
inline constexpr const char* kSettingsKey = "SevenZip";
std::string SevenZipPath();
// Tests: a fixed program in place of the setting. Empty: back to the setting.
void OverrideSevenZipPath(std::string path);

enum class Status {
    Ok,           // ran and ended with exit code 0
    NotFound,     // no executable file at SevenZipPath()
    StartFailed,  // found but could not be started
    Failed,       // started and ended with an error (or crashed)
    NoMember,     // extraction: the archive does not hold the member asked for
    TooLarge,     // extraction: the member is larger than the limit
    Ambiguous,    // extraction: several members answer to the name (see `names`)
};

struct Outcome {
    Status status = Status::Ok;
    int exitCode = 0;
    std::string detail;  // the archiver's last output lines, or the start error
    std::vector<std::string> names;  // Ambiguous: the members found
    std::size_t limit = 0;           // TooLarge: the limit in bytes
    bool ok() const { return status == Status::Ok; }
};

// Runs SevenZipPath() with the arguments and waits until it ends. Window
// events are processed meanwhile (through the current screen host).
Outcome Run(const std::vector<std::string>& args);

// Adds one file to an archive (made when missing; the format follows the
// archive's extension). A password that is not blank protects the archive.
// Note: the password travels on the archiver's command line.
Outcome AddFile(const std::string& archivePath, const std::string& filePath,
                const std::string& password);

// A member unpacked into a private temporary folder of its own; the folder
// and what it holds are removed with this object.
class ExtractedFile {
public:
    ExtractedFile(std::string folder, std::string path);
    ~ExtractedFile();
    ExtractedFile(const ExtractedFile&) = delete;
    ExtractedFile& operator=(const ExtractedFile&) = delete;
    const std::string& path() const { return path_; }
    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
    std::string path_;
};

// The members at the archive's top level (files, not folders), as its
// directory lists them, with their sizes when the archive gives them.
struct Member {
    std::string name;
    std::optional<std::uint64_t> size;
};
Outcome ListMembers(const std::string& archivePath, std::vector<Member>& members);

// Unpacks only the member into a new private temporary folder, under the
// name asked for. The archive is listed first: the member named exactly so
// is taken; without one, the single member whose name differs only in
// letter case (archives made where case does not count); several such
// members are refused (Ambiguous), naming them. A member larger than
// `maxBytes` is refused before anything is written, and the unpacking stops
// as soon as it would write more (a directory that lies about the size).
// On success `file` holds it; on any failure nothing is left behind and
// `file` is empty.
Outcome ExtractMember(const std::string& archivePath, const std::string& member,
                      std::unique_ptr<ExtractedFile>& file, std::size_t maxBytes);

// The Spanish message for a failed outcome ("" for Ok).
std::string DescribeFailure(const Outcome& outcome, const std::string& archivePath,
                            const std::string& member = {});

}  // namespace kodavi::archiver
