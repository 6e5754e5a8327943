// PXMLLEEDIASLAB_MOD — the working days section of the parameter file
#pragma once
// Replaces the working-day calendar (DIASLAB) with the section "DiasLab"
// of the parameter file, numbering the days 1, 2, ... in file order.
#include <memory>
#include <string>

#include "parameters/param_reader.h"
#include "runtime/database/dao.h"

namespace kodavi::working_days_section {

// Reads the file at path in a transaction of its own. A file that cannot be
// read, or that lacks the section, changes nothing.
void Execute(Database& db, std::string& path);

// The same on a loaded document, inside the caller's transaction. Returns
// false, touching nothing, when the document lacks the section.
bool Read(Database& db, const std::shared_ptr<const ParamDocument>& doc);

}  // namespace kodavi::working_days_section
