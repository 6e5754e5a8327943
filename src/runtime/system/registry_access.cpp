#include "runtime/system/registry_access.h"

#include <QSettings>
#include <QString>
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

namespace kodavi {

namespace {

struct RegistryPath {
    QString group;  // root and key path, "/" between the levels
    QString name;   // the value's name
};

// Splits a full path; nothing for a path without a known root, key or
// value name, or with a level the store could not keep apart.
std::optional<RegistryPath> Split(const std::string& fullPath) {
    static const std::array<std::string, 4> roots{"HKEY_CLASSES_ROOT\\", "HKEY_CURRENT_USER\\",
                                                  "HKEY_LOCAL_MACHINE\\", "HKEY_USERS\\"};
    std::string upper = fullPath;
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const auto& root : roots) {
        if (upper.rfind(root, 0) != 0) continue;
        const std::string rest = fullPath.substr(root.size());
        if (rest.empty() || rest.back() == '\\' || rest.find('/') != std::string::npos)
            return std::nullopt;
        const size_t last = rest.rfind('\\');
        if (last == 0) return std::nullopt;
        // A value right under the root has no key path.
        std::string key = last == std::string::npos ? std::string() : rest.substr(0, last);
        const std::string name = last == std::string::npos ? rest : rest.substr(last + 1);
        // Every level of the key has a name.
        if (key.find("\\\\") != std::string::npos || (!key.empty() && key.back() == '\\'))
            return std::nullopt;
        std::replace(key.begin(), key.end(), '\\', '/');
        std::string group = root.substr(0, root.size() - 1);
        if (!key.empty()) group += "/" + key;
        return RegistryPath{QString::fromStdString(group), QString::fromStdString(name)};
    }
    return std::nullopt;
}

}  // namespace

RegistryAccess::RegistryAccess() = default;

RegistryAccess::RegistryAccess(std::string iniFile) : iniFile_(std::move(iniFile)) {}

namespace {
std::unique_ptr<QSettings> Open(const std::string& iniFile) {
    if (iniFile.empty())
        return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                           QStringLiteral("Kodavi"), QStringLiteral("Kodavi"));
    return std::make_unique<QSettings>(QString::fromStdString(iniFile), QSettings::IniFormat);
}
}  // namespace

std::string RegistryAccess::ReadRegKey(const std::string& fullPath) const {
    auto path = Split(fullPath);
    if (!path) return {};
    auto settings = Open(iniFile_);
    settings->beginGroup(path->group);
    const QVariant v = settings->value(path->name);
    return v.isValid() ? v.toString().toStdString() : std::string();
}

int RegistryAccess::WriteRegKey(const std::string& fullPath, const Value& value) const {
    auto path = Split(fullPath);
    if (!path) return kInvalidParameter;
    auto settings = Open(iniFile_);
    settings->beginGroup(path->group);
    if (value.kind() == Value::Kind::Text) {
        settings->setValue(path->name, QString::fromStdString(value.toText()));
    } else {
        const int64_t n = value.toInt();
        if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
            return kInvalidParameter;
        settings->setValue(path->name, static_cast<int>(n));
    }
    settings->endGroup();
    settings->sync();
    return settings->status() == QSettings::NoError ? kSuccess : kAccessDenied;
}

int RegistryAccess::CreateRegKeyNoCl(const std::string& fullPath, int& keyHandle) const {
    keyHandle = 0;
    // A key exists as soon as a value is written under it; a path that the
    // store can keep is all opening it needs.
    if (!Split(fullPath)) return kInvalidParameter;
    auto settings = Open(iniFile_);
    if (!settings->isWritable()) return kAccessDenied;
    keyHandle = 1;
    return kSuccess;
}

int RegistryAccess::CreateRegKey(const std::string& fullPath) const {
    int handle = 0;
    return CreateRegKeyNoCl(fullPath, handle);
}

}  // namespace kodavi
