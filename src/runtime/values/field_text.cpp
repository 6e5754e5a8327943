/*
 * Turns numbers into display text by pictures and by fixed widths, rounds and cuts numbers and
 * money on their decimal digits, reads dates and times from typed text, and provides a few small
 * helpers. Number formatting goes through dec::Decimal: each input (double, Money, Value) becomes
 * a Decimal, formatDecimal picks the picture section by sign, and formatSection scales, rounds and
 * lays the digits into the picture's slots. Date reading runs CharToDate first, which pads and
 * widens the text and picture, then StrToDateTime, which drops the separators from both and reads
 * each field at the position its letters hold in the compacted picture. The sleep handler is one
 * process-wide slot that Sleep reads and SetSleepHandler swaps.
 */
#include "runtime/values/field_text.h"

#include <QString>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "runtime/values/clock.h"
#include "runtime/values/decimal_text.h"
#include "runtime/values/regional.h"
#include "runtime/values/text_functions.h"
#include "runtime/values/date_rules.h"
#include "runtime/values/trim.h"

namespace kodavi::field_text {

namespace {

// Upper-cases byte by byte with std::toupper, so it only serves ASCII text: picture letters, date
// texts and the A/P time markers.
std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// --- Number pictures -----------------------------------------------------------

enum class ItemKind { Zero, Hash, Point, Comma, Percent, Literal };
// One element of a picture section; text holds the characters of a Literal and stays empty for the
// other kinds.
struct Item {
    ItemKind kind;
    std::string text;  // for literals
};

// Splits at each ";" outside double quotes; a backslash keeps the next character in the same
// section, so "0\;0;(0)" gives "0\;0" and "(0)". Quotes and backslashes stay in the text for
// tokenize to read, and an empty picture still gives one empty section.
std::vector<std::string> splitSections(std::string_view picture) {
    std::vector<std::string> sections(1);
    bool quoted = false;
    for (size_t i = 0; i < picture.size(); ++i) {
        char c = picture[i];
        if (c == '"') quoted = !quoted;
        if (!quoted && c == '\\' && i + 1 < picture.size()) {
            sections.back() += c;
            sections.back() += picture[++i];
            continue;
        }
        if (!quoted && c == ';') {
            sections.emplace_back();
            continue;
        }
        sections.back() += c;
    }
    return sections;
}

// Only the first "." is the decimal point; later ones print as dots. A quoted run becomes one
// literal without its quotes (an unclosed quote runs to the end), and a backslash at the very end
// is dropped.
std::vector<Item> tokenize(std::string_view section) {
    std::vector<Item> items;
    bool seenPoint = false;
    for (size_t i = 0; i < section.size(); ++i) {
        char c = section[i];
        switch (c) {
            case '0': items.push_back({ItemKind::Zero, {}}); break;
            case '#': items.push_back({ItemKind::Hash, {}}); break;
            case '.':
                if (seenPoint) {
                    items.push_back({ItemKind::Literal, "."});
                } else {
                    items.push_back({ItemKind::Point, {}});
                    seenPoint = true;
                }
                break;
            case ',': items.push_back({ItemKind::Comma, {}}); break;
            case '%': items.push_back({ItemKind::Percent, {}}); break;
            case '\\':
                if (i + 1 < section.size()) items.push_back({ItemKind::Literal, std::string(1, section[++i])});
                break;
            case '"': {
                size_t end = section.find('"', i + 1);
                if (end == std::string_view::npos) end = section.size();
                items.push_back({ItemKind::Literal, std::string(section.substr(i + 1, end - i - 1))});
                i = end;
                break;
            }
            default: items.push_back({ItemKind::Literal, std::string(1, c)}); break;
        }
    }
    return items;
}

bool isDigitItem(const Item& it) { return it.kind == ItemKind::Zero || it.kind == ItemKind::Hash; }

// One picture section applied to a non-negative decimal.
std::string formatSection(dec::Decimal value, std::string_view section) {
    const std::vector<Item> items = tokenize(section);
    // point stays at items.size() when the section has no decimal point, so every digit slot then
    // counts as an integer slot.
    size_t point = items.size();
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].kind == ItemKind::Point) {
            point = i;
            break;
        }
    }
    std::vector<size_t> intSlots, fracSlots;
    bool grouping = false;
    int scaling = 0, percent = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (isDigitItem(items[i])) (i < point ? intSlots : fracSlots).push_back(i);
        if (items[i].kind == ItemKind::Percent) ++percent;
    }
    // Only commas left of the point count. A comma with digit slots on both sides turns on
    // grouping wherever it stands ("#,##0"); a comma after the last integer slot scales instead
    // ("0," or "0,,"); a comma before every slot does nothing.
    for (size_t i = 0; i < point; ++i) {
        if (items[i].kind != ItemKind::Comma) continue;
        bool before = !intSlots.empty() && intSlots.front() < i;
        bool after = !intSlots.empty() && intSlots.back() > i;
        if (before && after) {
            grouping = true;
        } else if (before) {
            ++scaling;  // a comma right of the last digit divides by a thousand
        }
    }
    // Each "%" multiplies by 100 and each scaling comma divides by 1000 by moving the exponent:
    // 0.256 with "0%" gets exp +2, so 25.6 rounds to "26%"; 1234567 with "0,," gets exp -6, so
    // 1.234567 rounds to "1". A section without digit slots leaves the value as it is.
    if (!intSlots.empty() || !fracSlots.empty()) value.exp += 2 * percent - 3 * scaling;

    const int decimals = static_cast<int>(fracSlots.size());
    // Rounds to exactly as many decimals as the section has decimal slots; toPlain then pads with
    // zeros, so fracDigits holds one digit per slot.
    const dec::Decimal rounded = dec::roundAt(value, decimals, dec::RoundMode::HalfAwayFromZero);
    std::string plain = dec::toPlain(rounded, decimals);
    std::string intDigits = plain.substr(0, plain.find('.'));
    std::string fracDigits = plain.find('.') == std::string::npos ? "" : plain.substr(plain.find('.') + 1);
    // A zero integer part becomes empty so that "#" slots show nothing: 0.5 with "#.00" gives
    // ".50".
    if (intDigits == "0") intDigits.clear();

    // minInt counts the slots from the first "0" to the last integer slot; that many digits are
    // always shown, padded with leading zeros: 7 with "#00" gives "07".
    size_t minInt = 0;
    for (size_t k = 0; k < intSlots.size(); ++k) {
        if (items[intSlots[k]].kind == ItemKind::Zero) {
            minInt = intSlots.size() - k;
            break;
        }
    }
    if (intDigits.size() < minInt) intDigits.insert(0, minInt - intDigits.size(), '0');
    // Commas go in every three digits counted from the right, after zero padding, so padding zeros
    // are grouped too: "1234567" becomes "1,234,567".
    if (grouping) {
        std::string g;
        const size_t n = intDigits.size();
        for (size_t i = 0; i < n; ++i) {
            if (i > 0 && (n - i) % 3 == 0) g += ',';
            g += intDigits[i];
        }
        intDigits = g;
    }

    // Digits of each integer slot, filled from the right; extra digits go to
    // the first slot.
    std::vector<std::string> slotText(intSlots.size());
    // With grouping the whole grouped text goes into the first slot and the other integer slots
    // print nothing, so the picture's integer slots only matter through minInt.
    if (grouping) {
        if (!slotText.empty()) slotText[0] = intDigits;
    } else {
        // Otherwise slot k takes the digit at len - n + k, and the first slot also takes every
        // digit further left: "12345" in two slots gives "1234" and "5"; "5" in three slots leaves
        // the first two empty.
        const long n = static_cast<long>(intSlots.size());
        const long len = static_cast<long>(intDigits.size());
        for (long k = 0; k < n; ++k) {
            const long idx = len - n + k;
            if (k == 0 && idx >= 0) {
                slotText[0] = intDigits.substr(0, static_cast<size_t>(idx + 1));
            } else if (idx >= 0) {
                slotText[static_cast<size_t>(k)] = std::string(1, intDigits[static_cast<size_t>(idx)]);
            }
        }
    }
    // Trailing "#" decimals drop their zeros.
    long lastFrac = -1;
    // lastFrac is the last decimal slot that is a "0" or holds a non-zero digit; decimals after it
    // are left out while zeros before it stay: 1.5 with "0.0##" gives "1.5", 1.05 with "0.##"
    // gives "1.05".
    for (size_t k = 0; k < fracSlots.size(); ++k) {
        if (items[fracSlots[k]].kind == ItemKind::Zero || (k < fracDigits.size() && fracDigits[k] != '0'))
            lastFrac = static_cast<long>(k);
    }

    std::string out;
    size_t intIndex = 0, fracIndex = 0;
    // Literals, "%" and the point print where they stand, commas print nothing of their own, and
    // each digit slot prints its slotText or its decimal in picture order.
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        switch (it.kind) {
            case ItemKind::Zero:
            case ItemKind::Hash:
                if (i < point) {
                    out += slotText[intIndex++];
                } else {
                    if (static_cast<long>(fracIndex) <= lastFrac && fracIndex < fracDigits.size())
                        out += fracDigits[fracIndex];
                    ++fracIndex;
                }
                break;
            case ItemKind::Point:
                if (intSlots.empty()) out += intDigits;  // no integer slot: the digits go before the point
                out += '.';
                break;
            case ItemKind::Comma: break;
            case ItemKind::Percent: out += '%'; break;
            case ItemKind::Literal: out += it.text; break;
        }
    }
    return out;
}

