#include "registries/name_letters.h"

#include <array>
#include <string_view>

#include "runtime/values/text_functions.h"

namespace kodavi::name_letters {

namespace {

// In the order they are removed (the tilde twice); the double quote last.
constexpr std::array<std::string_view, 46> kRemoved{
    ",", ";", ".", ":", "\u00A1", "!", "#", "$", "%", "&", "/", "\\", "(", ")", "=", "?",
    "\u00BF", "|", "*", "\u00AC", "@", "+", "`", "\u00B4", "\u00A8", "~", "{", "[", "}", "]",
    "-", "_", "\u00B0", "^", "~", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "\""};

}  // namespace

void Execute(std::string& name) {
    for (auto c : kRemoved) name = text_functions::StrReplace(name, c, "");
}

}  // namespace kodavi::name_letters
