#include <gtest/gtest.h>

#include <string>

#include "runtime/values/trim.h"

namespace kodavi {
namespace {

// Blanks are spaces only; white space is any of the six characters unless
// the caller names fewer (the settings reader: no vertical tab or form feed;
// the folder variables and the destination folder: blank and tab).
TEST(Trim, EachHelperTakesExactlyItsCharactersFromItsSides) {
    struct Case {
        std::string text, blanks, trailingBlanks, white, trailingWhite, blankAndTab;
    };
    const Case cases[] = {
        {"", "", "", "", "", ""},
        {"   ", "", "", "", "", ""},
        {"  a b  ", "a b", "  a b", "a b", "  a b", "a b"},
        {"\t a \t", "\t a \t", "\t a \t", "a", "\t a", "a"},
        {" a\r\n", "a\r\n", " a\r\n", "a", " a", "a\r\n"},
        {"\v\fa\f\v", "\v\fa\f\v", "\v\fa\f\v", "a", "\v\fa", "\v\fa\f\v"},
        {"ñ  ", "ñ", "ñ", "ñ", "ñ", "ñ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(TrimBlanks(c.text), c.blanks);
        EXPECT_EQ(TrimTrailingBlanks(c.text), c.trailingBlanks);
        EXPECT_EQ(TrimWhiteSpace(c.text), c.white);
        EXPECT_EQ(TrimTrailingWhiteSpace(c.text), c.trailingWhite);
        EXPECT_EQ(TrimWhiteSpace(c.text, " \t"), c.blankAndTab);
    }
    EXPECT_EQ(TrimWhiteSpace("\f a\r\n", " \t\r\n"), "\f a");
}

}  // namespace
}  // namespace kodavi