// An empty picture gives the plain decimal text with its sign. Each section is formatted with the
// magnitude, so the sign shows only through the choice of section or the "-" added below.
std::string formatDecimal(const dec::Decimal& value, std::string_view picture) {
    if (picture.empty()) return dec::toPlain(value);
    const std::vector<std::string> sections = splitSections(picture);
    dec::Decimal magnitude = value;
    magnitude.neg = false;
    // A third section applies to zero only when it is non-empty; "0;(0);" formats zero with the
    // first section.
    if (value.isZero() && sections.size() >= 3 && !sections[2].empty()) return formatSection(magnitude, sections[2]);
    if (value.neg) {
        // A non-empty second section replaces the sign: -5 with "0;(0)" gives "(5)"; without one,
        // the first section gets a leading "-".
        if (sections.size() >= 2 && !sections[1].empty()) return formatSection(magnitude, sections[1]);
        return "-" + formatSection(magnitude, sections[0]);
    }
    return formatSection(magnitude, sections[0]);
}

// Chooses how many decimals fit the width before rounding; intLen counts the integer digits and
// the minus sign, and a decimal part needs its digits plus the point.
std::string numToStr(const dec::Decimal& value, int width, int decimals) {
    if (width <= 0) return {};
    const int intLen = value.integerDigits() + (value.neg ? 1 : 0);
    const int needed = intLen + (decimals > 0 ? decimals + 1 : 0);
    // When the text would be too wide, keep as many decimals as fit after the point; with no room
    // for one, show none; when even the integer part is too wide, a negative count rounds the
    // excess digits away. 3.14159 in width 4 with 3 decimals gets 4 - 1 - 1 = 2 decimals and
    // "3.14".
    if (width < needed) {
        if (width - intLen - 1 >= 1) {
            decimals = width - intLen - 1;
        } else if (intLen <= width) {
            decimals = 0;
        } else {
            decimals = width - intLen;
        }
    }
    const dec::Decimal r = dec::roundAt(value, decimals, dec::RoundMode::HalfUp);
    std::string text = dec::toPlain(r, decimals > 0 ? decimals : 0);
    // Rounding can add a digit and a negative count still prints every integer digit, so a text
    // longer than width is cut to its leftmost characters; a shorter one is padded with blanks on
    // the left.
    if (static_cast<int>(text.size()) > width) return text.substr(0, static_cast<size_t>(width));
    return text_functions::PadL(text, width, " ");
}

