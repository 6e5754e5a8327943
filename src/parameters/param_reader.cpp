/*
 * Loads a parameter file into memory and offers a forward-only reader over it. ParamDocument::Load
 * or FromBytes checks the size; Parse then settles the encoding from a byte order mark or the XML
 * declaration, rejects bytes invalid in it, parses with pugixml, rejects nesting deeper than
 * kMaxDepth, and indexes the first element of each name. ParamReader walks one shared document in
 * start-tag order, visiting elements that hold elements a second time at their end tag, and
 * exposes Name and Value at its current node. A document that failed keeps status_ and error_, and
 * any reader over it reads nothing.
 */
#include "parameters/param_reader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace kodavi {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The encoding named by the XML declaration at the very start of the bytes;
// empty when there is no declaration or it names none.
std::string DeclaredEncoding(std::string_view bytes) {
    // Only a declaration at byte 0 counts. Text with a byte order mark never reaches this
    // function.
    if (bytes.substr(0, 5) != "<?xml") return {};
    size_t end = bytes.find("?>");
    // The "?>" must be found within the first 1024 bytes, so a huge file without one is not
    // scanned past that.
    if (end == std::string_view::npos || end > 1024) return {};
    std::string_view decl = bytes.substr(0, end);
    size_t pos = decl.find("encoding");
    if (pos == std::string_view::npos) return {};
    // Either quote is accepted, and the closing quote must match the opening one. For example,
    // encoding='UTF-8' gives UTF-8, which Parse lowers to utf-8.
    pos = decl.find_first_of("\"'", pos);
    if (pos == std::string_view::npos) return {};
    size_t close = decl.find(decl[pos], pos + 1);
    if (close == std::string_view::npos) return {};
    return std::string(decl.substr(pos + 1, close - pos - 1));
}

