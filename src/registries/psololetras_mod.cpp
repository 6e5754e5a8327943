#include "registries/psololetras_mod.h"

#include <array>
#include <string_view>

#include "runtime/values/vn_strf_mod.h"

namespace kodavi::PSOLOLETRAS_MOD {

namespace {

// In the order they are removed (the tilde twice); the double quote last.
constexpr std::array<std::string_view, 46> kRemoved{
    ",", ";", ".", ":", "\u00A1", "!", "#", "$", "%", "&", "/", "\\", "(", ")", "=", "?",
    "\u00BF", "|", "*", "\u00AC", "@", "+", "`", "\u00B4", "\u00A8", "~", "{", "[", "}", "]",
    "-", "_", "\u00B0", "^", "~", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "\""};

}  // namespace

void Execute(std::string& name) {
    for (auto c : kRemoved) name = vn_strf_mod::StrReplace(name, c, "");
}

}  // namespace kodavi::PSOLOLETRAS_MOD
