#pragma once
// What the benchmarks that fill tables share: the columns of a table, and
// the one stored declaration (3 parties, 2 properties, 5 acts) they copy.
#include <string>
#include <vector>

#include "../tests/deeds/deed_fixtures.h"
#include "../tests/export/export_fixtures.h"
#include "runtime/database/dao.h"

namespace kodavi::bench {

inline std::vector<std::string> TableColumns(Database& db, const std::string& table) {
    std::vector<std::string> out;
    auto q = db.Select("SELECT name FROM pragma_table_info(?)", {Value(table)});
    for (; !q->Eof(); q->MoveNext()) out.push_back(q->Get(0).toText());
    return out;
}

inline void StoreOneDeclaration(Database& db) {
    export_fixtures::AddReferences(db);
    db.Execute("INSERT INTO PARAMETROS (ParametrosId, ParametrosVersion) VALUES (0, '1.5')");
    deed_fixtures::FillWorkingDeed(db, 3, 2, 5);
    export_fixtures::Store(db, deed_fixtures::SampleHeader());
}

}  // namespace kodavi::bench
