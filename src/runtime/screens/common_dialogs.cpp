#include "runtime/screens/common_dialogs.h"

#include <filesystem>

namespace kodavi::common_dialogs {

namespace {

std::string CurrentFolder() {
    std::error_code ec;
    auto p = std::filesystem::current_path(ec);
    return ec ? std::string() : p.string();
}

// Puts the current folder back when the dialog is over, whatever it did.
class KeepCurrentFolder {
public:
    KeepCurrentFolder() : saved_(CurrentFolder()) {}
    ~KeepCurrentFolder() {
        std::error_code ec;
        if (!saved_.empty()) std::filesystem::current_path(saved_, ec);
    }
    KeepCurrentFolder(const KeepCurrentFolder&) = delete;
    KeepCurrentFolder& operator=(const KeepCurrentFolder&) = delete;

private:
    std::string saved_;
};

}  // namespace

int BrowseFolder(std::string& chosen, const std::string& initialFolder,
                 const std::string& title, int* retCode) {
    chosen.clear();
    int result = 0;
    if (ScreenHost* host = CurrentScreenHost()) {
        auto folder =
            host->ChooseFolder(initialFolder.empty() ? CurrentFolder() : initialFolder, title);
        if (folder && !folder->empty()) {
            chosen = *folder;
            result = 1;
        }
    }
    if (retCode) *retCode = result;
    return result;
}

std::vector<FileFilter> SelectFileFilters(const std::string& extensions) {
    const std::string ext = extensions.empty() ? "*" : extensions;
    FileFilter first;
    first.label = "*." + ext;
    size_t start = 0;
    const std::string all = first.label;
    while (start <= all.size()) {
        size_t end = all.find(';', start);
        std::string pattern = all.substr(start, end == std::string::npos ? end : end - start);
        if (!pattern.empty()) first.patterns.push_back(pattern == "*.*" ? "*" : pattern);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {first, FileFilter{"All Files (*.*)", {"*"}}};
}

int SelectFile(std::string& selected, const std::string& initialPath,
               const std::string& extensions, const std::string& caption,
               const std::string& /*buttonCaption*/, int /*buttonsType*/, int& retCode) {
    KeepCurrentFolder keep;
    selected.clear();
    retCode = 0;
    ScreenHost* host = CurrentScreenHost();
    if (!host) return 0;
    FileDialogRequest request;
    request.title = caption.empty() ? "File Name: " : caption;
    request.initialFolder = initialPath.empty() ? CurrentFolder() : initialPath;
    request.filters = SelectFileFilters(extensions);
    request.mustExist = true;
    if (auto file = host->ChooseFile(request); file && !file->empty()) {
        selected = *file;
        retCode = 1;
    }
    return retCode;
}

}  // namespace kodavi::common_dialogs
