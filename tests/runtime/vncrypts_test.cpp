// Password hashing of the agents' and administrator's passwords.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "runtime/values/vncrypts.h"

using namespace kodavi;

TEST(VNCryptS, NewKeyIsFreshPrintableAndFitsTheKeyField) {
    std::set<std::string> keys;
    for (int i = 0; i < 50; ++i) {
        std::string key = VNCryptS::NewKey();
        ASSERT_EQ(key.size(), 32u);
        EXPECT_TRUE(std::all_of(key.begin(), key.end(),
                                [](unsigned char c) { return std::isalnum(c); }))
            << key;
        keys.insert(key);
    }
    EXPECT_EQ(keys.size(), 50u);
}

TEST(VNCryptS, HashThenVerifyFollowsTheBlankRules) {
    const std::string key = VNCryptS::NewKey();
    const std::string stored = VNCryptS::Hash("  Clave 7  ", key);
    EXPECT_LE(stored.size(), 127u);  // fits AgentesSellosClave
    EXPECT_EQ(stored.find("Clave"), std::string::npos);
    EXPECT_EQ(stored.rfind("$argon2id$", 0), 0u);
    struct Case {
        const char* typed;
        bool matches;
    } cases[] = {
        {"Clave 7", true},      // stored without its blanks
        {"Clave 7    ", true},  // trailing blanks of the typed text do not count
        {"  Clave 7", false},   // leading blanks do
        {"clave 7", false},     // case counts
        {"Clave 8", false},
        {"Clave7", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VNCryptS::Verify(c.typed, key, stored), c.matches) << '"' << c.typed << '"';

    // The key takes part: the right password under another key fails.
    EXPECT_FALSE(VNCryptS::Verify("Clave 7", VNCryptS::NewKey(), stored));
    EXPECT_FALSE(VNCryptS::Verify("Clave 7", "", stored));
}

TEST(VNCryptS, SamePasswordNeverGivesTheSameStoredText) {
    const std::string key = VNCryptS::NewKey();
    std::string a = VNCryptS::Hash("secreto", key);
    std::string b = VNCryptS::Hash("secreto", key);
    std::string c = VNCryptS::Hash("secreto", VNCryptS::NewKey());
    EXPECT_NE(a, b);
    EXPECT_NE(a, c);
    EXPECT_TRUE(VNCryptS::Verify("secreto", key, a));
    EXPECT_TRUE(VNCryptS::Verify("secreto", key, b));
}

TEST(VNCryptS, LongAndAccentedPasswordsAndOddStoredTexts) {
    const std::string key = VNCryptS::NewKey();
    const std::string longPw(32, 'x');
    EXPECT_TRUE(VNCryptS::Verify(longPw, key, VNCryptS::Hash(longPw, key)));
    EXPECT_FALSE(VNCryptS::Verify(longPw + "x", key, VNCryptS::Hash(longPw, key)));
    EXPECT_TRUE(VNCryptS::Verify("contraseña", key, VNCryptS::Hash("contraseña", key)));

    // A blank stored password stands for an empty one.
    EXPECT_TRUE(VNCryptS::Verify("", key, ""));
    EXPECT_TRUE(VNCryptS::Verify("   ", key, "   "));
    EXPECT_FALSE(VNCryptS::Verify("x", key, ""));
    // Text that is not a hash of ours (an old enciphered value, the password
    // itself, something too long) never matches.
    EXPECT_FALSE(VNCryptS::Verify("secreto", key, "secreto"));
    EXPECT_FALSE(VNCryptS::Verify("secreto", key, "3F2A9C"));
    EXPECT_FALSE(VNCryptS::Verify("secreto", key, std::string(300, '$')));
    // An empty password is stored as a hash too, not as a blank.
    std::string empty = VNCryptS::Hash("   ", key);
    EXPECT_FALSE(empty.empty());
    EXPECT_TRUE(VNCryptS::Verify("", key, empty));
    EXPECT_FALSE(VNCryptS::Verify("a", key, empty));
}

TEST(VNCryptS, TrimHelpers) {
    EXPECT_EQ(VNCryptS::TrimBlanks("  a b  "), "a b");
    EXPECT_EQ(VNCryptS::TrimBlanks("   "), "");
    EXPECT_EQ(VNCryptS::TrimTrailingBlanks("  a b  "), "  a b");
    EXPECT_EQ(VNCryptS::TrimTrailingBlanks(""), "");
}
