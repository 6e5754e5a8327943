// PXMLLEECOT_MOD — the exchange rates section of the parameter file
#pragma once
// Adds the exchange rates of the section "cotizaciones" of the parameter
// file to COTIZACIONES. It does not empty the table: the import runs
// exchange_rates_reset first.
#include <memory>
#include <string>

#include "parameters/param_reader.h"
#include "runtime/database/dao.h"

namespace kodavi::exchange_rates_section {

// Reads the file at path in a transaction of its own. A file that cannot be
// read, or that lacks the section, changes nothing.
void Execute(Database& db, std::string& path);

// The same on a loaded document, inside the caller's transaction. Returns
// false, touching nothing, when the document lacks the section.
bool Read(Database& db, const std::shared_ptr<const ParamDocument>& doc);

}  // namespace kodavi::exchange_rates_section
