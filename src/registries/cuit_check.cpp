/*
 * Checks a CUIT. Execute splits the text into characters and rejects any length other than 11, or
 * a prefix outside the list. Otherwise it accepts when the weighted sum is a multiple of 11.
 * IsValid feeds Execute the number formatted by CuitText.
 */
#include "registries/cuit_check.h"

#include <array>
#include <vector>

#include "runtime/values/utf8.h"
#include "runtime/values/field_text.h"
#include "runtime/values/trim.h"

namespace kodavi::cuit_check {

namespace {

constexpr std::string_view kWeights = "54327654321";
constexpr std::array<std::string_view, 7> kPrefixes{"20", "23", "24", "27", "30", "33", "34"};

// The text split into its characters.
std::vector<std::string> Characters(std::string_view text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A new entry starts at each UTF-8 lead byte, so a multibyte letter counts once. The empty
        // check gives a leading continuation byte an entry of its own.
        if (utf8::IsLeadByte(text[i]) || out.empty()) out.emplace_back();
        out.back() += text[i];
    }
    return out;
}

int DigitValue(const std::string& ch) {
    return ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9' ? ch[0] - '0' : 0;
}

}  // namespace

void Execute(std::string_view cuit, std::string& result) {
    const auto chars = Characters(cuit);
    if (chars.size() != kWeights.size()) {
        result = "F";
        return;
    }
    const std::string prefix = TrimTrailingBlanks(chars[0] + chars[1]);
    bool accepted = false;
    for (auto p : kPrefixes)
        if (prefix == p) accepted = true;
    if (!accepted) {
        result = "F";
        return;
    }
    int sum = 0;
    // Example: for 20123456786 the products give 10+0+3+4+21+24+25+24+21+16+6 = 154 = 14×11, so
    // the result is "T".
    for (size_t i = 0; i < chars.size(); ++i) sum += DigitValue(chars[i]) * (kWeights[i] - '0');
    result = sum % 11 == 0 ? "T" : "F";
}

std::string CuitText(const Money& cuit) { return field_text::NumToStr(cuit, 11, 0); }

bool IsValid(const Money& cuit) {
    std::string result;
    Execute(CuitText(cuit), result);
    return result == "T";
}

}  // namespace kodavi::cuit_check
