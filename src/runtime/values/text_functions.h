// vn_strf_mod — justifying, searching and replacing in texts
#pragma once
// Justifying, searching and replacing in texts. Texts are UTF-8; widths count
// characters, positions (InStr, InStrRev) are 1-based byte offsets into the
// std::string, so they can be used with substr directly. All comparisons
// are exact (case-sensitive).
#include <string>
#include <string_view>

namespace kodavi::text_functions {

// A shorter text gets copies of the fill's first character in front up to
// the width; a text of the width or longer keeps its rightmost `width`
// characters. An empty fill is a blank.
std::string PadL(std::string_view text, int width, std::string_view fill = " ");
// As PadL, filling behind and keeping the leftmost characters.
std::string PadR(std::string_view text, int width, std::string_view fill = " ");
// Every occurrence of `search` replaced, scanning from the first character.
std::string StrReplace(std::string_view text, std::string_view search, std::string_view replacement);
// Position of the first occurrence at or after `start` (0 or 1: from the
// beginning); 0 when absent.
int InStr(std::string_view text, std::string_view search, int start = 0);
// Position of the last occurrence lying wholly within the first `start`
// bytes (0: the whole text); 0 when absent.
int InStrRev(std::string_view text, std::string_view search, int start = 0);
// Carriage return and line feed.
std::string NewLine();

}  // namespace kodavi::text_functions
