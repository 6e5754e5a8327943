// clsVNShell — starting programs and opening documents
#pragma once
// Starting other programs and opening documents. A program is always started
// by its absolute path with a list of arguments, handed to it as they are:
// nothing goes through a command interpreter, so no text typed or read from a
// file can change which program runs or what it is told.
#include <string>
#include <vector>

namespace kodavi {

class ProgramLauncher {
public:
    // Starts `program` (an absolute path) with `args`. With `wait`, waits
    // until it ends while the user interface keeps handling its events, and
    // returns its exit code (128 + the signal number when a signal ended it).
    // Without `wait`, returns 0 once it started and lets it run on.
    // Either way -1 when it could not be started (a relative path, a missing
    // or non-executable file).
    int VNShellApp(const std::string& program, const std::vector<std::string>& args, bool wait);

    // VNShellApp with waiting.
    int VNShellModal(const std::string& program, const std::vector<std::string>& args);

    // Opens a document with the desktop's associated program, or a web address
    // (a text whose first four letters are "http" in any case) in the browser.
    // A document is opened by its absolute path. Returns 0 when the opener was
    // started, -1 when the file does not exist, the text could be taken for an
    // option (it starts with "-"), or the opener could not be started. What the
    // opener then does is not waited for.
    int VNOpenDoc(const std::string& FileName);

    // Opens a folder (an existing one, by its absolute path) in the desktop's
    // file browser. 0 when the browser was started, -1 otherwise.
    int VNExploreFolder(const std::string& FolderName);

    // Prints a PDF document through the program's report viewer, from which
    // it goes to the printer chosen there. 0 when the viewer was given it,
    // -1 when the file does not exist or is no PDF document.
    int VNPrintDoc(const std::string& FileName);

    // The program VNOpenDoc hands documents to: by default "xdg-open" found
    // in an absolute folder of PATH. Tests put a recording script in its place;
    // an empty text restores the default.
    static void SetDocumentOpener(const std::string& absolutePath);
    static std::string DocumentOpener();
};

}  // namespace kodavi
