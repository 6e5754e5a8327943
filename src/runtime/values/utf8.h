#pragma once
// Texts are UTF-8 throughout; field sizes and control lengths count
// characters, not bytes.
#include <cstddef>
#include <string>
#include <string_view>

namespace kodavi::utf8 {

inline bool IsLeadByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

// Number of characters.
inline size_t Length(std::string_view text) {
    size_t n = 0;
    for (char c : text)
        if (IsLeadByte(c)) ++n;
    return n;
}

// The first maxChars characters; the whole text when maxChars <= 0.
inline std::string Cut(std::string_view text, int maxChars) {
    if (maxChars <= 0) return std::string(text);
    int chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsLeadByte(text[i])) {
            if (chars == maxChars) return std::string(text.substr(0, i));
            ++chars;
        }
    }
    return std::string(text);
}

}  // namespace kodavi::utf8
