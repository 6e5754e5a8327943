/*
 * Cuts a path back to its folder.
 */
#include "parameters/path_folder.h"

namespace kodavi::path_folder {

void Execute(const std::string& path, std::string& folder) {
    size_t pos = path.find_last_of("/\\");
    // "dir\x.txt" gives "dir\". "dir\" gives empty.
    if (pos == std::string::npos || pos + 1 == path.size()) {
        folder.clear();
        return;
    }
    folder = path.substr(0, pos + 1);
}

}  // namespace kodavi::path_folder
