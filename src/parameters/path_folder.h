// PGETRUTA_MOD — the folder part of a path
#pragma once
// The folder part of a file path.
#include <string>

namespace kodavi::path_folder {

// folder := the path up to and including its last separator ("/" or "\");
// empty when the path has no separator, ends with one, or is empty.
void Execute(const std::string& path, std::string& folder);

}  // namespace kodavi::path_folder
