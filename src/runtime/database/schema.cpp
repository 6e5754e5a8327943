/*
 * Lookups over the schema definitions. Each is a linear scan that compares names with NameEquals
 * and returns a pointer into the vectors kept by SchemaTables, or null (-1 for fieldIndex) when
 * nothing matches. field is fieldIndex turned into a pointer.
 */
#include "runtime/database/schema.h"

namespace kodavi {

namespace {

// Only a to z are folded, whatever the locale, so non-ASCII bytes must match exactly.
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool NameEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    return true;
}

const FieldDef* TableDef::field(std::string_view fieldName) const {
    int i = fieldIndex(fieldName);
    return i < 0 ? nullptr : &fields[static_cast<size_t>(i)];
}

int TableDef::fieldIndex(std::string_view fieldName) const {
    for (size_t i = 0; i < fields.size(); ++i)
        if (NameEquals(fields[i].name, fieldName)) return static_cast<int>(i);
    return -1;
}

const IndexDef* TableDef::index(std::string_view indexName) const {
    for (const auto& ix : indexes)
        if (NameEquals(ix.name, indexName)) return &ix;
    return nullptr;
}

const IndexDef* TableDef::primaryIndex() const {
    for (const auto& ix : indexes)
        if (ix.primary) return &ix;
    return nullptr;
}

const FieldDef* TableDef::autoNumberField() const {
    for (const auto& f : fields)
        if (f.type == FieldType::AutoNumber) return &f;
    return nullptr;
}

const TableDef* FindSchemaTable(std::string_view tableName) {
    for (const auto& t : SchemaTables())
        if (NameEquals(t.name, tableName)) return &t;
    return nullptr;
}

bool IsWorkingTable(std::string_view tableName) {
    // This list is kept apart from SchemaTables, so a new TMP table must be added here as well.
    for (const char* name :
         {"TMPCONTRATANTES", "TMPINMUEBLES", "TMPIMPUESTOS", "TMPINMUEBLESIMP", "TMPINMUEBLESTAS"})
        if (NameEquals(name, tableName)) return true;
    return false;
}

}  // namespace kodavi
