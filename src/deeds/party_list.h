// VnXmlWriter, VnXmlReader, st1antesItem, VNSCollection, UKODAVIFactory — the structured party list "ListaContratantes"
#pragma once
// The structured party list "ListaContratantes": items holding a party's
// identifier and name, a collection of them, and the factory that makes
// items by type name while a collection is read from XML. The deed panel
// creates one collection and two items and keeps them; nothing else in the
// program uses them yet (no file or peer receives this XML).
#include <memory>
#include <string>
#include <vector>

#include "runtime/values/money.h"

namespace kodavi {

// A streaming XML writer into memory.
class PartyListWriter {
  public:
    PartyListWriter();
    ~PartyListWriter();
    PartyListWriter(const PartyListWriter&) = delete;
    PartyListWriter& operator=(const PartyListWriter&) = delete;

    void WriteStartElement(const std::string& name);
    void WriteAttribute(const std::string& name, const std::string& value);
    void WriteElement(const std::string& name, const std::string& text);
    void WriteEndElement();
    // The text written so far (elements left open are closed in it).
    std::string GetXml() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A forward reader over the elements of an XML text: start elements (node
// type 1) and end elements (node type 15), an empty element giving both.
class PartyListReader {
  public:
    static constexpr int kStartElement = 1;
    static constexpr int kEndElement = 15;

    // Opens the reader on a text; false when it is not well formed.
    bool OpenFromString(const std::string& xml);
    // Moves to the next node: 1 while there is one, 0 at the end.
    int Read();
    int NodeType() const;
    std::string Name() const;          // with its prefix, if any
    std::string LocalName() const;     // without it
    std::string NamespaceURI() const;  // resolved through the xmlns attributes in scope
    std::string Value() const;         // the element's own text
    int AttributeCount() const;
    std::string AttributeName(int i) const;
    std::string AttributeValue(int i) const;

  private:
    struct Node {
        int type = 0;
        std::string name, ns, text;
        std::vector<std::pair<std::string, std::string>> attributes;
    };
    std::vector<Node> nodes_;
    int pos_ = -1;
};

// One party of the list ("ListaContratantes.ListaContratantesItem").
class PartyListItem {
  public:
    static constexpr const char* kTypeName = "ListaContratantes.ListaContratantesItem";
    static constexpr const char* kNameSpace = "Kodavi";

    PartyListItem() { initialize(); }

    // Reads the item from the reader's current element. Returns the reader's
    // last result, or minus the number of children read when a child other
    // than "Id" and "Nombre" was met.
    int readxml(PartyListReader& oReader);
    void writexml(PartyListWriter& oWriter, const std::string& SName,
                  const std::string& sNameSpace) const;
    std::string toxml(const std::string& SName, const std::string& sNameSpace) const;
    int fromxml(const std::string& sXML);

    Money getvnTv_SdtListaContratantes_ListaContratantesItem_Id() const { return id_; }
    void setvnTv_SdtListaContratantes_ListaContratantesItem_Id(Money value) { id_ = value; }
    void setvnTv_SdtListaContratantes_ListaContratantesItem_Id_SetNull() { id_ = Money(); }
    std::string getvnTv_SdtListaContratantes_ListaContratantesItem_Nombre() const {
        return nombre_;
    }
    void setvnTv_SdtListaContratantes_ListaContratantesItem_Nombre(const std::string& value) {
        nombre_ = value;
    }
    void setvnTv_SdtListaContratantes_ListaContratantesItem_Nombre_SetNull() { nombre_.clear(); }

    void initialize();
    std::shared_ptr<PartyListItem> Clone() const;

  private:
    Money id_;
    std::string nombre_;
    std::string readElementName_;  // element whose children a read is taking
    int16_t childrenRead_ = 0;
    bool childRecognised_ = false;
};

// An ordered, 1-based list of items.
class PartyListCollection {
  public:
    std::string ContainedType;
    std::string ContainedFullType;
    std::string ActualType;
    std::string ContainedXmlNameSpace;

    // Appends when nPos is 0 or -1, else inserts before the item at nPos.
    void Add(std::shared_ptr<PartyListItem> Item, int nPos = 0);
    void Remove(int nPos);
    std::shared_ptr<PartyListItem> Item(int nPos) const;
    int16_t Count() const { return static_cast<int16_t>(items_.size()); }
    void Clear() { items_.clear(); }

    void writexml(PartyListWriter& oWriter, const std::string& SName,
                  const std::string& sNameSpace) const;
    int readxml(PartyListReader& oReader);
    int readEncodedArray(const std::string& ArrayType, PartyListReader& oReader);
    int readCollection(PartyListReader& oReader);
    std::shared_ptr<PartyListCollection> Clone() const;
    std::string toxml(const std::string& SName, const std::string& sNameSpace) const;
    int fromxml(const std::string& sXML);
    // 1-based position of that very object, 0 when absent.
    int IndexOf(const std::shared_ptr<PartyListItem>& pObj) const;

  private:
    std::vector<std::shared_ptr<PartyListItem>> items_;
};

namespace PartyListFactory {
// A new item for "ListaContratantes.ListaContratantesItem"; nothing otherwise.
std::shared_ptr<PartyListItem> CreateItem(const std::string& fullTypeName);
}  // namespace PartyListFactory

}  // namespace kodavi
