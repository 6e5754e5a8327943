// PCOMPRIME_MOD — packing a file into a protected archive
#pragma once
// Packs a file into a password-protected archive (see archiver.h), and the
// opposite direction.
#include <cstdint>
#include <string>

namespace kodavi::archive_pack {

// mode 1: packs filePath into a new zip archive at archivePath, its only
//         member; a password that is not blank protects it.
// mode 0: unpacks the member named filePath (at any depth of the archive)
//         into the current folder under that name (at most 200 MB).
// result: 0 done; 1 failed. No message is shown: the caller reports its own.
void Execute(std::string& archivePath, std::string& filePath, int16_t& mode,
             std::string& password, int16_t& result);

}  // namespace kodavi::archive_pack
