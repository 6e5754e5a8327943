/*
 * Writes party lists to XML and reads them back, using pugixml. The writer builds a DOM and keeps
 * a stack of open elements; GetXml then saves it as one unindented string. The reader parses the
 * whole string once and flattens it into a list of start and end nodes with their namespace URIs
 * resolved, and Read moves a cursor along that list. Items write and read Id and Nombre children.
 * Collections wrap items and read either an array counted by an arrayType attribute or plain
 * children up to their own end element, creating items through the factory. Collection positions
 * are 1-based.
 */
#include "deeds/party_list.h"

#include <map>
#include <pugixml.hpp>
#include <sstream>

#include "runtime/system/msgbox.h"
#include "runtime/values/field_text.h"
#include "runtime/values/trim.h"

namespace kodavi {

namespace {

// Drops everything up to the first colon: "ns:Id" gives "Id", and a name without a colon comes
// back whole.
std::string LocalPart(const std::string& name) {
    const size_t colon = name.find(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

}  // namespace

// --- Writer ------------------------------------------------------------------------

struct PartyListWriter::Impl {
    pugi::xml_document doc;
    // The elements still open; the last one receives new children and attributes, and when the
    // stack is empty they go to the document itself.
    std::vector<pugi::xml_node> open;
};

PartyListWriter::PartyListWriter() : impl_(std::make_unique<Impl>()) {}
PartyListWriter::~PartyListWriter() = default;

void PartyListWriter::WriteStartElement(const std::string& name) {
    pugi::xml_node parent = impl_->open.empty() ? impl_->doc : impl_->open.back();
    impl_->open.push_back(parent.append_child(name.c_str()));
}

void PartyListWriter::WriteAttribute(const std::string& name, const std::string& value) {
    // An attribute given while no element is open is dropped.
    if (!impl_->open.empty()) impl_->open.back().append_attribute(name.c_str()) = value.c_str();
}

// The text element is not pushed, so it needs no matching WriteEndElement.
void PartyListWriter::WriteElement(const std::string& name, const std::string& text) {
    pugi::xml_node parent = impl_->open.empty() ? impl_->doc : impl_->open.back();
    pugi::xml_node child = parent.append_child(name.c_str());
    child.text().set(text.c_str());
}

void PartyListWriter::WriteEndElement() {
    // Surplus end calls are ignored instead of popping an empty stack.
    if (!impl_->open.empty()) impl_->open.pop_back();
}

std::string PartyListWriter::GetXml() const {
    std::ostringstream out;
    // format_raw adds no indentation or newlines, and format_no_declaration leaves out the <?xml
    // ...?> line, so only the element markup is returned.
    impl_->doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

// --- Reader ------------------------------------------------------------------------

bool PartyListReader::OpenFromString(const std::string& xml) {
    // Resets first, so a failed parse leaves an empty reader whose Read returns 0.
    nodes_.clear();
    pos_ = -1;
    pugi::xml_document doc;
    if (!doc.load_string(xml.c_str())) return false;
    // Flattens the elements in document order, resolving namespaces through
    // the xmlns attributes in scope.
    std::vector<std::map<std::string, std::string>> scopes{{}};
    // The generic lambda receives itself as self, because a lambda cannot name itself to recurse.
    auto walk = [&](auto&& self, pugi::xml_node n) -> void {
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
            // Text, comment and other non-element nodes get no entry; an element's text is carried
            // on its start node instead.
            if (c.type() != pugi::node_element) continue;
            // The copy lets xmlns declarations on this element apply only to it and its
            // descendants; it is popped once the recursion returns.
            auto scope = scopes.back();
            Node start;
            start.type = kStartElement;
            start.name = c.name();
            for (pugi::xml_attribute a = c.first_attribute(); a; a = a.next_attribute()) {
                const std::string an = a.name();
                start.attributes.emplace_back(an, a.value());
                // The default namespace is stored under the empty prefix, so unprefixed names
                // resolve through it; for "xmlns:ns", substr(6) stores the prefix "ns".
                if (an == "xmlns")
                    scope[""] = a.value();
                else if (an.rfind("xmlns:", 0) == 0)
                    scope[an.substr(6)] = a.value();
            }
            const size_t colon = start.name.find(':');
            const std::string prefix =
                colon == std::string::npos ? "" : start.name.substr(0, colon);
            // A prefix with no declaration in scope gives an empty namespace URI.
            auto it = scope.find(prefix);
            start.ns = it == scope.end() ? "" : it->second;
            // child_value is the text of the element's first text child, and is empty when there
            // is none.
            start.text = c.child_value();
            // The start node goes in before the recursion and the end node after it, so
            // <a><b/></a> becomes start a, start b, end b, end a.
            nodes_.push_back(start);
            scopes.push_back(std::move(scope));
            self(self, c);
            scopes.pop_back();
            Node end;
            end.type = kEndElement;
            end.name = start.name;
            end.ns = start.ns;
            nodes_.push_back(end);
        }
    };
    walk(walk, doc);
    return true;
}

int PartyListReader::Read() {
    // Reading past the last node leaves pos_ at the size, so NodeType returns 0 and later reads
    // keep returning 0; before the first Read, pos_ is -1.
    if (pos_ + 1 >= static_cast<int>(nodes_.size())) {
        pos_ = static_cast<int>(nodes_.size());
        return 0;
    }
    ++pos_;
    return 1;
}

// 0 means there is no current node, and the accessors below then return empty values.
int PartyListReader::NodeType() const {
    return pos_ >= 0 && pos_ < static_cast<int>(nodes_.size()) ? nodes_[pos_].type : 0;
}
std::string PartyListReader::Name() const { return NodeType() ? nodes_[pos_].name : ""; }
std::string PartyListReader::LocalName() const { return LocalPart(Name()); }
std::string PartyListReader::NamespaceURI() const { return NodeType() ? nodes_[pos_].ns : ""; }
std::string PartyListReader::Value() const { return NodeType() ? nodes_[pos_].text : ""; }
int PartyListReader::AttributeCount() const {
    return NodeType() ? static_cast<int>(nodes_[pos_].attributes.size()) : 0;
}
// The attribute index is 0-based, in the order the attributes appear in the source.
std::string PartyListReader::AttributeName(int i) const {
    return i >= 0 && i < AttributeCount() ? nodes_[pos_].attributes[i].first : "";
}
std::string PartyListReader::AttributeValue(int i) const {
    return i >= 0 && i < AttributeCount() ? nodes_[pos_].attributes[i].second : "";
}

// --- Item ----------------------------------------------------------------------------

void PartyListItem::initialize() {
    id_ = Money();
    nombre_.clear();
    readElementName_.clear();
    childrenRead_ = 0;
    childRecognised_ = false;
}

// Only the id and the name are copied; the clone's read state starts fresh.
std::shared_ptr<PartyListItem> PartyListItem::Clone() const {
    auto copy = std::make_shared<PartyListItem>();
    copy->id_ = id_;
    copy->nombre_ = nombre_;
    return copy;
}

void PartyListItem::writexml(PartyListWriter& w, const std::string& SName,
                            const std::string& sNameSpace) const {
    // A blank element name falls back to kTypeName.
    const std::string name = TrimBlanks(SName).empty() ? kTypeName : SName;
    const std::string ns = TrimBlanks(sNameSpace);
    // A namespace other than the item's own is bound to the "ns" prefix on the element.
    if (!ns.empty() && ns != kNameSpace) {
        w.WriteStartElement("ns:" + name);
        w.WriteAttribute("xmlns:ns", sNameSpace);
    } else {
        w.WriteStartElement(name);
    }
    // Unless the caller passed exactly kNameSpace, a default xmlns of kNameSpace is written as
    // well, so the unprefixed Id and Nombre children are in the item's namespace.
    if (sNameSpace != kNameSpace) w.WriteAttribute("xmlns", kNameSpace);
    // The id is rendered with no decimals and then trimmed of padding blanks.
    w.WriteElement("Id", TrimBlanks(field_text::NumToStr(id_, 11, 0)));
    w.WriteElement("Nombre", TrimTrailingBlanks(nombre_));
    w.WriteEndElement();
}

// The SName argument is ignored: the root element is always named kTypeName.
std::string PartyListItem::toxml(const std::string& /*SName*/, const std::string& sNameSpace) const {
    PartyListWriter w;
    writexml(w, kTypeName, sNameSpace);
    return w.GetXml();
}

int PartyListItem::readxml(PartyListReader& r) {
    // The reader must stand on the item's start element; its name marks the end element that stops
    // the loop.
    readElementName_ = r.Name();
    childrenRead_ = 0;
    int result = r.Read();
    while (result > 0 &&
           !(r.NodeType() == PartyListReader::kEndElement && r.Name() == readElementName_)) {
        if (r.NodeType() == PartyListReader::kStartElement) {
            const std::string local = r.LocalName();
            const std::string ns = r.NamespaceURI();
            // Children with no namespace, or with the item's own namespace, are accepted.
            const bool ours = ns.empty() || ns == kNameSpace;
            childRecognised_ = false;
            if (ours && local == "Id") {
                // Text that does not parse as a number leaves the id at the default Money.
                id_ = Money::parse(TrimBlanks(r.Value())).value_or(Money());
                childRecognised_ = true;
            } else if (ours && local == "Nombre") {
                nombre_ = r.Value();
                childRecognised_ = true;
            }
            // An unknown child stops the read and returns minus the number of children read so
            // far: Id and then <Foo> gives -1, and <Foo> first gives 0.
            if (!childRecognised_) return -childrenRead_;
            ++childrenRead_;
            // Past the child's end element.
            const std::string child = r.Name();
            // Skips to the child's end element, so anything nested inside Id or Nombre is passed
            // over.
            while ((result = r.Read()) > 0 &&
                   !(r.NodeType() == PartyListReader::kEndElement && r.Name() == child)) {
            }
            if (result <= 0) break;
        }
        result = r.Read();
    }
    // A positive result means the reader stopped on the item's end element; 0 means the input ran
    // out.
    return result;
}

int PartyListItem::fromxml(const std::string& sXML) {
    PartyListReader r;
    if (!r.OpenFromString(sXML)) return 0;
    // The first Read moves onto the root start element, which readxml expects.
    r.Read();
    return readxml(r);
}

// --- Collection -------------------------------------------------------------------------

void PartyListCollection::Add(std::shared_ptr<PartyListItem> item, int nPos) {
    // 0, -1 or a position past the end appends; any other value inserts so the item lands at that
    // 1-based position, and values below -1 insert at the front through max(0, nPos - 1).
    if (nPos == 0 || nPos == -1 || nPos > static_cast<int>(items_.size())) {
        items_.push_back(std::move(item));
        return;
    }
    items_.insert(items_.begin() + std::max(0, nPos - 1), std::move(item));
}

// Positions outside 1 to the size are ignored.
void PartyListCollection::Remove(int nPos) {
    if (nPos >= 1 && nPos <= static_cast<int>(items_.size()))
        items_.erase(items_.begin() + nPos - 1);
}

std::shared_ptr<PartyListItem> PartyListCollection::Item(int nPos) const {
    if (nPos < 1 || nPos > static_cast<int>(items_.size())) return nullptr;
    return items_[nPos - 1];
}

// Compares pointers, not contents; returns 0 when the item is absent.
int PartyListCollection::IndexOf(const std::shared_ptr<PartyListItem>& pObj) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i] == pObj) return static_cast<int>(i + 1);
    return 0;
}