// Currency holds four implied decimals, so its raw count is read exactly; integers are exact too;
// every other kind goes through its double at 15 significant digits.
dec::Decimal decimalOf(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Currency: return dec::fromScaled(v.toMoney().raw(), 4);
        case Value::Kind::Integer: return dec::fromScaled(v.toInt(), 0);
        default: return dec::fromDouble(v.toDouble());
    }
}

// --- Dates ---------------------------------------------------------------------

bool isDateSeparator(char c) { return c == '/' || c == '-' || c == '.' || c == ':' || c == ' '; }

// The number at a position of the compact text ("" or no digits: nullopt).
std::optional<int> numberAt(const std::string& text, size_t pos, size_t len) {
    if (pos >= text.size()) return std::nullopt;
    std::string part = text.substr(pos, len);
    // Reads at most len characters from pos and stops at the first non-digit: "03072024" at 4 with
    // length 4 gives 2024.
    int v = 0;
    size_t digits = 0;
    for (char c : part) {
        if (c < '0' || c > '9') break;
        v = v * 10 + (c - '0');
        ++digits;
    }
    if (digits == 0) return std::nullopt;
    return v;
}

int numberOrZero(const std::string& text, size_t pos, size_t len) { return numberAt(text, pos, len).value_or(0); }

bool validDayMonth(int year, int month, int day) { return Date::fromYMD(year, month, day).has_value(); }

