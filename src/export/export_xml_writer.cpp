/*
 * Streams the export XML into a pending file. StartElement and EndElement keep a stack of open
 * names and child flags that decides indentation, and WriteElement adds one escaped leaf. Output
 * collects in a buffer that is written out once it passes 1 MiB and again on Close. Close
 * publishes the file only when every write succeeded, while Open and the destructor discard an
 * unfinished one through Abandon.
 */
#include "export/export_xml_writer.h"

#include <unistd.h>

#include <cerrno>

namespace kodavi::export_xml {

namespace {

// Length of the valid UTF-8 sequence at s[i] that XML 1.0 allows, 0 when the
// bytes there are not one.
size_t AllowedSequence(std::string_view s, size_t i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) return (b0 >= 0x20 || b0 == 0x09 || b0 == 0x0A || b0 == 0x0D) ? 1 : 0;
    size_t len;
    uint32_t cp;
    // The lead byte fixes the length and gives its payload bits; for example 0xC3 0xA9 gives len 2
    // and cp 0x03, then (0x03 << 6) | 0x29 = 0xE9, which is accepted.
    if ((b0 & 0xE0) == 0xC0) { len = 2; cp = b0 & 0x1F; }
    else if ((b0 & 0xF0) == 0xE0) { len = 3; cp = b0 & 0x0F; }
    else if ((b0 & 0xF8) == 0xF0) { len = 4; cp = b0 & 0x07; }
    else return 0;
    // A sequence cut off by the end of the text is refused; the continuation bytes that follow
    // each fail the lead-byte test in turn and are dropped too.
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // kMin is indexed by length, so the overlong 0xC0 0x80 (cp 0, below 0x80) is refused.
    if (cp < kMin[len] || cp > 0x10FFFF) return 0;        // overlong or out of range
    if (cp >= 0xD800 && cp <= 0xDFFF) return 0;           // surrogates
    if (cp == 0xFFFE || cp == 0xFFFF) return 0;
    return len;
}

}  // namespace

void AppendEscaped(std::string& out, std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        // Printable ASCII that needs no escape goes over as one run.
        size_t plain = i;
        while (plain < text.size()) {
            const auto b = static_cast<unsigned char>(text[plain]);
            // Tab and line feed also end the run, but AllowedSequence below keeps them.
            if (b < 0x20 || b >= 0x80 || b == '&' || b == '<' || b == '>') break;
            ++plain;
        }
        if (plain > i) {
            out.append(text.data() + i, plain - i);
            i = plain;
            if (i == text.size()) break;
        }
        const char c = text[i];
        switch (c) {
            case '&': out += "&amp;"; ++i; continue;
            case '<': out += "&lt;"; ++i; continue;
            case '>': out += "&gt;"; ++i; continue;
            case '\r': out += "&#13;"; ++i; continue;  // a reader would turn a bare one into "\n"
            default: break;
        }
        size_t n = AllowedSequence(text, i);
        if (n == 0) {
            ++i;  // dropped
            continue;
        }
        out.append(text.data() + i, n);
        i += n;
    }
}

Writer::~Writer() { Abandon(); }

bool Writer::Open(const std::string& path) {
    Abandon();
    if (!file_.Open(path, 0600)) return false;
    failed_ = false;
    buf_.clear();
    buf_.reserve(1 << 20);
    depth_ = 0;
    hasChildren_.clear();
    return true;
}

void Writer::StartDocument() { buf_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"; }

void Writer::Indent() {
    // A parent's start tag gets no line end until its first child arrives, so an element without
    // children closes on the same line, as in <a></a>.
    if (!hasChildren_.empty() && !hasChildren_.back()) {
        buf_ += '\n';
        hasChildren_.back() = true;
    }
    buf_.append(depth_ * 2, ' ');
}

void Writer::StartElement(std::string_view name) {
    Indent();
    buf_ += '<';
    buf_ += name;
    buf_ += '>';
    // The open names keep their storage from one element to the next.
    if (depth_ == open_.size()) open_.emplace_back();
    open_[depth_++].assign(name);
    hasChildren_.push_back(false);
}

void Writer::WriteElement(std::string_view name, std::string_view value) {
    Indent();
    buf_ += '<';
    buf_ += name;
    buf_ += '>';
    AppendEscaped(buf_, value);
    buf_ += "</";
    buf_ += name;
    buf_ += ">\n";
    if (buf_.size() > (1 << 20)) Flush();
}

void Writer::EndElement() {
    if (depth_ == 0) return;
    const bool children = hasChildren_.back();
    // The reference stays valid because open_ is not changed before the name is written.
    const std::string& name = open_[--depth_];
    hasChildren_.pop_back();
    if (children) buf_.append(depth_ * 2, ' ');
    buf_ += "</";
    buf_ += name;
    buf_ += ">\n";
}

bool Writer::Flush() {
    const int fd = file_.fd();
    if (fd < 0) return false;
    const char* p = buf_.data();
    size_t left = buf_.size();
    // Partial writes advance the pointer and EINTR retries the write. A failure sticks in failed_,
    // and the buffer is emptied either way, so later flushes write nothing.
    while (left > 0 && !failed_) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            failed_ = true;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    buf_.clear();
    return !failed_;
}

bool Writer::Close() {
    if (file_.fd() < 0) return false;
    if (!Flush()) {
        file_.Discard();
        return false;
    }
    return file_.Publish(true);
}

void Writer::Abandon() { file_.Discard(); }

}  // namespace kodavi::export_xml
