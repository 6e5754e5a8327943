/*
 * Text helpers that count characters by UTF-8 lead bytes (charStarts) for padding and cutting, and
 * work on raw bytes for searching and replacing. Positions are byte offsets plus one.
 */
#include "runtime/values/text_functions.h"

#include <vector>

namespace kodavi::text_functions {

namespace {

// Byte offsets where each UTF-8 character starts.
std::vector<size_t> charStarts(std::string_view s) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(i);
    }
    return starts;
}

std::string firstChar(std::string_view fill) {
    if (fill.empty()) return " ";
    size_t n = 1;
    while (n < fill.size() && (static_cast<unsigned char>(fill[n]) & 0xC0) == 0x80) ++n;
    return std::string(fill.substr(0, n));
}

std::string repeat(const std::string& c, size_t count) {
    std::string out;
    out.reserve(c.size() * count);
    for (size_t i = 0; i < count; ++i) out += c;
    return out;
}

}  // namespace

std::string PadL(std::string_view text, int width, std::string_view fill) {
    if (width <= 0) return {};
    const auto starts = charStarts(text);
    const size_t w = static_cast<size_t>(width);
    // starts[size - w] is where the w-th character from the end begins: "abcdef" at width 4 gives
    // "cdef".
    if (starts.size() >= w) return std::string(text.substr(starts[starts.size() - w]));
    return repeat(firstChar(fill), w - starts.size()) + std::string(text);
}

std::string PadR(std::string_view text, int width, std::string_view fill) {
    if (width <= 0) return {};
    const auto starts = charStarts(text);
    const size_t w = static_cast<size_t>(width);
    if (starts.size() > w) return std::string(text.substr(0, starts[w]));
    return std::string(text) + repeat(firstChar(fill), w - starts.size());
}

std::string StrReplace(std::string_view text, std::string_view search, std::string_view replacement) {
    // An empty search would match at every position without advancing, so the text is returned as
    // it is.
    if (search.empty()) return std::string(text);
    std::string out;
    size_t pos = 0;
    while (true) {
        size_t hit = text.find(search, pos);
        if (hit == std::string_view::npos) break;
        out.append(text.substr(pos, hit - pos));
        out.append(replacement);
        // Scanning resumes after the replaced text, so matches never overlap: "aaa" with "aa"
        // replaced by "b" gives "ba".
        pos = hit + search.size();
    }
    out.append(text.substr(pos));
    return out;
}

int InStr(std::string_view text, std::string_view search, int start) {
    if (start < 1) start = 1;
    // A start one past the end still searches, so an empty search there returns the length plus
    // one.
    if (static_cast<size_t>(start) > text.size() + 1) return 0;
    size_t hit = text.find(search, static_cast<size_t>(start - 1));
    return hit == std::string_view::npos ? 0 : static_cast<int>(hit) + 1;
}

int InStrRev(std::string_view text, std::string_view search, int start) {
    std::string_view within = text;
    // A start of 0, a negative start, or a start at least the length searches the whole text.
    // "abcabc" with "bc" and start 4 looks in "abca" and returns 2.
    if (start > 0 && static_cast<size_t>(start) < text.size()) within = text.substr(0, static_cast<size_t>(start));
    if (search.size() > within.size()) return 0;
    size_t hit = within.rfind(search);
    return hit == std::string_view::npos ? 0 : static_cast<int>(hit) + 1;
}

std::string NewLine() { return "\r\n"; }

}  // namespace kodavi::text_functions