// The picture of a text that is a time on its own, or "".
std::string timePicture(std::string_view text) {
    // Removes a trailing AM, PM, A or P in any case only when something stands before it, then
    // requires digit groups split by ":" with no group empty: "9:30 PM" gives "hh:nn", "09" gives
    // "hh", while "9", "9:" or "9.30" give "".
    std::string s = TrimWhiteSpace(text);
    // An "A"/"P" marker at the end, with or without a blank.
    std::string u = upper(s);
    for (const char* marker : {"AM", "PM", "A", "P"}) {
        std::string m(marker);
        if (u.size() > m.size() && u.compare(u.size() - m.size(), m.size(), m) == 0) {
            s = TrimWhiteSpace(s.substr(0, s.size() - m.size()));
            break;
        }
    }
    std::vector<std::string> parts(1);
    for (char c : s) {
        if (c == ':') {
            parts.emplace_back();
        } else if (c >= '0' && c <= '9') {
            parts.back() += c;
        } else {
            return "";
        }
    }
    for (const auto& p : parts) {
        if (p.empty()) return "";
    }
    if (parts.size() == 3) return "hh:nn:ss";
    if (parts.size() == 2) return "hh:nn";
    if (parts.size() == 1 && parts[0].size() == 2) return "hh";
    return "";
}

// A function-local static, so the handler lives for the whole program and is shared by every call
// of Sleep and SetSleepHandler.
SleepHandler& sleepHandler() {
    static SleepHandler handler;
    return handler;
}

}  // namespace

// --- Numbers -----------------------------------------------------------------

std::string FormatNumber(double value, std::string_view picture) {
    // Going through 15 significant digits rounds the double as the number it reads as: 1.005 with
    // "0.00" gives "1.01".
    return formatDecimal(dec::fromDouble(value), picture);
}

// Money holds four implied decimals, so its raw count formats exactly.
std::string FormatNumber(Money value, std::string_view picture) {
    return formatDecimal(dec::fromScaled(value.raw(), 4), picture);
}

std::string FormatNumber(const Value& value, std::string_view picture) {
    // A picture containing "0" or "#" never changes letter case, and ">" is checked before "<".
    if (value.kind() == Value::Kind::Text) {
        const std::string& text = value.toText();
        // A text picture (no digit positions): ">" shows the text in capitals,
        // "<" in small letters; the text is otherwise shown as it is.
        if (picture.find_first_of("0#") == std::string_view::npos) {
            if (picture.find('>') != std::string_view::npos)
                return QString::fromStdString(text).toUpper().toStdString();
            if (picture.find('<') != std::string_view::npos)
                return QString::fromStdString(text).toLower().toStdString();
        }
        auto d = dec::parse(text);
        // Text that dec::parse rejects comes back as it is, whatever the picture.
        return d ? formatDecimal(*d, picture) : text;
    }
    return formatDecimal(decimalOf(value), picture);
}

std::string NumToStr(double value, int width, int decimals) {
    return numToStr(dec::fromDouble(value), width, decimals);
}

