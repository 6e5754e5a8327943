// VNXMLReader — the parameter file's reader
#pragma once
// Reading the authority's parameter file as a stream of nodes.
//
// The section readers walk the document node by node: an element that holds
// other elements is visited twice (its start tag, then its end tag, both under
// its name), an element that holds only text is visited once, with its text
// unchanged as the value. Attributes, comments and processing instructions are
// not visited.
//
// The document is loaded once (ParamDocument) and every reader walks it with
// its own cursor (ParamReader) from the beginning, so the readers never depend
// on one another's position. Loading notes where each element name first
// occurs, so that a reader searching from the beginning starts right there
// instead of walking every node before it.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace pugi {
class xml_document;
class xml_node_struct;
}  // namespace pugi

namespace kodavi {

class ParamDocument {
public:
    enum class Status {
        Ok,
        Missing,      // the file cannot be opened or read
        TooLarge,     // larger than kMaxFileBytes
        BadEncoding,  // an encoding we cannot read, or bytes not valid in it
        Malformed,    // not well-formed XML (a truncated file among others), or
                      // nested deeper than kMaxDepth
    };

    // Files above this size are refused before they are read.
    static constexpr std::size_t kMaxFileBytes = 200u * 1024u * 1024u;
    // Elements nested deeper than this are refused: a parameter file has a
    // handful of levels (root, section, row, field).
    static constexpr int kMaxDepth = 32;

    // Loads the file at path. The declared encoding is honoured: UTF-8 (also
    // without a declaration), UTF-16 with a byte order mark, ISO-8859-1 and
    // windows-1252. Bytes that are not valid in a Unicode encoding refuse the
    // file rather than being stored.
    static std::shared_ptr<const ParamDocument> Load(const std::string& path);
    // The same from bytes in memory.
    static std::shared_ptr<const ParamDocument> FromBytes(std::string bytes);

    ~ParamDocument();
    ParamDocument(const ParamDocument&) = delete;
    ParamDocument& operator=(const ParamDocument&) = delete;

    Status status() const { return status_; }
    bool ok() const { return status_ == Status::Ok; }
    // What went wrong, in Spanish, for the log; empty when ok().
    const std::string& errorText() const { return error_; }

    // Whether any element of the document bears this name (exact spelling).
    bool HasElement(std::string_view name) const;
    // The first element bearing the name in document order (the first start
    // tag a reader meets); nullptr when there is none.
    pugi::xml_node_struct* FirstElement(std::string_view name) const;

    const pugi::xml_document* doc() const { return doc_.get(); }

private:
    ParamDocument();
    void Parse(std::string bytes);
    void IndexElements();

    Status status_ = Status::Missing;
    std::string error_;
    std::unique_ptr<pugi::xml_document> doc_;
    // Element name (as stored by the parser) -> its first element.
    std::unordered_map<std::string_view, pugi::xml_node_struct*> firstElement_;
};

// A forward cursor over the nodes of a loaded document.
class ParamReader {
public:
    // A reader positioned before the first node. A document that failed to
    // load reads as an empty stream.
    explicit ParamReader(std::shared_ptr<const ParamDocument> document);
    // Loads the file and positions before its first node.
    explicit ParamReader(const std::string& path);

    const ParamDocument& document() const { return *document_; }

    // Moves forward to the next start tag (or text-only element) bearing the
    // name. False, with the reader at the end, when there is none. From the
    // beginning this is one look-up in the document's index.
    bool MoveToStartElement(std::string_view name);
    // Moves forward to the next start tag (or text-only element) bearing the
    // name inside the element the reader stands on (at its start tag). False
    // when the element holds none; the reader is then left at the element's
    // end tag, or on the element itself when it holds no elements.
    bool MoveToStartElementWithin(std::string_view name);
    // Advances to the next node; false at the end of the document.
    bool Read();
    bool AtEnd() const { return node_ == nullptr && started_; }

    // Name of the current node as the document spells it; empty at the end.
    std::string_view Name() const;
    // Text of a text-only element; empty for start and end tags.
    std::string_view Value() const;
    // True on the end tag of an element that holds other elements.
    bool IsEndTag() const { return atEndTag_; }

private:
    std::shared_ptr<const ParamDocument> document_;
    pugi::xml_node_struct* node_ = nullptr;
    bool atEndTag_ = false;
    bool started_ = false;
    mutable std::string valueBuffer_;
};

}  // namespace kodavi
