/*
 * Trims by character sets on std::string_view, each function copying out the range it keeps; the
 * blank forms pass a set holding only the space.
 */
#include "runtime/values/trim.h"

namespace kodavi {

std::string TrimWhiteSpace(std::string_view text, std::string_view whiteSpace) {
    const size_t first = text.find_first_not_of(whiteSpace);
    // Empty or all-white text has no character to keep, so the result is empty.
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(whiteSpace);
    return std::string(text.substr(first, last - first + 1));
}

std::string TrimTrailingWhiteSpace(std::string_view text, std::string_view whiteSpace) {
    const size_t last = text.find_last_not_of(whiteSpace);
    if (last == std::string_view::npos) return {};
    return std::string(text.substr(0, last + 1));
}

std::string TrimBlanks(std::string_view text) { return TrimWhiteSpace(text, " "); }

std::string TrimTrailingBlanks(std::string_view text) { return TrimTrailingWhiteSpace(text, " "); }

}  // namespace kodavi