std::string NumToStr(Money value, int width, int decimals) {
    return numToStr(dec::fromScaled(value.raw(), 4), width, decimals);
}

std::string NumToStr(const Value& value, int width, int decimals) {
    // Text comes back as it is, without padding or cutting to width.
    if (value.kind() == Value::Kind::Text) return value.toText();
    return numToStr(decimalOf(value), width, decimals);
}

double Round(double value, int decimals) {
    return dec::toDouble(dec::roundAt(dec::fromDouble(value), decimals, dec::RoundMode::HalfUp));
}

Money Round(Money value, int decimals) {
    // Money has at most four decimals, so rounding to four or more changes nothing.
    if (decimals >= 4) return value;
    const dec::Decimal r = dec::roundAt(dec::fromScaled(value.raw(), 4), decimals, dec::RoundMode::HalfUp);
    auto raw = dec::toScaled(r, 4);
    // When the rounded amount does not fit in 64 bits at four decimals, the amount is returned
    // unrounded.
    return raw ? Money::fromRaw(*raw) : value;
}

double Truncate(double value, int decimals) {
    // Negative counts become 0, so Truncate never cuts to tens or hundreds: Truncate(-2.789, 1)
    // gives -2.7.
    if (decimals < 0) decimals = 0;
    return dec::toDouble(dec::roundAt(dec::fromDouble(value), decimals, dec::RoundMode::TowardZero));
}

// The count is clamped to 0..4, the decimals Money can hold, and the cutting is done by
// Money::truncate.
Money Truncate(Money value, int decimals) { return value.truncate(std::clamp(decimals, 0, 4)); }

std::string DecimalSeparator() { return Regional().decimalSeparator; }

std::string ConvertDecimalPoint(std::string_view fromIn, std::string_view toIn, std::string_view text) {
    std::string from(fromIn), to(toIn);
    // "W" stands for the regional decimal separator on either side; when both sides are "W"
    // nothing is replaced and the text comes back unchanged.
    if (to == "W" && from != "W") to = DecimalSeparator();
    if (from == "W" && to != "W") from = DecimalSeparator();
    std::string out(text);
    // Only the first character of each side is used, and an empty side leaves the text unchanged.
    if (from == to || from.empty() || to.empty()) return out;
    const char srcDec = from[0], dstDec = to[0];
    // Each side's thousands separator is "," when its decimal separator is "." and "." otherwise.
    const char srcThousands = srcDec == '.' ? ',' : '.';
    const char dstThousands = dstDec == '.' ? ',' : '.';
    size_t start = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] == srcThousands) {
            out[i] = dstThousands;
            start = i + 1;
        }
    }
    // Every source thousands separator is replaced first and start moves past the last one,
    // because the new thousands character can equal the source decimal one. "1.234,5" from "," to
    // ".": the dot becomes a comma giving "1,234,5", start is 2, and the comma found from there,
    // at 5, becomes "." for "1,234.5".
    const size_t pos = out.find(srcDec, start);
    if (pos != std::string::npos) out[pos] = dstDec;
    return out;
}

// --- Dates -------------------------------------------------------------------

