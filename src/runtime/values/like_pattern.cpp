/*
 * Matches text against wildcard patterns and turns SQL LIKE wildcards into that pattern form. Text
 * and pattern are decoded from UTF-8 to code points, Parse turns the pattern into tokens, and
 * LikeMatch walks text and tokens together, going back to the last "*" when a token fails. Code
 * points are compared exactly, so matching is case-sensitive; UpperTrimmed upper-cases text with
 * Qt's Unicode rules.
 */
#include "runtime/values/like_pattern.h"

#include <QList>
#include <QString>
#include <utility>
#include <vector>

#include "runtime/values/trim.h"

namespace kodavi {

namespace field_text {

// Trims blanks and wraps the text in "*" so it matches anywhere: "ab%c_" gives "*ab*c?*". Other
// characters pass through, so "#", "?", "*" and "[" keep their meaning in LikeMatch.
std::string LikeToPattern(std::string_view text) {
    const std::string trimmed = TrimBlanks(text);
    std::string out = "*";
    for (char c : trimmed) out += c == '%' ? '*' : c == '_' ? '?' : c;
    out += '*';
    return out;
}

}  // namespace field_text

namespace {

// Decoding to code points lets "?" match one character of multi-byte text rather than one byte.
std::u32string Decode(std::string_view s) {
    const QString q = QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    std::u32string out;
    out.reserve(static_cast<size_t>(q.size()));
    for (char32_t c : q.toUcs4()) out.push_back(c);
    return out;
}

struct Token {
    enum Kind { Literal, AnyOne, AnyRun, Digit, Set, Nothing } kind = Literal;
    char32_t ch = 0;
    bool negated = false;
    std::vector<std::pair<char32_t, char32_t>> ranges;

    // AnyRun and Nothing never match a single character here; LikeMatch handles "*" itself.
    bool Matches(char32_t c) const {
        switch (kind) {
            case Literal: return c == ch;
            case AnyOne: return true;
            case Digit: return c >= U'0' && c <= U'9';
            case Set: {
                bool in = false;
                for (const auto& [lo, hi] : ranges)
                    if (c >= lo && c <= hi) in = true;
                return in != negated;
            }
            default: return false;
        }
    }
};

std::vector<Token> Parse(const std::u32string& p) {
    std::vector<Token> tokens;
    for (size_t i = 0; i < p.size(); ++i) {
        const char32_t c = p[i];
        Token t;
        if (c == U'?') {
            t.kind = Token::AnyOne;
        } else if (c == U'*') {
            // Consecutive "*" collapse into one token.
            if (!tokens.empty() && tokens.back().kind == Token::AnyRun) continue;
            t.kind = Token::AnyRun;
        } else if (c == U'#') {
            t.kind = Token::Digit;
        } else if (c == U'[') {
            const size_t close = p.find(U']', i + 1);
            if (close == std::u32string::npos) {
                // No closing bracket: the "[" is an ordinary character.
                t.ch = c;
            } else if (close == i + 1) {
                // "[]" matches nothing and adds no token, so "a[]b" matches as "ab".
                t.kind = Token::Nothing;
                i = close;
            } else {
                t.kind = Token::Set;
                size_t j = i + 1;
                // A leading "!" negates the set only when more follows, so "[!]" is a set holding
                // "!".
                if (p[j] == U'!' && j + 1 < close) {
                    t.negated = true;
                    ++j;
                }
                while (j < close) {
                    char32_t lo = p[j];
                    // A "-" between two characters makes a range, swapped if written backwards; at
                    // either end it is an ordinary member: "[a-]" holds "a" and "-".
                    if (j + 2 < close && p[j + 1] == U'-') {
                        char32_t hi = p[j + 2];
                        if (hi < lo) std::swap(lo, hi);
                        t.ranges.emplace_back(lo, hi);
                        j += 3;
                    } else {
                        t.ranges.emplace_back(lo, lo);
                        ++j;
                    }
                }
                i = close;
            }
        } else {
            t.ch = c;
        }
        if (t.kind != Token::Nothing) tokens.push_back(std::move(t));
    }
    return tokens;
}

}  // namespace

bool LikeMatch(std::string_view text, std::string_view pattern) {
    const std::u32string s = Decode(text);
    const std::vector<Token> tokens = Parse(Decode(pattern));
    // Wildcard matching with one backtrack point: the last "*" seen.
    size_t si = 0, ti = 0;
    // On a failed token the last "*" takes one more character and matching resumes after it: "*b"
    // against "abb" lets the star take "a", matches the first "b", fails on the second, then
    // retries with the star taking "ab".
    size_t starToken = std::string::npos, starText = 0;
    while (si < s.size()) {
        if (ti < tokens.size() && tokens[ti].kind == Token::AnyRun) {
            starToken = ti++;
            starText = si;
        } else if (ti < tokens.size() && tokens[ti].Matches(s[si])) {
            ++ti;
            ++si;
        } else if (starToken != std::string::npos) {
            ti = starToken + 1;
            si = ++starText;
        } else {
            return false;
        }
    }
    while (ti < tokens.size() && tokens[ti].kind == Token::AnyRun) ++ti;
    // Once the text runs out only trailing "*" tokens may remain, so an empty text matches only an
    // empty pattern or one made of stars.
    return ti == tokens.size();
}

// Only trailing blanks are removed before upper-casing.
std::string UpperTrimmed(std::string_view text) {
    return QString::fromStdString(TrimTrailingBlanks(text)).toUpper().toStdString();
}

}  // namespace kodavi