std::shared_ptr<PartyListCollection> PartyListCollection::Clone() const {
    auto copy = std::make_shared<PartyListCollection>();
    copy->ContainedType = ContainedType;
    copy->ContainedFullType = ContainedFullType;
    copy->ActualType = ActualType;
    copy->ContainedXmlNameSpace = ContainedXmlNameSpace;
    // Deep copy: each item is cloned, and null entries stay null.
    for (const auto& item : items_) copy->items_.push_back(item ? item->Clone() : item);
    return copy;
}

void PartyListCollection::writexml(PartyListWriter& w, const std::string& SName,
                             const std::string& sNameSpace) const {
    if (!TrimBlanks(sNameSpace).empty()) {
        w.WriteStartElement("colns:" + SName);
        w.WriteAttribute("xmlns:colns", sNameSpace);
    } else {
        w.WriteStartElement(SName);
    }
    // Each item is written under the collection's ContainedType name and in ContainedXmlNameSpace.
    for (const auto& item : items_) item->writexml(w, ContainedType, ContainedXmlNameSpace);
    w.WriteEndElement();
}

std::string PartyListCollection::toxml(const std::string& SName, const std::string& sNameSpace) const {
    PartyListWriter w;
    writexml(w, SName, sNameSpace);
    return w.GetXml();
}

