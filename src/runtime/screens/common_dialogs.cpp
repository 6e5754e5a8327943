/*
 * Implements the common dialogs by filling a request and handing it to the current screen host;
 * with no host, every dialog reports a cancel. The host answers with optionals. A missing or empty
 * answer leaves the outputs cleared and returns 0, while a choice fills them and puts 1 in both
 * the return value and retCode. The file dialogs share AskFile, which builds its type list with
 * SelectFileFilters and puts the current folder back on every return through a KeepCurrentFolder
 * guard. The printer dialog also writes its choices into the shared print_jobs::ChosenPrinter
 * settings.
 */
#include "runtime/screens/common_dialogs.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>

#include "runtime/database/program_state.h"
#include "runtime/reports/print_jobs.h"
#include "runtime/screens/pocket_calculator.h"

namespace kodavi::common_dialogs {

namespace {

// The process's current folder, or an empty string when it cannot be read; the error-code form of
// the call keeps a failure from throwing.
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
        // Restoring is skipped when the folder could not be read at construction. A failure to
        // restore is swallowed, so the destructor never throws.
        if (!saved_.empty()) std::filesystem::current_path(saved_, ec);
    }
    // Copying is deleted so that only one guard puts the saved folder back.
    KeepCurrentFolder(const KeepCurrentFolder&) = delete;
    KeepCurrentFolder& operator=(const KeepCurrentFolder&) = delete;

private:
    std::string saved_;
};

// The file-open dialog, or with a proposed name the file-save dialog; the
// current folder is the same afterwards as before.
int AskFile(std::string& selected, const std::string& initialPath, const std::string& extensions,
            const std::string& caption, const std::optional<std::string>& proposedName,
            int& retCode) {
    // Constructed before anything else, so the saved folder is put back on every return, including
    // the early one when there is no host.
    KeepCurrentFolder keep;
    selected.clear();
    retCode = 0;
    ScreenHost* host = CurrentScreenHost();
    if (!host) return 0;
    FileDialogRequest request;
    request.title = caption.empty() ? "File Name: " : caption;
    request.initialFolder = initialPath.empty() ? CurrentFolder() : initialPath;
    request.filters = SelectFileFilters(extensions);
    // A proposed name means the save dialog, where the file need not exist; the open dialog
    // requires an existing file.
    request.mustExist = !proposedName;
    request.save = proposedName.has_value();
    request.proposedName = proposedName.value_or("");
    // An empty answer counts as a cancel, so selected stays cleared and retCode stays 0.
    if (auto file = host->ChooseFile(request); file && !file->empty()) {
        selected = *file;
        retCode = 1;
    }
    return retCode;
}

}  // namespace

// The current folder is not guarded here, unlike in the file dialogs. retCode is optional and is
// written only when a pointer is passed.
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

