/*
 * Reads the fee types by handing the document to the shared rate-section reader with its kFees
 * setting. Execute runs that same reading on a file.
 */
#include "parameters/fee_types_section.h"

#include "parameters/param_section.h"
#include "parameters/rate_section_reader.h"

namespace kodavi::fee_types_section {

bool Read(Database& db, const std::shared_ptr<const ParamDocument>& doc) {
    return rate_section_reader::Read(db, doc, rate_section_reader::kFees);
}

void Execute(Database& db, std::string& path) { param_section::RunOnFile(db, path, Read); }

}  // namespace kodavi::fee_types_section
