/*
 * Adds up printable characters, each weighted by its 1-based position. For "AB" the sum grows by
 * 1×65 + 2×66 = 197.
 */
#include "deeds/char_checksum.h"

namespace kodavi::char_checksum {

void Execute(std::string_view text, Money& sum) {
    int64_t total = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const int code = static_cast<unsigned char>(text[i]);
        if (code > 31 && code < 127) total += static_cast<int64_t>(i + 1) * code;
    }
    sum += Money::fromInt(total);
}

}  // namespace kodavi::char_checksum
