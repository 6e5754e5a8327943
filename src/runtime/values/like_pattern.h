// vn_stdfu_mod — the text filters of the selection prompts
#pragma once
// Text filters of the selection prompts: the pattern built from what the user
// typed and the matcher that applies it to a column's text. Matching runs in
// code, row by row: the typed text never reaches an SQL statement.
#include <string>
#include <string_view>

namespace kodavi {

namespace field_text {
// A pattern that finds the typed text anywhere: "*", the trimmed text, "*",
// with every "%" turned into "*" and every "_" into "?".
std::string LikeToPattern(std::string_view text);
}  // namespace field_text

// The Like comparison, character by character (UTF-8 texts, exact case):
//   ?        any one character
//   *        any run of characters, also none
//   #        one digit 0-9
//   [abc]    one of the characters listed; ranges such as [a-z]; "-" first
//            or last is itself
//   [!abc]   one character not listed
//   []       nothing (matches the empty run)
// A "[" without its closing "]" stands for itself, as does a "]" outside a
// list, so any typed text is a valid pattern.
bool LikeMatch(std::string_view text, std::string_view pattern);

// The text in capitals (accented letters too) without trailing blanks.
std::string UpperTrimmed(std::string_view text);

}  // namespace kodavi
