// Password hashing of the agents' and administrator's passwords.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "runtime/values/password_hash.h"

using namespace kodavi;

TEST(password_hash, NewKeyIsFreshPrintableAndFitsTheKeyField) {
    std::set<std::string> keys;
    for (int i = 0; i < 50; ++i) {
        std::string key = password_hash::NewKey();
        ASSERT_EQ(key.size(), 32u);
        EXPECT_TRUE(std::all_of(key.begin(), key.end(),
                                [](unsigned char c) { return std::isalnum(c); }))
            << key;
        keys.insert(key);
    }
    EXPECT_EQ(keys.size(), 50u);
}

TEST(password_hash, HashThenVerifyFollowsTheBlankRules) {
    const std::string key = password_hash::NewKey();
    const std::string stored = password_hash::Hash("  Clave 7  ", key);
    EXPECT_LE(stored.size(), 127u);  // fits AgentesSellosClave
    EXPECT_EQ(stored.find("Clave"), std::string::npos);
    EXPECT_EQ(stored.rfind("$argon2id$", 0), 0u);
    struct Case {
        const char* typed;
        bool matches;
    } cases[] = {
        {"Clave 7", true},      // stored without its blanks
        {"Clave 7    ", true},  // trailing blanks of the typed text do not count
        {"  Clave 7", true},    // nor do leading ones: trimmed as the stored one was
        {"clave 7", false},     // case counts
        {"Clave 8", false},
        {"Clave7", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(password_hash::Verify(c.typed, key, stored), c.matches) << '"' << c.typed << '"';

    // The key takes part: the right password under another key fails.
    EXPECT_FALSE(password_hash::Verify("Clave 7", password_hash::NewKey(), stored));
    EXPECT_FALSE(password_hash::Verify("Clave 7", "", stored));
}

TEST(password_hash, SamePasswordNeverGivesTheSameStoredText) {
    const std::string key = password_hash::NewKey();
    std::string a = password_hash::Hash("secreto", key);
    std::string b = password_hash::Hash("secreto", key);
    std::string c = password_hash::Hash("secreto", password_hash::NewKey());
    EXPECT_NE(a, b);
    EXPECT_NE(a, c);
    EXPECT_TRUE(password_hash::Verify("secreto", key, a));
    EXPECT_TRUE(password_hash::Verify("secreto", key, b));
}

TEST(password_hash, LongAndAccentedPasswordsAndOddStoredTexts) {
    const std::string key = password_hash::NewKey();
    const std::string longPw(32, 'x');
    EXPECT_TRUE(password_hash::Verify(longPw, key, password_hash::Hash(longPw, key)));
    EXPECT_FALSE(password_hash::Verify(longPw + "x", key, password_hash::Hash(longPw, key)));
    EXPECT_TRUE(password_hash::Verify("contraseña", key, password_hash::Hash("contraseña", key)));

    // A blank stored password stands for an empty one.
    EXPECT_TRUE(password_hash::Verify("", key, ""));
    EXPECT_TRUE(password_hash::Verify("   ", key, "   "));
    EXPECT_FALSE(password_hash::Verify("x", key, ""));
    // Text that is not a hash of ours (an old enciphered value, the password
    // itself, something too long) never matches.
    EXPECT_FALSE(password_hash::Verify("secreto", key, "secreto"));
    EXPECT_FALSE(password_hash::Verify("secreto", key, "3F2A9C"));
    EXPECT_FALSE(password_hash::Verify("secreto", key, std::string(300, '$')));
    // An empty password is stored as a hash too, not as a blank.
    std::string empty = password_hash::Hash("   ", key);
    EXPECT_FALSE(empty.empty());
    EXPECT_TRUE(password_hash::Verify("", key, empty));
    EXPECT_FALSE(password_hash::Verify("a", key, empty));
}
