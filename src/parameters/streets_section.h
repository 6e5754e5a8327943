// PXMLLEECAL_MOD — the streets section of the parameter file
#pragma once
// Replaces the streets (PROVINCIASLOCALIDADESCALLES) with the section
// "calles" of the parameter file. Every street belongs to the home locality,
// found among the localities already stored (the last one in key order whose
// postal code is the home postal code and whose sub-code is 0); without one
// the streets are stored under province 0 and locality 0.
#include <memory>
#include <string>

#include "parameters/home_place.h"
#include "parameters/param_reader.h"
#include "runtime/database/dao.h"

namespace kodavi::streets_section {

// Reads the file at path in a transaction of its own. A file that cannot be
// read, or that lacks the section, changes nothing.
void Execute(Database& db, std::string& path, int homePostalCode = home_place::HomePostalCode());

// The same on a loaded document, inside the caller's transaction. Returns
// false, touching nothing, when the document lacks the section.
bool Read(Database& db, const std::shared_ptr<const ParamDocument>& doc,
          int homePostalCode = home_place::HomePostalCode());

}  // namespace kodavi::streets_section
