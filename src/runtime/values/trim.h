#pragma once
// Trimming texts. Fields and typed texts are padded with blanks (the space
// character) and lose blanks only: a tab typed into a field stays. Texts read
// from files and the environment (settings, paths, folders) lose white space;
// a reader that has always taken fewer characters for white space names them.
#include <string>
#include <string_view>

namespace kodavi {

std::string TrimBlanks(std::string_view text);          // both sides
std::string TrimTrailingBlanks(std::string_view text);  // right side only

// Blank, tab, line feed, vertical tab, form feed and carriage return.
inline constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
std::string TrimWhiteSpace(std::string_view text, std::string_view whiteSpace = kWhiteSpace);
std::string TrimTrailingWhiteSpace(std::string_view text,
                                   std::string_view whiteSpace = kWhiteSpace);

}  // namespace kodavi
