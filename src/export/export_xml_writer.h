#pragma once
// A small streaming writer of the export file's XML: elements only, no
// attributes, two blanks of indentation per level, "\n" line ends. Texts are
// escaped, and characters that XML 1.0 does not allow (control characters,
// broken UTF-8) are dropped, so the file can always be read.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/system/unnamed_file.h"

namespace kodavi::export_xml {

// The text as it may stand in an element's content.
void AppendEscaped(std::string& out, std::string_view text);

class Writer {
public:
    Writer() = default;
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Starts the file in `path`'s folder, without a name until Close (mode
    // 0600): a killed export leaves nothing there. False on failure.
    bool Open(const std::string& path);
    void StartDocument();  // the XML declaration with the encoding UTF-8
    void StartElement(std::string_view name);
    void WriteElement(std::string_view name, std::string_view value);
    void EndElement();
    // Flushes, syncs and gives the file its name (replacing an earlier
    // file). False on failure (nothing is left).
    bool Close();
    // Discards the file (a run that failed half-way).
    void Abandon();

private:
    void Indent();
    bool Flush();

    unnamed_file::PendingFile file_;
    bool failed_ = false;
    std::string buf_;
    std::vector<std::string> open_;  // [0, depth_) are the open elements
    size_t depth_ = 0;
    std::vector<bool> hasChildren_;
};

}  // namespace kodavi::export_xml
