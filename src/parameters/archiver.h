#pragma once
// Archives, in-process (libarchive): packing the export file into a zip
// archive protected by a password, and unpacking the parameter file from the
// archive the authority publishes. No outside program is run, so a password
// never appears on a command line.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kodavi::archiver {

enum class Status {
    Ok,
    Failed,     // the archive could not be read or written (see `detail`)
    NoMember,   // extraction: the archive does not hold the member asked for
    TooLarge,   // extraction: the member is larger than the limit
    Ambiguous,  // extraction: several members answer to the name (see `names`)
    Unsafe,     // extraction: the member is a link or its name leaves its folder
};

struct Outcome {
    Status status = Status::Ok;
    std::string detail;              // why, for Failed and Unsafe, in the user's words
                                     // (never the archive library's own text)
    std::vector<std::string> names;  // Ambiguous: the members found
    std::size_t limit = 0;           // TooLarge: the limit in bytes
    bool ok() const { return status == Status::Ok; }
};

// Packs one file into a new zip archive at `archivePath` (replacing one of
// that name), as its only member, named by the file's own name. A password
// that is not blank (trailing blanks do not count) protects the member with
// the traditional zip encryption, which every zip reader opens; a blank one
// packs it unprotected. The archive is written under a temporary name in its
// folder (mode 0600) and renamed when complete, so a failure leaves no half
// archive. Window events are processed while a large file is packed.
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

// Every entry of the archive that is not a folder, with its full name inside
// the archive, its size when the archive gives it, and whether it is a link.
struct Member {
    std::string name;
    std::optional<std::uint64_t> size;
    bool link = false;
};
Outcome ListMembers(const std::string& archivePath, std::vector<Member>& members);

// Unpacks the member (zip or 7z archives) into a new private temporary
// folder, under the name asked for. Members are found at any depth, by their
// last name part, the folders being ignored. The archive is listed first: the
// member named exactly so is taken; without one, the single member whose name
// differs only in letter case; several such members are refused (Ambiguous),
// naming them. A member that is a link, or whose name is absolute or climbs
// out of its folder (".."), is refused (Unsafe). A member larger than
// `maxBytes` is refused before anything is written, and the unpacking stops
// as soon as it would write more (a directory that lies about the size). On
// success `file` holds it; on any failure nothing is left behind and `file`
// is empty.
Outcome ExtractMember(const std::string& archivePath, const std::string& member,
                      std::unique_ptr<ExtractedFile>& file, std::size_t maxBytes);

// The Spanish message for a failed outcome ("" for Ok).
std::string DescribeFailure(const Outcome& outcome, const std::string& archivePath,
                            const std::string& member = {});

}  // namespace kodavi::archiver
