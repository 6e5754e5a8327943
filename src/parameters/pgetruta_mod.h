#pragma once
// The folder part of a file path.
#include <string>

namespace kodavi::PGETRUTA_MOD {

// folder := the path up to and including its last separator ("/" or "\");
// empty when the path has no separator, ends with one, or is empty.
void Execute(const std::string& path, std::string& folder);

}  // namespace kodavi::PGETRUTA_MOD
