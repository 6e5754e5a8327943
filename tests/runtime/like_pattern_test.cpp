// Text filters of the selection prompts: the pattern made from what the user
// typed and the Like matcher.
#include <gtest/gtest.h>

#include "runtime/values/like_pattern.h"

namespace kodavi {
namespace {

TEST(LikeToPattern, FindsTheTrimmedTextAnywhereWithPercentAndUnderscore) {
    EXPECT_EQ(field_text::LikeToPattern("  juan  "), "*juan*");
    EXPECT_EQ(field_text::LikeToPattern("50%_x"), "*50*?x*");
    EXPECT_EQ(field_text::LikeToPattern(""), "**");
    EXPECT_EQ(field_text::LikeToPattern("   "), "**");
}

TEST(LikeMatch, TableOfCases) {
    struct Case {
        const char* text;
        const char* pattern;
        bool match;
    };
    const Case cases[] = {
        {"CASADO", "*CAS*", true},
        {"CASADO", "*cas*", false},  // exact case: the prompt puts both in capitals
        {"", "**", true},
        {"", "?", false},
        {"ABC", "A?C", true},
        {"AC", "A?C", false},
        {"A1C", "A#C", true},
        {"ABC", "A#C", false},
        {"B", "[A-C]", true},
        {"D", "[A-C]", false},
        {"D", "[!A-C]", true},
        {"B", "[!A-C]", false},
        {"B", "[C-A]", true},      // a range written backwards
        {"-", "[A-]", true},       // "-" last stands for itself
        {"X", "[XYZ]", true},
        {"AB", "A[]B", true},      // empty brackets match nothing
        {"[", "[[]", true},        // a "[" inside a list
        {"A[B", "*[*", true},      // a "[" never closed stands for itself
        {"AB", "*[*", false},
        {"A[", "A[", true},
        {"A[B-C", "*[B-*", true},
        {"A]B", "*]*", true},      // "]" outside a list stands for itself
        {"AXXXB", "A*B", true},
        {"AXXXBC", "A*B", false},
        {"ABAB", "*AB", true},
        {"AAB", "*A?", true},
        {"MISSISSIPPI", "*SS*SS*", true},
        {"MISSISSIPPI", "*SS*SS*SS*", false},
        {"ÑANDÚ", "*ÑAN*", true},
        {"ÑANDU", "?ANDU", true},   // a two-byte letter is one character
        {"JOSÉ", "JOS[ÉE]", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LikeMatch(c.text, c.pattern), c.match) << c.text << " Like " << c.pattern;
}

TEST(LikeMatch, TypedTextIsAlwaysAValidPattern) {
    // Whatever the user types builds a pattern that can be applied.
    for (const char* typed : {"[", "]", "[!", "a-", "[a-", "%[%", "\\", "'", "\"", ";--"})
        EXPECT_NO_THROW(LikeMatch("ALGO", field_text::LikeToPattern(typed))) << typed;
    EXPECT_TRUE(LikeMatch("PEREZ [H]", field_text::LikeToPattern("[")));
    EXPECT_TRUE(LikeMatch("O'HARA", field_text::LikeToPattern("'")));
}

TEST(UpperTrimmed, CapitalsIncludingAccentsWithoutTrailingBlanks) {
    EXPECT_EQ(UpperTrimmed("josé ñandú  "), "JOSÉ ÑANDÚ");
    EXPECT_EQ(UpperTrimmed("   "), "");
    EXPECT_EQ(UpperTrimmed("  a"), "  A");
}

}  // namespace
}  // namespace kodavi
