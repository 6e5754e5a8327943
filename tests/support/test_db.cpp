/*
 * Test helpers: a sorted folder listing, a mkdtemp folder removed with all its content on
 * destruction, whole-file read and write, a database opened in its own TempDir, and a way to fill
 * PARAMETROS with numbered rows.
 */
#include "support/test_db.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "runtime/database/database_mark.h"

namespace kodavi::testing {

std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // An error opening or advancing the iterator ends the loop, so a missing folder gives an empty
    // list.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kodavi-test-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, so the string must be writable; afterwards it
    // holds the created path.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(path_, ec);
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// path_ is built from dir_, which is declared first and so is constructed first.
FreshDatabase::FreshDatabase() : path_(dir_.file("VN_DATA.MDB")) {
    db_ = Database::Open(path_);
    db_->SetBusyTimeout(std::chrono::milliseconds(50));
}

void FillParametros(const std::string& path, int rows) {
    auto db = Database::Open(path, Database::OpenMode::CreateIfMissing);
    database_mark::MarkIfNeeded(db->handle());
    Transaction tx(*db);
    // Rows are numbered from 1 to rows, all inside one transaction.
    for (int i = 1; i <= rows; ++i)
        db->Execute("INSERT INTO PARAMETROS (ParametrosId, ParametrosVersion) VALUES (?, 'V1')", {Value(i)});
    tx.Commit();
}

}  // namespace kodavi::testing