Date StrToDateTime(std::string_view textIn, std::string_view pictureIn, Date reference, bool& error) {
    // Leading separators are skipped before the blank test, so a text of only separators and
    // blanks, such as "  /  /    ", also gives the empty date without error.
    size_t first = 0;
    while (first < textIn.size() && isDateSeparator(textIn[first])) ++first;
    if (TrimWhiteSpace(textIn.substr(first)).empty()) {
        error = false;
        return Date();
    }
    error = false;

    // Pad one-character parts with a leading zero, then drop every separator.
    const std::string rawText = upper(TrimWhiteSpace(textIn));
    // Each part between separators gets a leading zero when it is one character long, then the
    // separators are dropped: "3/7/2024 9:05 pm" becomes "030720240905PM".
    std::string text;
    {
        std::string part;
        auto flush = [&]() {
            if (part.size() == 1) text += '0';
            text += part;
            part.clear();
        };
        for (char c : rawText) {
            if (isDateSeparator(c)) {
                flush();
            } else {
                part += c;
            }
        }
        flush();
    }
    // Separators are dropped from the picture too, so each letter group's position in picture is
    // the position of its digits in text: "DD/MM/YYYY HH:NN" becomes "DDMMYYYYHHNN".
    std::string picture;
    for (char c : upper(TrimWhiteSpace(pictureIn))) {
        if (!isDateSeparator(c)) picture += c;
    }

    const bool hasYYYY = picture.find("YYYY") != std::string::npos;
    const bool hasYY = picture.find("YY") != std::string::npos;
    // A "YY" picture against a text exactly two characters longer is an error: "DDMMYY" against
    // "03072024". CharToDate widens the picture to "YYYY" first when the year it finds is 100 or
    // more.
    if (hasYY && !hasYYYY && text.size() == picture.size() + 2) {
        error = true;
        return Date();
    }

    const size_t dPos = picture.find("DD");
    const size_t mPos = picture.find("MM");
    const size_t yPos = hasYYYY ? picture.find("YYYY") : picture.find("YY");
    const size_t yLen = hasYYYY ? 4 : 2;

    double serial = Date::kEmptySerial;
    // The date part is read only when the picture has day, month and year; otherwise serial keeps
    // Date::kEmptySerial and only a time is added.
    if (dPos != std::string::npos && mPos != std::string::npos && yPos != std::string::npos) {
        const int day = numberOrZero(text, dPos, 2);
        const int month = numberOrZero(text, mPos, 2);
        const auto yearRead = numberAt(text, yPos, yLen);
        int year = yearRead.value_or(0);
        const bool twoDigitYear = year >= 0 && year <= 99;
        // Any year read as 0..99, even from a "YYYY" picture such as "0025", is widened: 25 gives
        // 2025, 40 gives 1940.
        if (twoDigitYear) year += year < 40 ? 2000 : 1900;
        // A missing year or a day or month out of range is an error; a day beyond its month, such
        // as 31 with month 04, is rejected here or by fromYMD below.
        if (!yearRead || day < 1 || day > 31 || month < 1 || month > 12 ||
            (!validDayMonth(year, month, day) && !validDayMonth(year, day, month))) {
            error = true;
            return Date();
        }
        // With a reference whose year is 1925 and whose day and month match the text's, a typed
        // "25" first becomes 2025 and then takes back 1925.
        if (twoDigitYear && !reference.isEmpty() && reference.day() == day && reference.month() == month &&
            reference.year() % 100 == year % 100) {
            year = reference.year();
        }
        auto d = Date::fromYMD(year, month, day);
        if (!d) {
            error = true;
            return Date();
        }
        serial = d->serial();
    }

    // The time is read only when the picture has "HH"; minutes and seconds are 0 when their
    // letters are missing, and any field out of range sets error.
    double time = 0;
    const size_t hPos = picture.find("HH");
    if (hPos != std::string::npos) {
        const size_t nPos = picture.find("NN");
        const size_t sPos = picture.find("SS");
        int hour = numberOrZero(text, hPos, 2);
        const int minute = nPos == std::string::npos ? 0 : numberOrZero(text, nPos, 2);
        const int second = sPos == std::string::npos ? 0 : numberOrZero(text, sPos, 2);
        if (hour < 24 && minute < 60 && second < 60) {
            // Because text was upper-cased, any "P" in it moves hours below 12 to the afternoon
            // and any "A" turns 12 into 0; "12 PM" stays 12.
            if (hour < 12 && text.find('P') != std::string::npos) hour += 12;
            if (hour == 12 && text.find('A') != std::string::npos) hour = 0;
            // The time is a fraction of a day: 21:05 gives (21 * 3600 + 5 * 60) / 86400 = 0.8785.
            time = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
        } else {
            error = true;
        }
    }
    if (error) return Date();
    // For a negative serial the fraction is subtracted, so the time moves away from zero along
    // with the day.
    return Date::fromSerial(serial >= 0 ? serial + time : serial - time);
}

