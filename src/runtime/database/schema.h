#pragma once
// The one definition of the database: every table with its fields (type and
// size) and its indexes with their exact names. The database is created from
// it, and the data layer knows each field's type from it.
#include <string>
#include <string_view>
#include <vector>

namespace kodavi {

enum class FieldType {
    Int16,       // 16-bit integer
    Int32,       // 32-bit integer
    Currency,    // fixed point, four decimals (money and percentages too)
    Double,
    Date,        // day serial; date-time too
    Text,        // size = maximum characters, 0 = not fixed
    AutoNumber,  // 32-bit counter assigned by the database, never reused
    Flag,        // 16-bit 0 or 1
};

struct FieldDef {
    std::string name;
    FieldType type = FieldType::Text;
    int size = 0;  // characters for Text; 0 means not fixed
};

struct IndexField {
    std::string name;
    bool descending = false;
};

struct IndexDef {
    std::string name;
    std::vector<IndexField> fields;
    bool primary = false;
    bool unique = false;  // primary indexes are always unique
};

struct TableDef {
    std::string name;
    std::vector<FieldDef> fields;
    std::vector<IndexDef> indexes;

    const FieldDef* field(std::string_view fieldName) const;  // case-insensitive
    int fieldIndex(std::string_view fieldName) const;         // -1 when missing
    const IndexDef* index(std::string_view indexName) const;  // case-insensitive
    const IndexDef* primaryIndex() const;
    const FieldDef* autoNumberField() const;
};

// Its version number is kSchemaVersion in schema_version.h.

// Every table of VN_DATA.MDB.
const std::vector<TableDef>& SchemaTables();
// The working tables (TMP...): the one declaration being edited. The file
// keeps them as part of the schema; each connection of the program works
// on its own copies in its temporary schema (Database::CreateWorkingTables).
bool IsWorkingTable(std::string_view tableName);
const TableDef* FindSchemaTable(std::string_view tableName);  // case-insensitive

// Case-insensitive ASCII comparison used for table, field and index names.
bool NameEquals(std::string_view a, std::string_view b);

}  // namespace kodavi
