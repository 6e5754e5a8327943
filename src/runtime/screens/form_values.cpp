/*
 * Turns field text into numbers bounded by the field's size, beeping whenever a value has to be
 * clamped. ValShort and ValLong round to a whole number through readWhole. ValDouble and
 * ValCurrency cut the text to the field's decimals through readBounded. ValPicture first strips
 * the text by an edit picture. Text with no number reads as 0. FindStep looks up a sorted table,
 * and ModeText looks up a fixed table of mode names.
 */
#include "runtime/screens/form_values.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/values/decimal_text.h"
#include "runtime/screens/screen_host.h"

namespace kodavi::form_helpers {

namespace {

// The text rounded to a whole number, clamped to
// -(10^(digits-1) - 1) .. 10^digits - 1 and to [lo, hi], with a beep.
int64_t readWhole(std::string_view text, int digits, int64_t lo, int64_t hi) {
    auto d = dec::parse(text);
    // Text with no number reads as 0 without a beep.
    if (!d) return 0;
    // Digits are kept to 1..18 so that 10^digits fits in int64.
    digits = std::clamp(digits, 1, 18);
    const dec::Decimal whole = dec::roundAt(*d, 0, dec::RoundMode::HalfEven);
    int64_t power = 1;
    for (int i = 0; i < digits; ++i) power *= 10;
    // Example with 3 digits: top is 999 and bottom is -99, since the sign takes one position.
    // "1234.5" rounds to 1234 and is clamped to 999 with a beep. Half-even rounding makes "2.5"
    // read as 2.
    const int64_t top = power - 1;
    const int64_t bottom = -(power / 10 - 1);
    auto v = dec::toScaled(whole, 0);
    int64_t value;
    if (!v) {
        // A value too large even for int64 goes to the limit of its sign.
        value = whole.neg ? bottom : top;
        Beep();
    } else if (*v > top) {
        value = top;
        Beep();
    } else if (*v < bottom) {
        value = bottom;
        Beep();
    } else {
        value = *v;
    }
    // The type's own range applies last. ValShort with 6 digits allows 999999, but the result is
    // then clamped to 32767.
    if (value > hi || value < lo) {
        value = std::clamp(value, lo, hi);
        Beep();
    }
    return value;
}

// The text cut to `decimals` and clamped to the field; nullopt for no number.
// Limits: 10^whole - unit and -(10^(whole-1) - unit), unit = 10^-decimals.
std::optional<dec::Decimal> readBounded(std::string_view text, int length, int decimals) {
    auto d = dec::parse(text);
    if (!d) return std::nullopt;
    decimals = std::max(decimals, 0);
    // The length counts the decimal point, so length 7 with 2 decimals leaves 4 whole digits.
    int whole = decimals > 0 ? length - decimals - 1 : length;
    if (whole < 1) whole = 1;
    // Extra decimals are cut toward zero, never rounded, so 1.239 with 2 decimals reads as 1.23.
    const dec::Decimal cut = dec::roundAt(*d, decimals, dec::RoundMode::TowardZero);
    auto limitText = [&](int digits) {
        // 10^digits - 10^-decimals as "99..9.99..9"
        std::string s(static_cast<size_t>(std::max(digits, 0)), '9');
        if (s.empty()) s = "0";
        if (decimals > 0) s += "." + std::string(static_cast<size_t>(decimals), '9');
        return *dec::parse(s);
    };
    // The count of digits before the point; zero, and values below 1, give 0 or less.
    const int intDigits = cut.isZero() ? 0 : static_cast<int>(cut.digits.size()) + cut.exp;
    // Example: length 7 with 2 decimals and the text 12345.678. The cut value 12345.67 has 5 whole
    // digits, more than the 4 allowed, so it becomes 9999.99 with a beep.
    if (!cut.neg && intDigits > whole) {
        Beep();
        return limitText(whole);
    }
    // A negative value gets one digit fewer because of its sign, so with 4 whole digits the floor
    // is -999.99. With one whole digit and no decimals, the limit is 0, left positive.
    if (cut.neg && intDigits > whole - 1) {
        Beep();
        dec::Decimal low = limitText(whole - 1);
        low.neg = !low.isZero();
        return low;
    }
    return cut;
}

}  // namespace

int16_t ValShort(std::string_view text, int digits, int /*decimals*/) {
    return static_cast<int16_t>(readWhole(text, digits, std::numeric_limits<int16_t>::min(),
                                          std::numeric_limits<int16_t>::max()));
}

int32_t ValLong(std::string_view text, int digits, int /*decimals*/) {
    return static_cast<int32_t>(readWhole(text, digits, std::numeric_limits<int32_t>::min(),
                                          std::numeric_limits<int32_t>::max()));
}

double ValDouble(std::string_view text, int length, int decimals) {
    auto v = readBounded(text, length, decimals);
    return v ? dec::toDouble(*v) : 0.0;
}

Money ValCurrency(std::string_view text, int length, int decimals) {
    // Money keeps four decimals, so a larger number of requested decimals is capped at four.
    auto v = readBounded(text, length, std::min(decimals, 4));
    if (!v) return Money();
    auto raw = dec::toScaled(*v, 4);
    // A value whose scaled 64-bit raw form overflows goes to the int64 limit of its sign, with a
    // beep.
    if (!raw) {
        Beep();
        return Money::fromRaw(v->neg ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max());
    }
    return Money::fromRaw(*raw);
}

double ValPicture(std::string_view text, std::string_view picture) {
    std::string taken;
    size_t t = 0;
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // The picture and the text are walked together, stopping at the end of either or at ';'.
    // Example: picture "#,##0.00" with text "1,234.50" takes "1234.50", which reads as 1234.5.
    for (size_t p = 0; p < picture.size() && t < text.size(); ++p) {
        const char pc = picture[p];
        if (pc == ';') break;
        switch (pc) {
            case '0':
            // '0' and '.' take the next character whatever it is; '#' takes it only when it is a
            // digit, else the picture moves on without using any text.
            case '.': taken += text[t++]; break;
            case '#':
                if (isDigit(text[t])) taken += text[t++];
                break;
            case ',':
                // ',' skips a separator in the text but leaves a digit in place.
                if (!isDigit(text[t])) ++t;
                break;
            case '\\': break;
            default:
                // Any other picture character is a literal and is skipped in the text only when it
                // matches.
                if (text[t] == pc) ++t;
                break;
        }
    }
    // Read the leading number of what was taken, blanks ignored.
    std::string s;
    for (char c : taken) {
        if (c != ' ' && c != '\t') s += c;
    }
    size_t end = 0;
    if (end < s.size() && (s[end] == '-' || s[end] == '+')) ++end;
    while (end < s.size() && isDigit(s[end])) ++end;
    // A fraction is read only directly after the digits; any other character ends the number.
    if (end < s.size() && s[end] == '.') {
        ++end;
        while (end < s.size() && isDigit(s[end])) ++end;
    }
    auto d = dec::parse(s.substr(0, end));
    return d ? dec::toDouble(*d) : 0.0;
}

double FindStep(std::span<const double> ascending, double value) {
    for (size_t i = 0; i < ascending.size(); ++i) {
        // Returns the step just below the first step that is not less than the value. With steps
        // 10, 20, 30, a value of 25 gives 20, while 10 or less gives 0. A value above every step
        // also gives 0.
        if (!(ascending[i] < value)) return i > 0 ? ascending[i - 1] : 0.0;
    }
    return 0.0;
}

std::string ModeText(int language, std::string_view mode) {
    static const char* const kNames[6][5] = {
        {"INS", "UPD", "DLT", "DSP", "QRY"},
        {"Add", "Update", "Delete", "Display", "Query"},
        {"Inserta", "Actualiza", "Elimina", "Visualizar", "Selecciona"},
        {"Inserir", "Atualizar", "Eliminar", "Visualizar", "Selecionar"},
        {"Inserim.", "Variazione", "Eliminaz", "Visualizzare", "Selezione"},
        {"新增", "修改", "删除", "显示", "查询"},
    };
    // A language outside 0..5 uses row 2.
    if (language < 0 || language > 5) language = 2;
    int index = 0;
    // The search stops at the fourth code, so an unknown code names the display mode.
    while (index < 3 && mode != kNames[0][index]) ++index;
    return kNames[language][index];
}

// Reads the mode's code through Text() and names it as the other overload does.
std::string ModeText(int language, const ScreenMode& mode) { return ModeText(language, mode.Text()); }

}  // namespace kodavi::form_helpers