// Builds one filter by prefixing "*." and splitting on ';'. For example, "xml;*.zip" gives the
// label "*.xml;*.zip" and the patterns "*.xml" and "*.zip". An empty list becomes "*.*", whose
// pattern is turned into "*". Empty pieces, as after a trailing ';', are dropped.
std::vector<FileFilter> SelectFileFilters(const std::string& extensions) {
    const std::string ext = extensions.empty() ? "*" : extensions;
    FileFilter first;
    first.label = "*." + ext;
    size_t start = 0;
    const std::string all = first.label;
    // The loop runs while start is at most the size, so the piece after the last ';' is still
    // read; the npos check ends the loop.
    while (start <= all.size()) {
        size_t end = all.find(';', start);
        std::string pattern = all.substr(start, end == std::string::npos ? end : end - start);
        if (!pattern.empty()) first.patterns.push_back(pattern == "*.*" ? "*" : pattern);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // The catch-all filter always comes second.
    return {first, FileFilter{"All Files (*.*)", {"*"}}};
}

int SelectFile(std::string& selected, const std::string& initialPath,
               const std::string& extensions, const std::string& caption,
               const std::string& /*buttonCaption*/, int /*buttonsType*/, int& retCode) {
    // The button caption and type are dropped here; passing no proposed name selects the open
    // dialog.
    return AskFile(selected, initialPath, extensions, caption, std::nullopt, retCode);
}

int SelectFileDefault(std::string& selected, const std::string& initialPath,
                      const std::string& extensions, const std::string& caption,
                      const std::string& buttonCaption, int& retCode) {
    return SelectFile(selected, initialPath, extensions, caption, buttonCaption, 0, retCode);
}

int SaveFile(std::string& selected, const std::string& initialPath,
             const std::string& defaultName, const std::string& extensions,
             const std::string& caption, int& retCode) {
    // An empty default name still gets a name proposed, which keeps AskFile in save mode.
    return AskFile(selected, initialPath, extensions, caption,
                   defaultName.empty() ? "NONAME.EXT" : defaultName, retCode);
}

int SelectColor(uint32_t& selected, const std::string& defaultColor, int& retCode) {
    selected = 0;
    retCode = 0;
    uint32_t initial = 0;
    const char* end = defaultColor.data() + defaultColor.size();
    // from_chars reads decimal digits only, and the whole text must be used. So "255" opens on
    // 255, while "0xFF", "12 " or an empty text open on 0.
    auto read = std::from_chars(defaultColor.data(), end, initial);
    if (read.ec != std::errc() || read.ptr != end) initial = 0;
    if (ScreenHost* host = CurrentScreenHost())
        if (auto color = host->ChooseColor(initial)) {
            selected = *color;
            retCode = 1;
        }
    return retCode;
}

int SelectFont(std::string& selectedFont, double& selectedSize, std::string& selectedStyle,
               int& retCode) {
    selectedFont.clear();
    selectedSize = 0;
    selectedStyle.clear();
    retCode = 0;
    ScreenHost* host = CurrentScreenHost();
    auto font = host ? host->ChooseFont() : std::nullopt;
    // A font with an empty name is treated as a cancel.
    if (!font || font->name.empty()) return 0;
    selectedFont = font->name;
    selectedSize = font->size;
    // Style letters are appended in a fixed order, so bold italic gives "BI".
    if (font->bold) selectedStyle += "B";
    if (font->italic) selectedStyle += "I";
    if (font->underline) selectedStyle += "U";
    if (font->strikeOut) selectedStyle += "S";
    retCode = 1;
    return retCode;
}

int SelectPrinter(std::string& selected, int& retCode) {
    selected.clear();
    retCode = 0;
    ScreenHost* host = CurrentScreenHost();
    auto printer = host ? host->ChoosePrinter() : std::nullopt;
    if (!printer || printer->name.empty()) return 0;
    // The shared program printer is changed in place; any setting this printer does not take keeps
    // its previous value.
    print_jobs::PrinterSettings& chosen = print_jobs::ChosenPrinter();
    chosen.name = printer->name;
    // Each setting only when the printer takes it; else the earlier value stays.
    const auto takes = [](const std::vector<int>& values, int value) {
        // A setting is taken only when it is positive and appears among the printer's listed
        // values.
        return value > 0 && std::find(values.begin(), values.end(), value) != values.end();
    };
    // One copy every printer prints; more only one that makes them itself.
    if (printer->copies == 1 || (printer->copies > 1 && printer->takesCopies))
        chosen.copies = printer->copies;
    // Colour is coded 2 and monochrome 1, then checked against the printer's colour modes.
    if (const int color = printer->color ? 2 : 1; takes(printer->colorModes, color))
        chosen.color = color;
    if (takes(printer->duplexModes, printer->duplex)) chosen.duplex = printer->duplex;
    if (takes(printer->paperSizes, printer->paperSize)) chosen.paperSize = printer->paperSize;
    if (takes(printer->paperBins, printer->paperBin)) chosen.paperBin = printer->paperBin;
    if (takes(printer->qualities, printer->quality)) chosen.quality = printer->quality;
    // Orientation is coded 2 for landscape and 1 for portrait.
    if (printer->takesOrientation) chosen.orientation = printer->landscape ? 2 : 1;
    selected = printer->name;
    retCode = 1;
    return retCode;
}

int SelectPicture(std::string& selected, const std::string& /*extensions*/,
                  const std::string& /*caption*/, const std::string& /*buttonCaption*/,
                  int& retCode) {
    // Reports a cancel at once without opening anything.
    selected.clear();
    retCode = 0;
    return retCode;
}

int VnCalculator(int& retCode) {
    double value = 0;
    // The calculator's value is discarded, and retCode is 1 however the calculator closed.
    ScreenInstance<PocketCalculator>().Prompt(value);
    retCode = 1;
    return retCode;
}

}  // namespace kodavi::common_dialogs
