/*
 * Mode 1 packs through archiver::AddFile. Any other mode extracts one member into a self-deleting
 * temporary copy and copies that into the current folder. Every outcome becomes result 0 or 1.
 */
#include "parameters/archive_pack.h"

#include <filesystem>

#include "parameters/archiver.h"

namespace kodavi::archive_pack {

namespace {
constexpr std::size_t kMaxUnpackedBytes = 200u * 1024 * 1024;
}

void Execute(std::string& archivePath, std::string& filePath, int16_t& mode,
             std::string& password, int16_t& result) {
    if (mode == 1) {
        result = archiver::AddFile(archivePath, filePath, password).ok() ? 0 : 1;
        return;
    }
    namespace fs = std::filesystem;
    std::unique_ptr<archiver::ExtractedFile> file;
    // Only the last part of filePath is looked for in the archive and used as the copied name.
    const std::string name = fs::path(filePath).filename().string();
    if (!archiver::ExtractMember(archivePath, name, file, kMaxUnpackedBytes).ok()) {
        result = 1;
        return;
    }
    std::error_code ec;
    fs::copy_file(file->path(), fs::current_path(ec) / name, fs::copy_options::overwrite_existing, ec);
    result = ec ? 1 : 0;
}

}  // namespace kodavi::archive_pack
