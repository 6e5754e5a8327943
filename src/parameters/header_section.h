// PXMLLEECABECERA_MOD — the header of the parameter file
#pragma once
// The header of the parameter file: the element "Parametros", whose first
// child holds the date of the parameters and whose second holds their
// version (the names of the children are not looked at).
#include <memory>
#include <string>

#include "parameters/param_reader.h"

namespace kodavi::header_section {

// Gives the date text and the version text of the header, both empty when
// the file cannot be read or has no header. Nothing is checked here.
void Execute(std::string& path, std::string& dateText, std::string& versionText);
void Read(const std::shared_ptr<const ParamDocument>& doc, std::string& dateText,
          std::string& versionText);

}  // namespace kodavi::header_section
