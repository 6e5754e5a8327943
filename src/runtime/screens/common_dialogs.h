// VNCMDDLG_MOD — the common dialogs
#pragma once
// The common dialogs, through the screen host: folder, file open and save,
// colour, font, printer, picture, and the calculator. Each returns 1 when
// something was chosen and 0 when the dialog was cancelled (the same value
// goes into retCode).
#include <cstdint>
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

// SelectFile with the buttons type 0.
int SelectFileDefault(std::string& selected, const std::string& initialPath,
                      const std::string& extensions, const std::string& caption,
                      const std::string& buttonCaption, int& retCode);

// File-save dialog proposing `defaultName` (empty: "NONAME.EXT"), asking
// before an existing file is overwritten. The other arguments as
// SelectFile's; the current folder is the same afterwards as before.
int SaveFile(std::string& selected, const std::string& initialPath,
             const std::string& defaultName, const std::string& extensions,
             const std::string& caption, int& retCode);

// Colour dialog opened on `defaultColor` (a whole number 0xRRGGBB given as
// text; anything else opens on 0). `selected` gets the colour, 0 when
// cancelled.
int SelectColor(uint32_t& selected, const std::string& defaultColor, int& retCode);

// Font dialog: the font's name, its size in points and its style as the
// letters "B", "I", "U" and "S" (bold, italic, underlined, struck out) in
// that order; an empty name, 0 and an empty style when cancelled.
int SelectFont(std::string& selectedFont, double& selectedSize, std::string& selectedStyle,
               int& retCode);

// Print dialog: the printer chosen becomes the program's printer
// (print_jobs::ChosenPrinter) with the copies, colour, sides, paper size,
// paper bin, print quality and orientation chosen, each only when that
// printer takes it (else the earlier value stays; one copy it always takes);
// `selected` gets its name; an empty name when cancelled.
int SelectPrinter(std::string& selected, int& retCode);

// Opens nothing: an empty selection and 0 at once (no screen chooses a
// picture).
int SelectPicture(std::string& selected, const std::string& extensions, const std::string& caption,
                  const std::string& buttonCaption, int& retCode);

// Opens the program's calculator (PocketCalculator) on 0; retCode 1.
int VnCalculator(int& retCode);

// The type list offered for `extensions`: "*.<extensions>" then
// "All Files (*.*)".
std::vector<FileFilter> SelectFileFilters(const std::string& extensions);

}  // namespace kodavi::common_dialogs
