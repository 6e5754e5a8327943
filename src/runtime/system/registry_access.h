// VNRegAcc — values kept by their full path in the program's own settings
#pragma once
// Values stored by a full path as the desktop's registry names them: a root
// ("HKEY_CLASSES_ROOT\", "HKEY_CURRENT_USER\", "HKEY_LOCAL_MACHINE\" or
// "HKEY_USERS\", in any case), the key's path, and after the last "\" the
// value's name. They are kept in the program's own settings store, never in
// the system's: the root is only the first level of the path there.
#include <string>

#include "runtime/values/value.h"

namespace kodavi {

class RegistryAccess {
public:
    // Result codes, as the registry numbers them.
    static constexpr int kSuccess = 0;
    static constexpr int kAccessDenied = 5;
    static constexpr int kInvalidParameter = 87;

    // The program's settings store ("Kodavi" of the user's settings).
    RegistryAccess();
    // A store of its own (tests).
    explicit RegistryAccess(std::string iniFile);

    // The text of the value at that path; empty when it cannot be read.
    std::string ReadRegKey(const std::string& fullPath) const;
    // Writes a text as text and anything else as a 32-bit number, creating
    // the key when missing. kSuccess, or the reason it was not written.
    int WriteRegKey(const std::string& fullPath, const Value& value) const;
    // Creates or opens the key of the path; `keyHandle` gets 1 when it is
    // open, 0 when the path is none.
    int CreateRegKeyNoCl(const std::string& fullPath, int& keyHandle) const;
    // Creates or opens the key of the path and closes it again.
    int CreateRegKey(const std::string& fullPath) const;

private:
    std::string iniFile_;  // empty: the program's settings store
};

}  // namespace kodavi
