#pragma once
// Packs a file into a password-protected archive with the outside archiver
// (see archiver.h), and the opposite direction.
#include <cstdint>
#include <string>

namespace kodavi::PCOMPRIME_MOD {

// mode 1: add filePath to archivePath (the format follows the archive's
//         extension, ".zip" for the export); a password that is not blank
//         protects it.
// mode 0: extract the member named filePath from archivePath into the
//         current folder.
// result: 0 the archiver ran and succeeded; 1 the archiver was not found
//         (a message says so); 2 it could not be started; 3 it ended with an
//         error. For 2 and 3 no message is shown: the caller reports its own.
void Execute(std::string& archivePath, std::string& filePath, int16_t& mode,
             std::string& password, int16_t& result);

}  // namespace kodavi::PCOMPRIME_MOD
