#pragma once
// The page model of a printed document: pages of positioned texts, lines and
// boxes, in report units (1/96 inch unless the job asked for another
// resolution) measured from the top-left corner of the paper as the report
// drew them; the document's placement then sets the drawing on the paper
// clear of its edges. The report library fills it while a report draws; the
// PDF writer, the preview and the printer paint it.
#include <string>
#include <vector>

namespace kodavi {

// Text placement codes, as the reports pass them (the Windows text-drawing
// flags): the low two bits give the horizontal placement; vertical centring
// and bottom placement apply only to single-line text.
namespace report_align {
constexpr int kLeft = 0;
constexpr int kCenter = 1;
constexpr int kRight = 2;
constexpr int kVCenter = 4;
constexpr int kBottom = 8;
constexpr int kWordBreak = 16;
constexpr int kSingleLine = 32;
constexpr int kExpandTabs = 64;
constexpr int kNoClip = 256;
}  // namespace report_align

// Replaced, when the document ends, by its number of pages.
inline constexpr const char* kReportPageCountPlaceholder = "{{Pages}}";

// Point size used for a text whose size is 0 (attributes reset).
inline constexpr int kReportDefaultFontSize = 10;

struct ReportColor {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const ReportColor&, const ReportColor&) = default;
};

struct ReportFont {
    std::string name;  // as the report gave it ("Courier New", "MS Sans Serif" ...)
    int size = 0;      // points; 0 = default size
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

enum class ReportItemKind { Text, Line, Rect };

struct ReportItem {
    ReportItemKind kind = ReportItemKind::Text;
    // Text and rectangle: the box; line: from (left, top) to (right, bottom).
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    // Text only.
    std::string text;
    ReportFont font;
    int align = 0;
    // Pen width in report units (0 draws the thinnest line, one unit).
    int pen = 0;
    // Text colour, line colour or rectangle border colour.
    ReportColor color;
    // Rectangle: any mode but 0 fills the box with backColor; text: mode 2
    // (opaque) paints backColor behind the letters, any other mode leaves
    // the paper visible.
    int backMode = 0;
    ReportColor backColor;
};

struct ReportPage {
    std::vector<ReportItem> items;
};

// Printer settings a report passes when it opens its job, kept for the
// printer output.
struct ReportPrintSettings {
    std::string settingsFile;
    std::string form;
    std::string printerName;
    int mode = 0;
    int orientation = 1;  // 1 portrait, 2 landscape
    int paperSize = 9;    // 9 = A4
    int paperLength = 0;  // twips
    int paperWidth = 0;   // twips
    int scale = 0;
    int copies = 1;
    int defaultSource = 1;
    int quality = 0;
    int color = 1;   // 1 monochrome, 2 colour
    int duplex = 1;  // 1 one-sided, 2 long edge, 3 short edge
};

// Output of a job: 0 printer, 1 screen viewer, 2 file.
namespace report_destination {
constexpr int kPrinter = 0;
constexpr int kScreen = 1;
constexpr int kFile = 2;
}  // namespace report_destination

// No printer prints right up to the paper's edge: every mark of a document
// stays at least this far from each edge of its sheet.
inline constexpr double kReportSheetMarginMm = 5.0;

// A rectangle in report units (left < right, top < bottom when not empty).
struct ReportExtent {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
};

// Where the drawing lies on the paper: a point (x, y) of the report is
// printed at (scale * x + dx, scale * y + dy), in report units.
struct ReportPlacement {
    double scale = 1;
    double dx = 0;
    double dy = 0;
    friend bool operator==(const ReportPlacement&, const ReportPlacement&) = default;
};

// The placement that keeps marks spanning `marks` at least `marginX` and
// `marginY` from the edges of a `width` x `height` sheet: the drawing stays
// where it is when it already does, is moved by the least distance when it
// fits between the margins, and is otherwise reduced uniformly about the
// sheet's centre until it fits (and then moved).
ReportPlacement PlaceWithinMargins(const ReportExtent& marks, double width, double height,
                                   double marginX, double marginY);

struct ReportDocument {
    std::string name;
    std::string language;
    int destination = report_destination::kScreen;
    int resolutionX = 96;  // report units per inch
    int resolutionY = 96;
    int pageWidth = 0;   // report units
    int pageHeight = 0;  // report units
    ReportPrintSettings settings;
    std::vector<ReportPage> pages;
    // One for all pages, set when the document ends.
    ReportPlacement placement;

    // All texts of a page in drawing order (tests, diagnostics).
    std::vector<std::string> PageTexts(std::size_t page) const;
};

// The installed family that stands in for a Windows font name: Courier
// faces become "Liberation Mono", Times faces "Liberation Serif", everything
// else (Arial, MS Sans Serif, an empty name ...) "Liberation Sans".
std::string ReportFontFamily(const std::string& name);

// Replaces every page-count placeholder in the document's texts.
void ResolvePageCount(ReportDocument& doc);

}  // namespace kodavi