int PartyListCollection::readxml(PartyListReader& r) {
    // An arrayType attribute with any prefix switches to the counted read.
    for (int i = 0; i < r.AttributeCount(); ++i)
        if (LocalPart(r.AttributeName(i)) == "arrayType")
            return readEncodedArray(r.AttributeValue(i), r);
    return readCollection(r);
}

int PartyListCollection::readEncodedArray(const std::string& arrayType, PartyListReader& r) {
    // The count is the run of digits right after the first '[', so "T[3]" gives 3; without '[' no
    // digits are found and the read fails.
    const size_t open = arrayType.find('[');
    std::string digits;
    for (size_t i = open == std::string::npos ? arrayType.size() : open + 1;
         i < arrayType.size() && std::isdigit(static_cast<unsigned char>(arrayType[i])); ++i)
        digits += arrayType[i];
    if (digits.empty()) {
        MsgBox("Error Could Not Read Encoded Array Size ", MsgButtons::Ok, MsgIcon::None);
        return 0;
    }
    const int count = std::stoi(digits);
    int result = 1;
    // Reads exactly count items, each from the next start element; items_ is not emptied first,
    // and the collection's end element is not checked.
    for (int n = 0; n < count; ++n) {
        while ((result = r.Read()) > 0 && r.NodeType() != PartyListReader::kStartElement) {
        }
        if (result <= 0) break;
        auto item = PartyListFactory::CreateItem(ContainedFullType);
        // A ContainedFullType the factory does not know aborts the read with 0.
        if (!item) return 0;
        result = item->readxml(r);
        // The item is kept even when its own read failed.
        items_.push_back(item);
        if (result <= 0) break;
    }
    return result;
}