Date CharToDate(std::string_view textIn, std::string& picture, bool& error) {
    std::string text(textIn);
    try {
        // A text longer than ten characters with a blank followed by anything but a lone time has
        // its picture cut to the blank's position, dropping the picture's time part.
        if (text.size() > 10) {
            const size_t blank = text.find(' ');
            if (blank != std::string::npos && timePicture(text.substr(blank + 1)).empty() &&
                picture.size() > blank) {
                picture = picture.substr(0, blank);
            }
        } else {
            // A text of ten characters or less that is a time alone replaces the picture with the
            // matching "hh:nn:ss", "hh:nn" or "hh".
            const std::string tp = timePicture(text);
            if (!tp.empty()) picture = tp;
        }

        // The first of "/", "-" and "." found in the text, tried in that order, is the date
        // separator; 0 means the text has none.
        char sep = 0;
        for (char c : {'/', '-', '.'}) {
            if (text.find(c) != std::string::npos) {
                sep = c;
                break;
            }
        }
        const std::string up = upper(picture);
        const bool hasYYYY = up.find("YYYY") != std::string::npos;
        const size_t yPos = up.find("YY");
        // When the picture has "yy" but no "yyyy" and the text holds a year of 100 or more at the
        // given place, the two year letters are doubled in place, keeping their case: "dd/mm/yy"
        // becomes "dd/mm/yyyy" in the caller's picture.
        auto widenYear = [&](size_t at, size_t len) {
            if (hasYYYY || yPos == std::string::npos) return;
            const auto year = numberAt(text, at, len);
            if (year && *year >= 100) picture.insert(yPos, picture.substr(yPos, 2));
        };
        // Day then month are padded, each insert shifting the text right. With "dd/mm/yy" and
        // "3/7/2024", text[1] is "/" so the day becomes "03"; then text[4] is "/" giving
        // "03/07/2024"; the five characters at 6 read 2024 and the picture widens.
        if (sep) {
            const size_t dPos = up.find("DD");
            if (dPos != std::string::npos && dPos + 1 < text.size() && text[dPos + 1] == sep)
                text.insert(dPos, "0");
            const size_t mPos = up.find("MM");
            if (mPos != std::string::npos && mPos + 1 < text.size() && text[mPos + 1] == sep)
                text.insert(mPos, "0");
            if (yPos != std::string::npos) widenYear(yPos, 5);
        } else if (yPos != std::string::npos) {
            // Without separators in the text the year is read four digits long; a picture year at
            // 6, as in "dd/mm/yy", is read from 4, where it lies once the picture's two separators
            // are gone: "03072024" gives 2024.
            widenYear(yPos == 6 ? 4 : yPos, 4);
        }
    } catch (...) {
        // Whatever was adjusted so far is read below.
    }
    // An empty reference date means the reference-year rule of StrToDateTime does not apply here.
    return StrToDateTime(text, picture, Date(), error);
}

std::string NowText() { return date_rules::FormatDate(Clock::now(), "yyyy-MM-dd hh\\:nn\\:ss"); }

// --- Small helpers -----------------------------------------------------------

bool IsControlChar(int keyCode) { return keyCode < 32; }

std::string AfterColon(std::string_view text) {
    // A position of 0 or less means no colon was found, and the whole text comes back.
    const int pos = text_functions::InStrRev(text, ":");
    return pos > 0 ? std::string(text.substr(static_cast<size_t>(pos))) : std::string(text);
}

std::string RandomName() {
    // The generator is seeded once from std::random_device and kept between calls; the number is
    // zero-padded to five digits, so 42 gives "00042_vn".
    static std::mt19937 gen{std::random_device{}()};
    std::uniform_int_distribution<int> dist(0, 99999);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%05d_vn", dist(gen));
    return buf;
}

void Sleep(int milliseconds) {
    // A zero or negative wait returns at once without calling the handler; otherwise an installed
    // handler does the waiting instead of the thread sleeping.
    if (milliseconds <= 0) return;
    if (const auto& h = sleepHandler()) {
        h(milliseconds);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

SleepHandler SetSleepHandler(SleepHandler handler) {
    // The current handler is moved out before the new one is stored, so the caller can restore it
    // later by passing it back.
    SleepHandler previous = std::move(sleepHandler());
    sleepHandler() = std::move(handler);
    return previous;
}

}  // namespace kodavi::field_text
