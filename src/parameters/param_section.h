#pragma once
// What every section reader of the parameter file shares: the walk through a
// section and the lenient way rows are added.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "parameters/param_reader.h"
#include "runtime/database/dao.h"

namespace kodavi::param_section {

// Whether the document holds the section at all. A section that is missing
// leaves its tables as they are; an empty one empties them.
bool HasSection(const ParamDocument& doc, std::string_view section);

// Walks a section from its first record up to the first node bearing the
// section's name (or the end of the document), handing every node's name and
// value to onNode. The section is the first element bearing its name and its
// first record is looked for inside it only, wherever the section stands in
// the document: a section without records hands over nothing. Values of
// nodes that are not fields are simply passed over by the callee.
void Walk(const std::shared_ptr<const ParamDocument>& doc, std::string_view section,
          std::string_view record,
          const std::function<void(std::string_view name, std::string_view value)>& onNode);

// Deletes every row of the tables, in the order given.
void EmptyTables(Database& db, std::initializer_list<std::string_view> tables);

// Adds rows to one table with the leniency the import relies on: a value the
// column refuses (too long, out of range) leaves that column empty and the row
// is still added; a row the database refuses (a duplicate key) is skipped.
// Any other database error is thrown, so that the import can be undone.
class RowAdder {
public:
    RowAdder(Database& db, std::string_view table);

    void Begin();
    void Set(std::string_view field, Value value);
    // Text cut to the column's width first.
    void SetCut(std::string_view field, std::string_view text);
    // True when the row was added.
    bool Add();

    int added() const { return added_; }
    int refused() const { return refused_; }

private:
    std::unique_ptr<Recordset> rs_;
    int added_ = 0;
    int refused_ = 0;
};

// Runs a section reader on the file at path in a transaction of its own. A
// file that cannot be read changes nothing.
void RunOnFile(Database& db, const std::string& path,
               const std::function<bool(Database&, const std::shared_ptr<const ParamDocument>&)>& read);

// A row the database refuses (as opposed to a failure of the database).
bool IsRefusedRow(const DaoError& e);

}  // namespace kodavi::param_section