int PartyListCollection::readCollection(PartyListReader& r) {
    const std::string name = r.Name();
    // Clear runs before anything is read, so the items held before the call are dropped.
    Clear();
    int result = r.Read();
    int last = 1;
    // Stops at the collection's end element, at the end of the input, or after the first item
    // whose read returned 0 or less.
    while (result > 0 && last > 0 &&
           !(r.NodeType() == PartyListReader::kEndElement && r.Name() == name)) {
        if (r.NodeType() == PartyListReader::kStartElement) {
            auto item = PartyListFactory::CreateItem(ContainedFullType);
            if (!item) return 0;
            last = item->readxml(r);
            items_.push_back(item);
        }
        result = r.Read();
    }
    // When an item failed, its value (0 or minus its count of children) is returned; otherwise the
    // reader's last result.
    return last > 0 ? result : last;
}

int PartyListCollection::fromxml(const std::string& sXML) {
    PartyListReader r;
    if (!r.OpenFromString(sXML)) return 0;
    r.Read();
    return readxml(r);
}

namespace PartyListFactory {
// Only kTypeName is known; any other name gives null, and the collection readers then return 0.
std::shared_ptr<PartyListItem> CreateItem(const std::string& fullTypeName) {
    if (fullTypeName == PartyListItem::kTypeName) return std::make_shared<PartyListItem>();
    return nullptr;
}
}  // namespace PartyListFactory

}  // namespace kodavi
