#include "support/test_db.h"

#include <stdlib.h>

#include <stdexcept>

namespace kodavi::testing {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kodavi-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

FreshDatabase::FreshDatabase() : path_(dir_.file("VN_DATA.MDB")) {
    db_ = Database::Open(path_);
    db_->SetBusyTimeout(std::chrono::milliseconds(50));
}

}  // namespace kodavi::testing
