// VNCMDDLG_MOD — the folder and file-open dialogs
#pragma once
// The folder and file-open dialogs, through the screen host.
#include <string>
#include <vector>

#include "runtime/screens/screen_host.h"

namespace kodavi::common_dialogs {

// Lets the user choose a folder, starting at `initialFolder` (empty: the
// current folder). Returns 1 and the folder in `chosen` when one was chosen,
// 0 and an empty `chosen` when the dialog was cancelled; `retCode`, when
// given, gets the same value.
int BrowseFolder(std::string& chosen, const std::string& initialFolder,
                 const std::string& title, int* retCode = nullptr);

// File-open dialog for an existing file. `extensions` is the type list without
// its first "*." ("xml;*.zip" offers *.xml;*.zip), empty for every file;
// `initialPath` empty starts in the current folder; `caption` empty gives
// "File Name: ". `buttonCaption` and `buttonsType` have no effect. Returns 1
// and the full name in `selected`, or 0 and an empty `selected` when
// cancelled; `retCode` gets the same value. The current folder is the same
// afterwards as before.
int SelectFile(std::string& selected, const std::string& initialPath,
               const std::string& extensions, const std::string& caption,
               const std::string& buttonCaption, int buttonsType, int& retCode);

// The type list offered for `extensions`: "*.<extensions>" then
// "All Files (*.*)".
std::vector<FileFilter> SelectFileFilters(const std::string& extensions);

}  // namespace kodavi::common_dialogs
