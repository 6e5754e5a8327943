/*
 * Tests the pull reader over parsed parameter documents. Stream flattens a whole walk into
 * "name=value" strings, with end tags marked by a leading "/", so a full node sequence can be
 * checked in one assertion. The tests cover which nodes a walk visits, forward search with
 * MoveToStartElement, exact name matching, and decoding of declared encodings. They also cover the
 * status a document gets when it is malformed, missing, oversized, wrongly encoded or nested too
 * deeply, and check that such a document reads as empty.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "parameters/param_reader.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

// Each Read moves one node. Per the first test, a container yields "A=" on entry and "/A=" on
// exit, while a leaf yields one entry with its text, such as "y=" for an empty element.
std::vector<std::string> Stream(const std::string& xml) {
    ParamReader r(ParamDocument::FromBytes(xml));
    std::vector<std::string> out;
    while (r.Read()) out.push_back((r.IsEndTag() ? "/" : "") + std::string(r.Name()) + "=" + std::string(r.Value()));
    return out;
}

// The expected list shows what the walk skips: the declaration, the comment, attributes and blanks
// between tags. CDATA is joined to the text around it ("z=1&2"), a leaf keeps its blanks, and B,
// holding only blanks, is a text element with no end entry.
TEST(ParamReader, VisitsContainersTwiceAndTextElementsOnce) {
    auto nodes = Stream(
        "<?xml version=\"1.0\"?>\n<R>\n  <!-- a note -->\n  <A><x> a b </x><y/><z>1<![CDATA[&2]]></z></A>\n"
        "  <B attr=\"1\">   </B>\n</R>");
    std::vector<std::string> want{"R=", "A=", "x= a b ", "y=", "z=1&2", "/A=", "B=   ", "/R="};
    EXPECT_EQ(nodes, want);
}

TEST(ParamReader, MoveToStartElementFindsTextElementsTooAndSearchesForward) {
    ParamReader r(ParamDocument::FromBytes("<R><tasaInt><Int><Tasa>1</Tasa></Int></tasaInt><Tasas/></R>"));
    // "tasaInt" and "Int" are passed over, so the search stops at the leaf itself with its text
    // ready in Value.
    ASSERT_TRUE(r.MoveToStartElement("Tasa"));
    EXPECT_EQ(r.Value(), "1");
    EXPECT_TRUE(r.MoveToStartElement("Tasas"));
    // R's start tag lies behind the reader and only its end tag is ahead. The failed search also
    // leaves the reader at the end, so the next Read returns false.
    EXPECT_FALSE(r.MoveToStartElement("R"));  // only forward, and end tags do not count
    EXPECT_FALSE(r.Read());
}

TEST(ParamReader, SearchFromTheBeginningStopsWhereTheWalkWould) {
    // Names repeat at different depths, as containers and as text; the first
    // start tag in document order is the one found, and the reader goes on
    // from there exactly as if it had walked up to it.
    const std::string xml =
        "<R><A><B><K>1</K><S><K>2</K></S></B></A><K>3</K><S>t</S><C><K>4</K><Z/></C><Z>z</Z></R>";
    auto all = Stream(xml);
    auto doc = ParamDocument::FromBytes(xml);
    // "missing" exercises the not-found path, and the other names each occur at several depths.
    for (const char* name : {"R", "A", "B", "K", "S", "C", "Z", "missing"}) {
        SCOPED_TRACE(name);
        ParamReader r(doc);
        bool found = r.MoveToStartElement(name);
        // rfind(prefix, 0) == 0 is a prefix test. Because end entries start with "/", only start
        // visits can match, and the trailing "=" stops "K" from matching a longer name.
        auto first = std::find_if(all.begin(), all.end(),
                                  [&](const std::string& n) { return n.rfind(std::string(name) + "=", 0) == 0; });
        ASSERT_EQ(found, first != all.end());
        // HasElement must agree with a search started from the first node.
        EXPECT_EQ(doc->HasElement(name), found);
        if (!found) {
            EXPECT_FALSE(r.Read());
            continue;
        }
        // After a successful search the found node is already current, so it is recorded before
        // the loop of Reads.
        std::vector<std::string> rest{std::string(r.Name()) + "=" + std::string(r.Value())};
        while (r.Read()) rest.push_back((r.IsEndTag() ? "/" : "") + std::string(r.Name()) + "=" + std::string(r.Value()));
        EXPECT_EQ(rest, std::vector<std::string>(first, all.end()));
    }
}

TEST(ParamReader, NamesAreExact) {
    // The lowercase "acto" comes first and must be skipped, because matching is case-sensitive.
    ParamReader r(ParamDocument::FromBytes("<R><acto/><Acto>x</Acto></R>"));
    ASSERT_TRUE(r.MoveToStartElement("Acto"));
    EXPECT_EQ(r.Value(), "x");
}

TEST(ParamReader, DecodesTheDeclaredEncoding) {
    // "Ñandú €" in each encoding.
    struct Case {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\xC3\x91" "and\xC3\xBA</a>", "Ñandú"},
        {"<a>\xC3\x91" "and\xC3\xBA</a>", "Ñandú"},
        {"\xEF\xBB\xBF<a>\xC3\x91" "and\xC3\xBA</a>", "Ñandú"},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xD1" "and\xFA</a>", "Ñandú"},
        {"<?xml version='1.0' encoding='windows-1252'?><a>\xD1" "and\xFA \x80</a>", "Ñandú €"},
    };
    // Every case compares Value with the same literal, so each encoding must decode to one common
    // text form.
    for (const auto& c : cases) {
        auto doc = ParamDocument::FromBytes(c.bytes);
        ASSERT_TRUE(doc->ok()) << doc->errorText();
        ParamReader r(doc);
        ASSERT_TRUE(r.Read());
        EXPECT_EQ(r.Value(), c.text);
    }
    // An encoding name the reader does not know is refused outright, even though the body is plain
    // markup.
    auto odd = ParamDocument::FromBytes("<?xml version=\"1.0\" encoding=\"EBCDIC-XY\"?><a/>");
    EXPECT_EQ(odd->status(), ParamDocument::Status::BadEncoding);
}

TEST(ParamReader, RefusesBrokenMissingAndOversizedFiles) {
    testing::TempDir dir;
    auto truncated = ParamDocument::FromBytes("<R><A><x>1</x></A><A><x>2</x>");
    EXPECT_EQ(truncated->status(), ParamDocument::Status::Malformed);
    EXPECT_FALSE(truncated->errorText().empty());
    // A reader can still be built on a failed document, and it yields no nodes, not even those
    // that came before the break.
    ParamReader r(truncated);
    EXPECT_FALSE(r.Read());  // a broken document reads as nothing at all

    // Load on a path that does not exist reports Missing rather than Malformed.
    EXPECT_EQ(ParamDocument::Load(dir.file("none.xml"))->status(), ParamDocument::Status::Missing);

    // A sparse file just over the limit: refused before anything is read.
    std::string big = dir.file("big.xml");
    int fd = ::open(big.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    // ftruncate sets the size without writing any data, so a file one byte over the limit costs
    // nothing on disk.
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(ParamDocument::kMaxFileBytes) + 1), 0);
    ::close(fd);
    EXPECT_EQ(ParamDocument::Load(big)->status(), ParamDocument::Status::TooLarge);
}

TEST(ParamReader, RefusesBytesNotValidInTheirEncoding) {
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"declared UTF-8, Latin-1 byte", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\xD1" "and\xFA</a>"},
        {"no declaration, stray continuation byte", "<a>x\x80y</a>"},
        {"cut sequence at the end of a text", "<a>\xE2\x82</a>"},
        {"overlong form of '<'", "<a>\xC0\xBC</a>"},
        {"encoded surrogate", "<a>\xED\xA0\x80</a>"},
        {"past U+10FFFF", "<a>\xF4\x90\x80\x80</a>"},
        {"byte-order mark, then an invalid byte", "\xEF\xBB\xBF<a>\xFF</a>"},
        {"UTF-16LE with a lone surrogate", std::string("\xFF\xFE<\0a\0>\0\x00\xD8<\0/\0a\0>\0", 18)},
        {"UTF-32LE past U+10FFFF",
         std::string("<\0\0\0a\0\0\0>\0\0\0\0\0\x11\0<\0\0\0/\0\0\0a\0\0\0>\0\0\0", 32)},
    };
    for (const auto& c : cases) {
        auto doc = ParamDocument::FromBytes(c.bytes);
        EXPECT_EQ(doc->status(), ParamDocument::Status::BadEncoding) << c.name;
        // Each refused document must also read as empty through a reader.
        EXPECT_FALSE(ParamReader(doc).Read()) << c.name;
    }
    // Valid four-byte and UTF-16 text still reads.
    EXPECT_TRUE(ParamDocument::FromBytes("<a>\xF0\x9F\x98\x80</a>")->ok());
    // The explicit length of 18 is needed because the UTF-16 bytes contain NULs, and a std::string
    // built from a bare char pointer would stop at the first one.
    EXPECT_TRUE(ParamDocument::FromBytes(std::string("\xFF\xFE<\0a\0>\0\xD1\0<\0/\0a\0>\0", 18))->ok());
}

TEST(ParamReader, RefusesNestingDeeperThanTheLimit) {
    // nested(n) wraps "x" in n "e" elements, so the innermost one is a text element at depth n.
    auto nested = [](int levels) {
        std::string s;
        for (int i = 0; i < levels; ++i) s += "<e>";
        s += "x";
        for (int i = 0; i < levels; ++i) s += "</e>";
        return s;
    };
    // Exactly kMaxDepth levels still loads, so the limit is inclusive. One level more is
    // Malformed.
    EXPECT_TRUE(ParamDocument::FromBytes(nested(ParamDocument::kMaxDepth))->ok());
    auto deep = ParamDocument::FromBytes(nested(ParamDocument::kMaxDepth + 1));
    EXPECT_EQ(deep->status(), ParamDocument::Status::Malformed);
    EXPECT_FALSE(deep->errorText().empty());
    // Far deeper than any stack would bear if walked recursively.
    EXPECT_EQ(ParamDocument::FromBytes(nested(200000))->status(), ParamDocument::Status::Malformed);
}

}  // namespace
}  // namespace kodavi
