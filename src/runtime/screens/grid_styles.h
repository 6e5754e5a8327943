// VN_GRIDS — exporting a grid, and the fonts of its columns
#pragma once
// A grid written out as an HTML page, and the fonts of its columns: each
// column's own style set is named by the column's number and "SC".
#include <string>

#include "runtime/screens/subfile.h"

namespace kodavi::grid_tools {

// Writes every row of the grid (loading what is not loaded yet), its
// visible columns as the grid shows them, into an HTML page with the title
// and the column captions. The page is written under a temporary name
// beside the file and then put in its place, so a failure leaves no half
// page. Returns 1 when written, 0 otherwise.
int ExportGrid(SubfileGrid& grid, const std::string& fileName, const std::string& title);

// The position of the style set with that name, -1 when the grid has none.
int StyleSetIndex(const SubfileGrid& grid, const std::string& name);

// One attribute of the font of a column's own style set, as text: "Name",
// "Size", "Bold", "Italic", "Underline", "Strikethrough" (the flags "-1"
// or "0") or "Charset". Empty when the column has no style set or the
// attribute is none of these.
std::string GetColumnFont(const SubfileGrid& grid, int column, const std::string& attribute);

// Sets one attribute of a column's own style set, made from the grid's
// font when the column has none yet. False, with nothing changed, for a
// column the grid does not have, an unknown attribute or a value that
// cannot be read for it.
bool SetColumnFont(SubfileGrid& grid, int column, const std::string& attribute,
                   const std::string& value);

// The character set of the grid's font, its header's and every style set's.
void SetFontCharset(SubfileGrid& grid, int charset);

}  // namespace kodavi::grid_tools
