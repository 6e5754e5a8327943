#pragma once
// What the tests of the database files read back: a file's bytes and the
// ids of PARAMETROS in a database file.
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "runtime/database/dao.h"

namespace kodavi::testing {

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::set<int> ParametrosIds(const std::string& path) {
    auto db = Database::Open(path, Database::OpenMode::ExistingOnly);
    std::set<int> ids;
    for (auto q = db->Select("SELECT ParametrosId FROM PARAMETROS"); !q->Eof(); q->MoveNext())
        ids.insert(static_cast<int>(q->Get(0).toInt()));
    return ids;
}

}  // namespace kodavi::testing
