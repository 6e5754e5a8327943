#pragma once
// Test helpers: a private temporary folder and a fresh database of the
// program's schema in it.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "runtime/database/dao.h"

namespace kodavi::testing {

// The names in a folder (none when it does not exist), in order.
std::vector<std::string> NamesIn(const std::filesystem::path& folder);

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Whole-file helpers for tests.
void WriteFile(const std::string& path, const std::string& text);
std::string ReadFile(const std::string& path);

// Creates (or adds to) the database at `path`, marked as the program's, with
// `rows` rows of PARAMETROS: a database of a known size for the copies and
// the start's checks.
void FillParametros(const std::string& path, int rows);

// A new VN_DATA.MDB with the whole schema, in its own temporary folder.
class FreshDatabase {
public:
    FreshDatabase();
    Database& db() { return *db_; }
    Database* operator->() { return db_.get(); }
    const std::string& path() const { return path_; }
    const TempDir& dir() const { return dir_; }

private:
    TempDir dir_;
    std::string path_;
    std::unique_ptr<Database> db_;
};

}  // namespace kodavi::testing
