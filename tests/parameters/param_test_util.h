#pragma once
// Helpers of the parameter tests: small parameter documents and table dumps.
#include <memory>
#include <string>
#include <vector>

#include "parameters/param_reader.h"
#include "runtime/database/dao.h"
#include "runtime/system/msgbox.h"

namespace kodavi::param_test {

// A parameter document: the header (date, version) and then `sections`.
std::string ParamXml(const std::string& sections, const std::string& date = "05/01/2026",
                     const std::string& version = "1.5");
std::shared_ptr<const ParamDocument> ParamDoc(const std::string& sections);

// Every row of a query, fields joined by "|".
std::vector<std::string> Rows(Database& db, const std::string& sql);

// Every row of every table the import writes (and PARAMETROS), for
// comparing the whole state before and after.
std::string Snapshot(Database& db);

// Fills the reference tables with rows no parameter file holds.
void SeedReferenceTables(Database& db);

// Writes a file and returns its path.
std::string WriteFile(const std::string& path, const std::string& content);
// The whole content of a file ("" when it cannot be read).
std::string ReadFile(const std::string& path);

// Collects the message boxes shown while it lives; answers with `answer`.
class MessageCapture {
public:
    explicit MessageCapture(MsgAnswer answer = MsgAnswer::Ok);
    ~MessageCapture();
    std::vector<std::string> texts;

private:
    MessageHandler previous_;
};

}  // namespace kodavi::param_test