// windows-1252 to UTF-8. The bytes 0x80-0x9F carry the typographic signs of
// that code page; the five it leaves undefined keep their Latin-1 meaning.
std::string Windows1252ToUtf8(std::string_view in) {
    // Indexed by the byte minus 0x80, for bytes 0x80 to 0x9F only.
    static constexpr char16_t kHigh[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    std::string out;
    // A rough allowance for the extra bytes that non-ASCII characters take.
    out.reserve(in.size() + in.size() / 8);
    for (unsigned char c : in) {
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        // Bytes from 0xA0 up are the same code point as the byte. For example, 0xE9 gives cp 0xE9,
        // which is below 0x800, so it is written as the two bytes C3 A9.
        char32_t cp = (c < 0xA0) ? kHigh[c - 0x80] : c;
        if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// Whether the bytes are well-formed UTF-8: no stray continuation bytes, no
// cut sequences, no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        // Plain ASCII, eight bytes at a time.
        if (n - i >= 8) {
            // memcpy avoids an unaligned read. If no byte has its top bit set, all eight bytes are
            // ASCII and skipped together.
            uint64_t word;
            std::memcpy(&word, p + i, 8);
            if ((word & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
        // 0xC0 and 0xC1 fall to the final else, since they could only start overlong two-byte
        // forms.
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            // Narrowing the second byte's range is how overlongs are rejected. E0 80 80 fails
            // because 0x80 is below 0xA0, while E0 A0 80 (U+0800) passes.
            if (c == 0xE0) lo = 0xA0;  // overlong
            if (c == 0xED) hi = 0x9F;  // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0) lo = 0x90;  // overlong
            if (c == 0xF4) hi = 0x8F;  // past U+10FFFF
        } else {
            return false;
        }
        // A sequence cut by the end of the text is invalid: a lone C3 at the end fails here.
        if (n - i < len) return false;
        if (p[i + 1] < lo || p[i + 1] > hi) return false;
        // Bytes after the second only need the 10xxxxxx continuation form; the second byte's range
        // is checked separately above.
        for (size_t k = 2; k < len; ++k)
            if ((p[i + k] & 0xC0) != 0x80) return false;
        i += len;
    }
    return true;
}

// Whether the bytes are well-formed UTF-16 (surrogates in pairs, whole code
// units) in the byte order given.
bool IsValidUtf16(std::string_view s, bool bigEndian) {
    if (s.size() % 2 != 0) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    auto unit = [&](size_t i) -> unsigned {
        return bigEndian ? (p[i] << 8 | p[i + 1]) : (p[i + 1] << 8 | p[i]);
    };
    for (size_t i = 0; i < s.size(); i += 2) {
        unsigned u = unit(i);
        // A low surrogate is never valid on its own; it passes only when it is consumed as the
        // second unit of a pair below.
        if (u >= 0xDC00 && u <= 0xDFFF) return false;
        if (u >= 0xD800 && u <= 0xDBFF) {
            // A high surrogate in the last unit (i + 2 == size) has no partner.
            if (i + 2 >= s.size()) return false;
            unsigned next = unit(i + 2);
            if (next < 0xDC00 || next > 0xDFFF) return false;
            i += 2;
        }
    }
    return true;
}

bool IsValidUtf32(std::string_view s, bool bigEndian) {
    if (s.size() % 4 != 0) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    for (size_t i = 0; i < s.size(); i += 4) {
        uint32_t u = bigEndian ? (uint32_t(p[i]) << 24 | p[i + 1] << 16 | p[i + 2] << 8 | p[i + 3])
                               : (uint32_t(p[i + 3]) << 24 | p[i + 2] << 16 | p[i + 1] << 8 | p[i]);
        // Surrogate values are invalid in UTF-32 as well as anything past U+10FFFF.
        if (u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return false;
    }
    return true;
}

// Whether text starting with a byte order mark (or UTF-16 without one, told
// by its first character "<") is valid in the encoding it announces.
bool IsValidUnicodeText(std::string_view b) {
    auto starts = [&](std::string_view p) { return b.substr(0, p.size()) == p; };
    using namespace std::string_view_literals;
    if (starts("\xEF\xBB\xBF"sv)) return IsValidUtf8(b.substr(3));
    // The four-byte marks are checked before the two-byte ones, because FF FE is also the start of
    // FF FE 00 00.
    if (starts("\0\0\xFE\xFF"sv)) return IsValidUtf32(b.substr(4), true);
    if (starts("\xFF\xFE\0\0"sv)) return IsValidUtf32(b.substr(4), false);
    if (starts("\xFE\xFF"sv)) return IsValidUtf16(b.substr(2), true);
    if (starts("\xFF\xFE"sv)) return IsValidUtf16(b.substr(2), false);
    // Without a mark, the encoding is told by how the first character "<" is laid out in zero
    // bytes.
    if (starts("\0\0\0<"sv)) return IsValidUtf32(b, true);
    if (starts("<\0\0\0"sv)) return IsValidUtf32(b, false);
    if (starts("\0<"sv)) return IsValidUtf16(b, true);
    if (starts("<\0"sv)) return IsValidUtf16(b, false);
    // Anything else is checked as UTF-8, including an empty text, which is valid.
    return IsValidUtf8(b);
}

bool IsElement(const pugi::xml_node& n) { return n.type() == pugi::node_element; }

// The deepest nesting of elements under the document (the root element is
// level 1), walked without recursion.
int ElementDepth(const pugi::xml_document& doc) {
    int deepest = 0, depth = 0;
    pugi::xml_node n = doc.first_child();
    while (n) {
        // The root element counts as level 1, so an empty or element-less document gives 0.
        if (IsElement(n)) deepest = std::max(deepest, depth + 1);
        pugi::xml_node child = n.first_child();
        // Only elements are entered. Text or other nodes under an element do not add a level.
        if (child && IsElement(n)) {
            n = child;
            ++depth;
            continue;
        }
        while (n && !n.next_sibling()) {
            n = n.parent();
            --depth;
            // Climbing back to the document ends the walk. For example, <a><b><c/></b></a> reaches
            // depth 3 at c, then climbs b, a and the document, and returns 3.
            if (n == doc) return deepest;
        }
        if (n) n = n.next_sibling();
    }
    return deepest;
}

pugi::xml_node FirstElementChild(const pugi::xml_node& n) {
    pugi::xml_node c = n.first_child();
    while (c && !IsElement(c)) c = c.next_sibling();
    return c;
}

pugi::xml_node NextElementSibling(const pugi::xml_node& n) {
    pugi::xml_node c = n.next_sibling();
    while (c && !IsElement(c)) c = c.next_sibling();
    return c;
}

}  // namespace

// ------------------------------------------------------------ ParamDocument

ParamDocument::ParamDocument() : doc_(std::make_unique<pugi::xml_document>()) {}
ParamDocument::~ParamDocument() = default;

std::shared_ptr<const ParamDocument> ParamDocument::Load(const std::string& path) {
    std::shared_ptr<ParamDocument> d(new ParamDocument());
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    // A folder or missing path fails here because no regular file size can be read, so it ends as
    // Missing rather than TooLarge.
    if (ec || !std::filesystem::is_regular_file(path, ec)) {
        d->status_ = Status::Missing;
        d->error_ = "No se puede abrir el archivo " + path;
        return d;
    }
    if (size > kMaxFileBytes) {
        d->status_ = Status::TooLarge;
        d->error_ = "El archivo " + path + " supera el tamaño máximo admitido (" +
                    std::to_string(kMaxFileBytes / (1024 * 1024)) + " MB)";
        return d;
    }
    std::ifstream in(path, std::ios::binary);
    // The buffer has exactly the size found above. If fewer bytes can be read, the read fails and
    // the file counts as Missing.
    std::string bytes(static_cast<size_t>(size), '\0');
    if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(size))) {
        d->status_ = Status::Missing;
        d->error_ = "No se puede leer el archivo " + path;
        return d;
    }
    d->Parse(std::move(bytes));
    return d;
}

std::shared_ptr<const ParamDocument> ParamDocument::FromBytes(std::string bytes) {
    std::shared_ptr<ParamDocument> d(new ParamDocument());
    // The same limit as Load, but the message carries no path because there is none.
    if (bytes.size() > kMaxFileBytes) {
        d->status_ = Status::TooLarge;
        d->error_ = "El archivo supera el tamaño máximo admitido";
        return d;
    }
    d->Parse(std::move(bytes));
    return d;
}

void ParamDocument::Parse(std::string bytes) {
    pugi::xml_encoding encoding = pugi::encoding_utf8;
    auto starts = [&](std::string_view p) { return std::string_view(bytes).substr(0, p.size()) == p; };
    // The two-byte strings need an explicit length: written as plain literals, the zero byte would
    // end them early.
    if (starts("\xEF\xBB\xBF") || starts("\xFE\xFF") || starts("\xFF\xFE") ||
        starts(std::string_view("\0<", 2)) || starts(std::string_view("<\0", 2))) {
        // A byte order mark or UTF-16 text: the parser tells them apart.
        encoding = pugi::encoding_auto;
        // The byte order mark or layout fixes the encoding, so any declared encoding is not
        // consulted on this branch.
        if (!IsValidUnicodeText(bytes)) {
            status_ = Status::BadEncoding;
            error_ = "El archivo tiene bytes que no son válidos en su codificación";
            return;
        }
    } else {
        std::string declared = Lower(DeclaredEncoding(bytes));
        if (declared.empty() || declared == "utf-8" || declared == "utf8" ||
            declared == "us-ascii" || declared == "ascii") {
            encoding = pugi::encoding_utf8;
            // The parser would keep invalid bytes as they are and store them.
            if (!IsValidUtf8(bytes)) {
                status_ = Status::BadEncoding;
                error_ = "El archivo tiene bytes que no son válidos en UTF-8";
                return;
            }
        } else if (declared == "iso-8859-1" || declared == "iso8859-1" || declared == "iso_8859-1" ||
                   declared == "latin1" || declared == "latin-1" || declared == "l1") {
            // Latin-1 gets no check, since every byte value is a valid Latin-1 character.
            encoding = pugi::encoding_latin1;
        } else if (declared == "windows-1252" || declared == "cp1252" || declared == "x-cp1252") {
            // Windows-1252 is turned into UTF-8 first and then parsed as UTF-8. Every byte maps to
            // something, so no check is needed.
            bytes = Windows1252ToUtf8(bytes);
            encoding = pugi::encoding_utf8;
        } else {
            // Any other name is refused before parsing. The lowered name is put into the message.
            status_ = Status::BadEncoding;
            error_ = "El archivo declara una codificación que no se puede leer: " + declared;
            return;
        }
    }
    // Text-only elements keep their text as written, blanks included.
    unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    pugi::xml_parse_result r = doc_->load_buffer(bytes.data(), bytes.size(), options, encoding);
    if (!r) {
        status_ = Status::Malformed;
        error_ = std::string("El archivo no es un documento XML válido: ") + r.description() +
                 " (posición " + std::to_string(r.offset) + ")";
        // Resetting on failure leaves no partial tree behind. FirstElement also returns null
        // whenever the status is not Ok.
        doc_->reset();
        return;
    }
    // The depth check runs after a successful parse, so an over-deep file is refused with the same
    // Malformed status.
    if (ElementDepth(*doc_) > kMaxDepth) {
        status_ = Status::Malformed;
        error_ = "El archivo anida elementos a más de " + std::to_string(kMaxDepth) + " niveles";
        doc_->reset();
        return;
    }
    status_ = Status::Ok;
    error_.clear();
    // The index is built only for a document with Ok status.
    IndexElements();
}

void ParamDocument::IndexElements() {
    // One pass in document order (the order of the start tags) over every
    // element, top-level siblings of the root included.
    firstElement_.clear();
    pugi::xml_node n = FirstElementChild(*doc_);
    while (n) {
        // try_emplace keeps the first element of each name. In <a><b/><b/></a>, b maps to the
        // first b. The keys view names stored in doc_, so they last as long as the document.
        firstElement_.try_emplace(std::string_view(n.name()), n.internal_object());
        pugi::xml_node next = FirstElementChild(n);
        // With no child, the walk tries the next sibling, then climbs and tries the parent's
        // sibling. Reaching a non-element parent, such as the document, ends the walk.
        while (!next && n) {
            next = NextElementSibling(n);
            if (next) break;
            pugi::xml_node parent = n.parent();
            n = parent.type() == pugi::node_element ? parent : pugi::xml_node();
        }
        n = next;
    }
}

bool ParamDocument::HasElement(std::string_view name) const { return FirstElement(name) != nullptr; }

pugi::xml_node_struct* ParamDocument::FirstElement(std::string_view name) const {
    if (!ok()) return nullptr;
    auto it = firstElement_.find(name);
    return it == firstElement_.end() ? nullptr : it->second;
}

// -------------------------------------------------------------- ParamReader

ParamReader::ParamReader(std::shared_ptr<const ParamDocument> document)
    : document_(std::move(document)) {}

ParamReader::ParamReader(const std::string& path) : document_(ParamDocument::Load(path)) {}

bool ParamReader::Read() {
    if (!started_) {
        started_ = true;
        atEndTag_ = false;
        // The first Read lands on the root's start tag. An empty or failed document returns false.
        pugi::xml_node root = document_->ok() ? FirstElementChild(*document_->doc()) : pugi::xml_node();
        node_ = root.internal_object();
        return node_ != nullptr;
    }
    if (!node_) return false;
    pugi::xml_node n(node_);
    // A node at its end tag has already been entered, so its children are not visited again.
    if (!atEndTag_) {
        pugi::xml_node child = FirstElementChild(n);
        if (child) {
            node_ = child.internal_object();
            return true;
        }
    }
    // A text-only element or an end tag: on to the next element, or up to the
    // end tag of the parent.
    pugi::xml_node sibling = NextElementSibling(n);
    if (sibling) {
        node_ = sibling.internal_object();
        atEndTag_ = false;
        return true;
    }
    pugi::xml_node parent = n.parent();
    // Leaving the root gives false and clears node_, so every later Read also returns false.
    if (!parent || parent.type() != pugi::node_element) {
        node_ = nullptr;
        atEndTag_ = false;
        return false;
    }
    node_ = parent.internal_object();
    // Only elements that hold elements get this second visit. Text-only and empty elements are
    // left without one. For <a><b>1</b><c/></a>, the walk goes a, b, c, end of a, then false.
    atEndTag_ = true;
    return true;
}

bool ParamReader::MoveToStartElement(std::string_view name) {
    if (!started_) {
        // From the beginning the first start tag bearing the name is the
        // first element bearing it: the same place the walk would stop at.
        started_ = true;
        atEndTag_ = false;
        // Before the first Read, the lookup goes through the index instead of walking. It returns
        // false when there is no such element or the document failed.
        node_ = document_->FirstElement(name);
        return node_ != nullptr;
    }
    // Once started, the search runs forward from the current node, so a match at the current node
    // itself or earlier in the document is never found. End-tag visits never match.
    while (Read()) {
        if (!atEndTag_ && Name() == name) return true;
    }
    return false;
}

bool ParamReader::MoveToStartElementWithin(std::string_view name) {
    if (!node_ || atEndTag_) return false;
    pugi::xml_node_struct* outer = node_;
    // An element with no element children gets no end-tag visit, so walking into it would run past
    // it. Returning here leaves the reader where it was.
    if (!FirstElementChild(pugi::xml_node(outer))) return false;
    while (Read()) {
        // Returning at the outer element's own end tag leaves the reader positioned on that end
        // tag.
        if (node_ == outer) return false;  // its end tag
        if (!atEndTag_ && Name() == name) return true;
    }
    return false;
}

std::string_view ParamReader::Name() const {
    if (!node_) return {};
    return pugi::xml_node(node_).name();
}

std::string_view ParamReader::Value() const {
    // Start tags have a value, but end tags do not.
    if (!node_ || atEndTag_) return {};
    pugi::xml_node n(node_);
    pugi::xml_node first = n.first_child();
    if (!first) return {};
    // The common case: one piece of text.
    if (!first.next_sibling() && (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata))
        return first.value();
    valueBuffer_.clear();
    for (pugi::xml_node c = first; c; c = c.next_sibling()) {
        // Mixed content that holds any element gives an empty value. Comments and other nodes add
        // nothing to the text.
        if (IsElement(c)) return {};  // holds elements: a start tag, no value
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) valueBuffer_ += c.value();
    }
    // The view points into valueBuffer_, so it holds only until the next Value call on this
    // reader.
    return valueBuffer_;
}

}  // namespace kodavi
