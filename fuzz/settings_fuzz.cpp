// The settings file reader and writer on arbitrary file contents: reading
// never fails, and a value written is the value read back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "runtime/system/settings.h"

namespace {

std::string FilePath() {
    static const std::string path = [] {
        // In memory when possible: every write is flushed to disk.
        char tmpl[] = "/dev/shm/kodavi-fuzz-settings-XXXXXX";
        if (::access("/dev/shm", W_OK) != 0) std::snprintf(tmpl, sizeof tmpl, "/tmp/kodavi-fuzz-set-XXXXXX");
        int fd = ::mkstemp(tmpl);
        if (fd >= 0) ::close(fd);
        return std::string(tmpl);
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kodavi;
    const std::string file = FilePath();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    (void)ReadSetting(file, "VNFiles", "DataPath", "/def/");
    (void)FolderSetting(file, "GraphPath", "/def/");
    (void)ReadSetting(file, "Administrador", "ClaveHash");
    if (WriteSetting(file, "VNFiles", "DataPath", "/datos/kodavi/")) {
        if (ReadSetting(file, "VNFiles", "DataPath") != "/datos/kodavi/") __builtin_trap();
    }
    return 0;
}
