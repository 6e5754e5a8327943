#pragma once
// A small streaming writer of the export file's XML: elements only, no
// attributes, two blanks of indentation per level, "\n" line ends. Texts are
// escaped, and characters that XML 1.0 does not allow (control characters,
// broken UTF-8) are dropped, so the file can always be read.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace kodavi::export_xml {

// The text as it may stand in an element's content.
void AppendEscaped(std::string& out, std::string_view text);

class Writer {
public:
    Writer() = default;
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Creates a temporary file beside `path` (mode 0600). False on failure.
    bool Open(const std::string& path);
    void StartDocument();  // the XML declaration with the encoding UTF-8
    void StartElement(std::string_view name);
    void WriteElement(std::string_view name, std::string_view value);
    void EndElement();
    // Flushes, syncs and renames the file into place. False on failure (the
    // temporary file is removed).
    bool Close();
    // Removes the temporary file (a run that failed half-way).
    void Abandon();

private:
    void Indent();
    bool Flush();

    int fd_ = -1;
    bool failed_ = false;
    std::string path_, temp_;
    std::string buf_;
    std::vector<std::string> open_;
    std::vector<bool> hasChildren_;
};

}  // namespace kodavi::export_xml
