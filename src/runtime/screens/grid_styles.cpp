/*
 * Writes a grid out as an HTML page and reads and changes the fonts of its columns. ExportGrid
 * loads every row, builds the header cells and one table row per line, and fills them into the
 * page template before saving it. Column fonts live in the grid's style sets, one per column,
 * named by the column number and "SC", for example "3SC" for column 3. StyleSetIndex finds such a
 * set. GetColumnFont and SetColumnFont then read or rewrite one attribute of its font as text.
 * SetColumnFont and SetFontCharset both end with FontsChanged, so the grid picks up the new fonts.
 */
#include "runtime/screens/grid_styles.h"

#include <QSaveFile>
#include <QString>
#include <charconv>
#include <cmath>
#include <optional>

namespace kodavi::grid_tools {

namespace {

// The page a grid is written into: {{TITLE}}, {{HEAD}} (the header cells)
// and {{ROWS}} (one table row per line) are filled in.
constexpr const char* kPageTemplate = R"(<!DOCTYPE html>
<html lang="es">
<head>
<meta charset="utf-8">
<title>{{TITLE}}</title>
<style>
body { font-family: sans-serif; font-size: 10pt; }
table { border-collapse: collapse; }
th, td { border: 1px solid #808080; padding: 2px 6px; white-space: nowrap; }
th { background: #d4d0c8; }
td.n { text-align: right; }
</style>
</head>
<body>
<h1>{{TITLE}}</h1>
<table>
<thead><tr>{{HEAD}}</tr></thead>
<tbody>
{{ROWS}}</tbody>
</table>
</body>
</html>
)";

// Escapes the four characters that could open a tag, an entity or end a double-quoted value, so
// captions, the title and cell text show literally; for example "a<b" becomes "a&lt;b".
std::string Escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// Searching again after the inserted text, and not at its start, keeps a replacement that itself
// contains the mark from being replaced again and looping forever.
void ReplaceAll(std::string& text, const std::string& mark, const std::string& with) {
    for (size_t at = text.find(mark); at != std::string::npos;
         at = text.find(mark, at + with.size()))
        text.replace(at, mark.size(), with);
}

// True is written as "-1" and false as "0", the spelling GetColumnFont returns for the flag
// attributes.
std::string Flag(bool on) { return on ? "-1" : "0"; }

// Anything outside these seven spellings, such as "TRUE", "yes" or an empty string, gives no
// value, and SetColumnFont then rejects the attribute.
std::optional<bool> ReadFlag(const std::string& v) {
    if (v == "-1" || v == "1" || v == "True" || v == "true") return true;
    if (v == "0" || v == "False" || v == "false") return false;
    return std::nullopt;
}

// Accepts the text only when from_chars consumes all of it. So "12pt", " 12" and an empty string
// give no value, and so does "+12", since from_chars takes no leading plus sign.
template <class T>
std::optional<T> ReadNumber(const std::string& v) {
    T n{};
    const char* end = v.data() + v.size();
    auto r = std::from_chars(v.data(), end, n);
    if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
    return n;
}

}  // namespace

int ExportGrid(SubfileGrid& grid, const std::string& fileName, const std::string& title) {
    if (fileName.empty()) return 0;
    // Loading first makes RowCount cover every row, so the page holds the whole grid and not just
    // the part loaded so far.
    grid.LoadAll();
    const auto& columns = grid.Columns();
    std::string head;
    for (const auto& c : columns)
        if (c.visible) head += "<th>" + Escaped(c.caption) + "</th>";
    std::string rows;
    for (const auto& row : grid.ReadRows(0, grid.RowCount())) {
        rows += "<tr>";
        // Stops at the shorter of the column list and the row, so a row with fewer values than
        // columns just leaves out its last cells.
        for (size_t c = 0; c < columns.size() && c < row.size(); ++c) {
            if (!columns[c].visible) continue;
            const FieldType type = columns[c].type;
            // Any column that is not text or date and has no list of keys is right-aligned through
            // class "n". A column with listKeys shows its looked-up text, so it stays
            // left-aligned.
            const bool number = type != FieldType::Text && type != FieldType::Date &&
                                columns[c].listKeys.empty();
            rows += number ? "<td class=\"n\">" : "<td>";
            rows += Escaped(grid.CellText(static_cast<int>(c), row[c])) + "</td>";
        }
        rows += "</tr>\n";
    }
    std::string page = kPageTemplate;
    ReplaceAll(page, "{{TITLE}}", Escaped(title));
    ReplaceAll(page, "{{HEAD}}", head);
    // The rows are filled in last, so the text of the cells is never searched for a mark.
    ReplaceAll(page, "{{ROWS}}", rows);

    QSaveFile file(QString::fromStdString(fileName));
    if (!file.open(QIODevice::WriteOnly)) return 0;
    const auto size = static_cast<qint64>(page.size());
    if (file.write(page.data(), size) != size) return 0;  // the temporary file is discarded
    // If commit fails, the page is not put in place and 0 is returned.
    return file.commit() ? 1 : 0;
}

// Linear search that returns the first set with that exact name, so a duplicate name later in the
// list is never found.
int StyleSetIndex(const SubfileGrid& grid, const std::string& name) {
    const auto& sets = grid.StyleSets();
    for (size_t i = 0; i < sets.size(); ++i)
        if (sets[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string GetColumnFont(const SubfileGrid& grid, int column, const std::string& attribute) {
    const int i = StyleSetIndex(grid, std::to_string(column) + "SC");
    if (i < 0) return {};
    const GridFont& f = grid.StyleSets()[static_cast<size_t>(i)].font;
    if (attribute == "Name") return f.name;
    if (attribute == "Size") {
        char buf[32];
        // to_chars gives the shortest text that reads back as the same value: a size of 9 gives
        // "9" and 10.5 gives "10.5".
        auto r = std::to_chars(buf, buf + sizeof buf, f.size);
        return std::string(buf, r.ptr);
    }
    if (attribute == "Bold") return Flag(f.bold);
    if (attribute == "Italic") return Flag(f.italic);
    if (attribute == "Underline") return Flag(f.underline);
    if (attribute == "Strikethrough") return Flag(f.strikeOut);
    if (attribute == "Charset") return std::to_string(f.charset);
    return {};
}

bool SetColumnFont(SubfileGrid& grid, int column, const std::string& attribute,
                   const std::string& value) {
    if (column < 0 || column >= grid.ColumnCount()) return false;
    // A column without its own set starts from a copy of the grid's font, so every attribute not
    // being set is inherited. Nothing is written back until the value has passed its check.
    GridFont f = grid.Font();
    const int i = StyleSetIndex(grid, std::to_string(column) + "SC");
    if (i >= 0) f = grid.StyleSets()[static_cast<size_t>(i)].font;
    if (attribute == "Name") {
        f.name = value;
    } else if (attribute == "Size") {
        auto n = ReadNumber<double>(value);
        // from_chars accepts "nan" and "inf", so the isfinite test is needed. A size must lie in
        // (0, 1638]: "0" and "2000" are rejected and "1638" is accepted.
        if (!n || !std::isfinite(*n) || *n <= 0 || *n > 1638) return false;
        f.size = *n;
    } else if (attribute == "Charset") {
        auto n = ReadNumber<int>(value);
        if (!n || *n < 0 || *n > 255) return false;
        f.charset = *n;
    } else {
        // A pointer to member picks the flag named by the attribute. An unknown attribute gives
        // nullptr and is rejected on the next line, together with an unreadable flag value.
        bool GridFont::*flag = attribute == "Bold"            ? &GridFont::bold
                               : attribute == "Italic"        ? &GridFont::italic
                               : attribute == "Underline"     ? &GridFont::underline
                               : attribute == "Strikethrough" ? &GridFont::strikeOut
                                                              : nullptr;
        auto on = ReadFlag(value);
        if (!flag || !on) return false;
        f.*flag = *on;
    }
    // An existing set is overwritten in place. Otherwise a new set named for the column is
    // appended, so the next call finds it through StyleSetIndex.
    if (i >= 0)
        grid.StyleSets()[static_cast<size_t>(i)].font = f;
    else
        grid.StyleSets().push_back({std::to_string(column) + "SC", f});
    grid.FontsChanged();
    return true;
}

// The charset is not range-checked here, unlike in SetColumnFont, and it reaches the grid font,
// the header font and every style set, including sets that do not belong to a column.
void SetFontCharset(SubfileGrid& grid, int charset) {
    grid.Font().charset = charset;
    grid.HeadFont().charset = charset;
    for (auto& set : grid.StyleSets()) set.font.charset = charset;
    grid.FontsChanged();
}

}  // namespace kodavi::grid_tools
