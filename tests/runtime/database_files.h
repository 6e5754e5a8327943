#pragma once
// What the tests of the database files read back (a file's bytes, the ids
// of PARAMETROS in a database file) and how they damage one.
#include <fstream>
#include <iterator>
#include <random>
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

// Random bytes over the first 8 KiB of a database (its header and the root
// of its catalogue): no longer readable as a database.
inline void ScrambleFirstPages(const std::string& path) {
    std::mt19937 random(7);
    std::string garbage(8192, '\0');
    for (auto& c : garbage) c = static_cast<char>(random());
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
}

}  // namespace kodavi::testing
