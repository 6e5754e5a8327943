/*
 * Tests the bridge that reports call to open a print job, name it, draw rectangles, lines and
 * texts with the current attributes, break pages and end the job. They also test where the
 * finished ReportDocument goes, how it is written to PDF, painted with Qt, placed within margins
 * and measured. The bridge is a singleton, and the output, language and ask handler are
 * process-wide. ScopedOutput and ScopedAsk install one for a test and put the earlier one back.
 * The order the tests rely on is VNPrintInit, VNSetDocName, VNNewPage, drawing, VNEndPage,
 * VNEndDocument, VNEndPrinter. A job that skips the document end, or ends it without pages,
 * delivers nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <map>
#include <regex>
#include <tuple>
#include <sstream>

#include <QFontInfo>
#include <QImage>
#include <QPainter>

#include "runtime/reports/print_jobs.h"
#include "runtime/reports/report_render.h"
#include "runtime/screens/report_prompt.h"
#include "runtime/reports/report_viewer_settings.h"
#include "runtime/reports/report_bridge.h"
#include "support/pdf_text.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

using testing::Quote;
using testing::RunTool;
using testing::TempDir;
using testing::WordBoxes;

// Keeps every delivered document.
class CaptureOutput : public print_jobs::ReportOutput {
public:
    // Stores a copy of the document so a test can inspect it after the job is gone, and answers 1
    // for every document.
    int Deliver(const ReportDocument& doc) override {
        documents.push_back(doc);
        return 1;
    }
    std::vector<ReportDocument> documents;
};

// Installs an output for one test and puts the previous one back.
template <typename Output>
class ScopedOutput {
public:
    // Members are built in declaration order, so output_ exists before SetReportOutput receives
    // it. Declaring previous_ first would install an empty pointer.
    template <typename... Args>
    explicit ScopedOutput(Args&&... args)
        : output_(std::make_shared<Output>(std::forward<Args>(args)...)),
          previous_(print_jobs::SetReportOutput(output_)) {}
    // Puts the earlier output back so later tests deliver where they did before this one.
    ~ScopedOutput() { print_jobs::SetReportOutput(previous_); }
    Output* operator->() { return output_.get(); }

private:
    std::shared_ptr<Output> output_;
    std::shared_ptr<print_jobs::ReportOutput> previous_;
};


// A small report written the way the program's reports are: reset, open
// the job, name it, then blocks placed by a page check, then the endings.
struct SampleReport {
    // Run maps "PRN" to 0, "SCR" to 1 and any other text to 2 before passing it to VNPrintInit.
    std::string destination = "SCR";
    std::string docName = "Muestra";
    int blockHeight = 400;
    int blocks = 3;

    // Filled in by Run, so tests can check the derived page size, page count and resolution
    // afterwards.
    int pageLines = 0;
    int pages = 0;
    int resolutionY = 0;

    // Page check run before each block and once at the end. It advances y and returns while no
    // page is forced and the block still fits. Otherwise it clears the force and, except on the
    // final call, starts a new page at the top, counts it and resets the attributes.
    void PrintBlock(int& y, int advance, bool final, int height, bool& newPage) {
        ReportBridge& rv = ReportBridge::Instance();
        y += advance;
        // With pageLines 900 and blocks of 400: y 400 gives 400 + 400 = 800 <= 900, so the block
        // stays. y 800 gives 1200 > 900, so a new page opens.
        if (!newPage && y + height <= pageLines) return;
        newPage = false;
        if (final) return;
        y = 0;
        rv.VNNewPage();
        ++pages;
        rv.VNAttris("", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    }

    void Run() {
        ReportBridge& rv = ReportBridge::Instance();
        // The reset every report starts with, made before the job is opened.
        rv.VNAttris("", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        const int dest = destination == "PRN" ? 0 : destination == "SCR" ? 1 : 2;
        int px = 96, py = 96;
        std::string lang = "spa";
        // Set before the job is opened; the delivered document then carries "spa".
        report_viewer_settings::SetLanguage(lang);
        // px and py are passed by reference; the call writes back the page width and height in
        // units of the given resolution, e.g. 794 and 1123 at 96.
        rv.VNPrintInit(dest, px, py, "VNPRN.INI", "", "", 2, 1, 9, 16838, 11906, 0, 1, 1, 0, 1,
                       1);
        resolutionY = py;
        // A zero answer means there is no job to name. The printer is closed at once and nothing
        // is drawn.
        if (rv.VNSetDocName(docName) == 0) {
            rv.VNEndPrinter();
            return;
        }
        // 1123 is not under 990, so pageLines is 900. A page under 990 units tall instead loses 90
        // units at the bottom.
        pageLines = py < 990 ? py - 90 : 900;
        rv.PageLines = pageLines;
        rv.LineHeight = 15;
        rv.Output = destination;
        // Starting past the last line with the force set makes the first PrintBlock open page 1.
        int y = pageLines + 3;
        bool newPage = true;
        for (int b = 1; b <= blocks; ++b) {
            PrintBlock(y, 0, false, blockHeight, newPage);
            rv.VnDrawRect(10, y + 8, 745, y + 139, 1, 0, 0, 0, 0, 255, 255, 255);
            rv.VnDrawLine(10, y + 150, 745, y + 150, 1, 0, 0, 0);
            rv.VNAttris("Courier New", 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255);
            // The placeholder is replaced by the page count once the document ends, giving "Hoja:
            // 2" for a two-page run.
            rv.VNDrawText("Hoja: {{Pages}}", 600, y + 13, 740, y + 27, 2);
            rv.VNAttris("Times New Roman", 16, 1, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255);
            rv.VNDrawText("Bloque " + std::to_string(b), 20, y + 56, 400, y + 80, 0);
            y += blockHeight;
        }
        // An advance of pageLines + 1 always overflows, so the check clears the force and stops at
        // final without opening an empty page.
        PrintBlock(y, pageLines + 1, true, 0, newPage);
        rv.VNEndPage();
        rv.VNEndDocument();
        rv.VNEndPrinter();
    }
};

TEST(ReportBridge, OpenedJobReportsA4PageHeightSoReportsGetNineHundredLines) {
    ReportBridge& rv = ReportBridge::Instance();
    int px = 96, py = 96;
    rv.VNPrintInit(1, px, py, "VNPRN.INI", "", "", 2, 1, 9, 16838, 11906, 0, 1, 1, 0, 1, 1);
    EXPECT_GT(rv.Handle(), 0);
    // A4 at 96 units per inch is 794 by 1123.
    EXPECT_EQ(px, 794);
    EXPECT_EQ(py, 1123);
    // The same rule SampleReport::Run uses for its page lines.
    EXPECT_EQ(py < 990 ? py - 90 : 900, 900);
    // Opening a job opens no page; only VNNewPage does.
    EXPECT_FALSE(rv.PageOpen());

    // Landscape turns the paper; a resolution of 0 counts as 96.
    px = 0;
    py = 0;
    rv.VNPrintInit(1, px, py, "", "", "", 2, 2, 9, 16838, 11906, 0, 1, 1, 0, 1, 1);
    EXPECT_EQ(px, 1123);
    EXPECT_EQ(py, 794);

    // Other resolutions give the same paper in their own units.
    px = 72;
    py = 72;
    rv.VNPrintInit(1, px, py, "", "", "", 2, 1, 9, 16838, 11906, 0, 1, 1, 0, 1, 1);
    // At 72 units per inch, A4 is 595 by 842.
    EXPECT_EQ(px, 595);
    EXPECT_EQ(py, 842);
    // Closes the job so the singleton starts the next test without one.
    rv.VNEndPrinter();
}

TEST(ReportBridge, TwoPageReportBuildsPageModelAndResolvesPageCount) {
    ScopedOutput<CaptureOutput> output;
    SampleReport report;
    report.Run();

    EXPECT_EQ(report.resolutionY, 1123);
    EXPECT_EQ(report.pageLines, 900);
    ASSERT_EQ(output->documents.size(), 1u);
    const ReportDocument& doc = output->documents[0];
    EXPECT_EQ(doc.name, "Muestra");
    EXPECT_EQ(doc.destination, report_destination::kScreen);
    EXPECT_EQ(doc.language, "spa");
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_EQ(report.pages, 2);

    // Blocks 1 and 2 share page 1 (0 + 400 + 400 <= 900); block 3 opens page 2.
    EXPECT_EQ(doc.PageTexts(0),
              (std::vector<std::string>{"Hoja: 2", "Bloque 1", "Hoja: 2", "Bloque 2"}));
    EXPECT_EQ(doc.PageTexts(1), (std::vector<std::string>{"Hoja: 2", "Bloque 3"}));

    const std::vector<ReportItem>& p1 = doc.pages[0].items;
    // Two blocks of four items each, in drawing order: rectangle, line, page number, title.
    ASSERT_EQ(p1.size(), 8u);
    EXPECT_EQ(p1[0].kind, ReportItemKind::Rect);
    EXPECT_EQ(std::tie(p1[0].left, p1[0].top, p1[0].right, p1[0].bottom),
              std::make_tuple(10, 8, 745, 139));
    EXPECT_EQ(p1[1].kind, ReportItemKind::Line);
    EXPECT_EQ(std::tie(p1[1].top, p1[1].bottom), std::make_tuple(150, 150));
    // The second block sits 400 units lower.
    EXPECT_EQ(p1[4].kind, ReportItemKind::Rect);
    // The first block's rectangle top of 8 plus the block height of 400.
    EXPECT_EQ(p1[4].top, 408);
    // The title box of 56 to 80 moved down 400.
    EXPECT_EQ(p1[7].top, 456);
    EXPECT_EQ(p1[7].bottom, 480);
    // Page 2 starts again at the top.
    EXPECT_EQ(doc.pages[1].items[0].top, 8);

    // Texts carry the attributes current when they were drawn.
    const ReportItem& pageNo = p1[2];
    EXPECT_EQ(pageNo.font.name, "Courier New");
    EXPECT_EQ(pageNo.font.size, 9);
    EXPECT_FALSE(pageNo.font.bold);
    EXPECT_EQ(pageNo.align, 2);
    const ReportItem& title = p1[3];
    EXPECT_EQ(title.font.name, "Times New Roman");
    EXPECT_EQ(title.font.size, 16);
    EXPECT_TRUE(title.font.bold);
    // The last three VNAttris arguments set the background colour.
    EXPECT_EQ(title.backColor, (ReportColor{255, 255, 255}));
}

TEST(ReportBridge, WithoutViewerTheDocumentIsKeptAsLastDocument) {
    // This output keeps the ended document, available as LastDocument.
    ScopedOutput<print_jobs::HeadlessOutput> output;
    SampleReport report;
    report.docName = "Sin visor";
    report.blocks = 1;
    report.Run();
    const ReportDocument* last = print_jobs::LastDocument();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->name, "Sin visor");
    // A one-block run has a single page, so the count resolves to 1.
    EXPECT_EQ(last->PageTexts(0), (std::vector<std::string>{"Hoja: 1", "Bloque 1"}));

    // A job that ends without pages leaves the last document as it was.
    ReportBridge& rv = ReportBridge::Instance();
    int px = 96, py = 96;
    // A job opened, named and ended without a VNNewPage call.
    rv.VNPrintInit(1, px, py, "", "", "", 2, 1, 9, 16838, 11906, 0, 1, 1, 0, 1, 1);
    rv.VNSetDocName("Vacio");
    rv.VNEndPage();
    rv.VNEndDocument();
    rv.VNEndPrinter();
    EXPECT_EQ(print_jobs::LastDocument()->name, "Sin visor");
}

TEST(ReportBridge, FileDestinationWritesPdfThatReadsBackInOrder) {
    TempDir dir;
    // Documents are written into the temporary folder, named after the document.
    ScopedOutput<print_jobs::PdfFolderOutput> output(dir.path().string());
    SampleReport report;
    report.destination = "FIL";
    report.Run();

    const std::string pdf = (dir.path() / "Muestra.pdf").string();
    ASSERT_EQ(output->lastPath(), pdf);
    ASSERT_TRUE(std::filesystem::exists(pdf));

    // pdfinfo reports the page count, the paper name and the title taken from the document name.
    const std::string info = RunTool("pdfinfo " + Quote(pdf));
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
    EXPECT_NE(info.find("Title:           Muestra"), std::string::npos) << info;

    // Page 1 holds blocks 1 and 2, top to bottom; a form feed; then block 3.
    const std::string text = RunTool("pdftotext -layout " + Quote(pdf) + " -");
    // Positions in pdftotext output follow reading order, and '\f' separates pages. Comparing
    // positions therefore checks both the order and which page each block is on.
    const std::size_t b1 = text.find("Bloque 1");
    const std::size_t b2 = text.find("Bloque 2");
    const std::size_t ff = text.find('\f');
    const std::size_t b3 = text.find("Bloque 3");
    ASSERT_NE(b1, std::string::npos) << text;
    ASSERT_NE(b3, std::string::npos) << text;
    EXPECT_LT(b1, b2);
    EXPECT_LT(b2, ff);
    EXPECT_LT(ff, b3);
    EXPECT_NE(text.find("Hoja: 2"), std::string::npos) << text;
    // No unresolved placeholder reaches the file.
    EXPECT_EQ(text.find("{{Pages}}"), std::string::npos);

    // A second run keeps the first file and writes beside it.
    report.Run();
    EXPECT_EQ(output->lastPath(), (dir.path() / "Muestra (2).pdf").string());
}

TEST(ReportBridge, PdfPlacesTextsInTheirBoxesWithTheirFonts) {
    TempDir dir;
    // Built by hand and written with WriteReportPdf directly, bypassing the bridge.
    ReportDocument doc;
    doc.name = "Coordenadas";
    doc.pageWidth = 794;
    doc.pageHeight = 1123;
    doc.pages.emplace_back();
    auto text = [&](const std::string& s, int l, int t, int r, int b, int align,
                    const std::string& font, int size, bool bold) {
        ReportItem item;
        item.text = s;
        item.left = l;
        item.top = t;
        item.right = r;
        item.bottom = b;
        item.align = align;
        item.font = {font, size, bold, false, false, false};
        doc.pages[0].items.push_back(item);
    };
    text("IZQUIERDA", 96, 96, 500, 120, 0, "Courier New", 9, false);
    text("DERECHA", 300, 200, 700, 220, 2, "Courier New", 9, false);
    text("CENTRO", 100, 300, 700, 330, 1, "MS Sans Serif", 8, true);
    text("GRANDE", 96, 400, 700, 460, 0, "Times New Roman", 18, true);
    text("CORTADO", 96, 500, 110, 515, 0, "Courier New", 9, false);      // clipped away
    text("DESBORDA", 96, 600, 110, 615, 256, "Courier New", 9, false);   // not clipped
    const std::string pdf = dir.file("coordenadas.pdf");
    std::string error;
    ASSERT_TRUE(WriteReportPdf(doc, pdf, &error)) << error;

    auto boxes = WordBoxes(pdf);
    ASSERT_TRUE(boxes.count("IZQUIERDA"));
    ASSERT_TRUE(boxes.count("DERECHA"));
    ASSERT_TRUE(boxes.count("CENTRO"));
    ASSERT_TRUE(boxes.count("GRANDE"));
    // PDF points are 72 per inch and report units 96, so one unit is 72 / 96 = 0.75 point.
    const double u = 0.75;
    EXPECT_NEAR(boxes["IZQUIERDA"].xMin, 96 * u, 1.5);
    EXPECT_NEAR(boxes["IZQUIERDA"].yMin, 96 * u, 2.5);
    EXPECT_NEAR(boxes["DERECHA"].xMax, 700 * u, 1.5);
    // Align 1 centres in the box 100 to 700, whose middle is 400 units, or 300 points.
    EXPECT_NEAR((boxes["CENTRO"].xMin + boxes["CENTRO"].xMax) / 2, 400 * u, 1.5);
    // Courier 9: seven letters of 0.6 em.
    EXPECT_NEAR(boxes["DERECHA"].xMax - boxes["DERECHA"].xMin, 7 * 0.6 * 9, 1.0);
    // Twice the size, about twice the height.
    const double small = boxes["IZQUIERDA"].yMax - boxes["IZQUIERDA"].yMin;
    const double big = boxes["GRANDE"].yMax - boxes["GRANDE"].yMin;
    EXPECT_NEAR(big / small, 2.0, 0.25);
    // Only the unclipped overflowing text is checked; the clipped one is not asserted either way.
    EXPECT_TRUE(boxes.count("DESBORDA"));

    // pdffonts lists the fonts used in the file; the face names given in the items map to these
    // families.
    const std::string fonts = RunTool("pdffonts " + Quote(pdf));
    EXPECT_NE(fonts.find("LiberationMono"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("LiberationSans-Bold"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("LiberationSerif-Bold"), std::string::npos) << fonts;
}

// Paints one page at 96 dots per inch, one pixel per report unit.
QImage PaintAt96(const ReportDocument& doc) {
    // Painting fonts needs a GUI application object.
    EXPECT_TRUE(EnsureGuiApplication());
    QImage image(doc.pageWidth, doc.pageHeight, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);  // 96 dpi
    image.setDotsPerMeterY(3780);
    // A white start means DarkPixels counts only what the page painted.
    image.fill(Qt::white);
    QPainter painter(&image);
    RenderReportPage(painter, doc, 0);
    painter.end();
    return image;
}

// Counts pixels whose gray level is below 128 in the half-open box from left and top up to, but
// not including, right and bottom.
int DarkPixels(const QImage& image, int left, int top, int right, int bottom) {
    int dark = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (qGray(image.pixel(x, y)) < 128) ++dark;
    return dark;
}

TEST(ReportBridge, ClippingFillsAndBackgroundModesFollowTheirCodes) {
    ReportDocument doc;
    doc.pageWidth = 400;
    doc.pageHeight = 300;
    doc.pages.emplace_back();
    auto& items = doc.pages[0].items;
    ReportItem t;
    t.font = {"Courier New", 12, true, false, false, false};
    t.text = "WWWWWWWWWW";
    // Clipped to a box 20 units wide, and the same text not clipped.
    t.left = 10, t.top = 10, t.right = 30, t.bottom = 40, t.align = 0;
    items.push_back(t);
    t.top = 60, t.bottom = 90, t.align = report_align::kNoClip;
    items.push_back(t);
    // Rectangles: mode 0 is an outline, mode 1 filled black.
    ReportItem r;
    r.kind = ReportItemKind::Rect;
    r.left = 200, r.top = 10, r.right = 260, r.bottom = 50, r.pen = 1;
    r.backMode = 0, r.backColor = {0, 0, 0};
    items.push_back(r);
    r.top = 60, r.bottom = 100, r.backMode = 1;
    items.push_back(r);
    // Text on black background: mode 2 paints it, mode 1 leaves the paper.
    ReportItem b;
    b.font = {"Arial", 10, false, false, false, false};
    b.text = "...";
    b.color = {255, 255, 255};
    b.backColor = {0, 0, 0};
    // White text on a black background colour.
    b.left = 300, b.top = 10, b.right = 390, b.bottom = 40, b.backMode = 1;
    items.push_back(b);
    b.top = 60, b.bottom = 90, b.backMode = 2;
    items.push_back(b);

    const QImage image = PaintAt96(doc);
    // Ink inside the clipped box, none to its right, while the unclipped copy leaves ink there.
    EXPECT_GT(DarkPixels(image, 10, 10, 30, 40), 20);
    EXPECT_EQ(DarkPixels(image, 32, 10, 150, 40), 0);
    EXPECT_GT(DarkPixels(image, 32, 60, 150, 90), 100);
    // Outline mode leaves the inside of the first rectangle white.
    EXPECT_EQ(DarkPixels(image, 205, 15, 255, 45), 0);
    // The filled rectangle's inside, 50 by 30 pixels, is dark in every pixel: 1500.
    EXPECT_EQ(DarkPixels(image, 205, 65, 255, 95), 50 * 30);
    // Mode 1 leaves the paper, so white text shows nothing. Mode 2 paints the black background,
    // which counts as dark.
    EXPECT_EQ(DarkPixels(image, 300, 10, 390, 40), 0);
    EXPECT_GT(DarkPixels(image, 300, 60, 390, 90), 20);
}

// On an A4 sheet of 794 x 1123 units with margins of 19: a drawing inside
// them stays, one that fits between them moves by the least distance, one
// wider or taller is reduced about the centre just enough, then moved.
TEST(ReportBridge, PlacementKeepsTheMarksWithinTheMargins) {
    struct Case {
        ReportExtent marks;
        double scale;
        double dx, dy;  // checked only for a drawing that is not reduced
    };
    // 19 units is about 5 mm at 96 per inch.
    const double w = 794, h = 1123, m = 19;
    // Second case: left 0 moves to 19 (dx 19) and top 5 to 19 (dy 14). Third case: right 790 must
    // end at 775 (dx -15) and bottom 1120 at 1104 (dy -16). Reduced cases: width 794 scales to 756
    // / 794, width 1000 to 756 / 1000, and height 1200 to 1085 / 1200.
    const std::vector<Case> cases = {
        {{30, 30, 700, 1000}, 1, 0, 0},
        {{0, 5, 700, 900}, 1, 19, 14},
        {{100, 200, 790, 1120}, 1, -15, -16},
        {{0, 0, 794, 500}, (w - 2 * m) / 794, 0, 0},
        {{-300, 100, 700, 600}, (w - 2 * m) / 1000, 0, 0},
        {{100, -50, 400, 1150}, (h - 2 * m) / 1200, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.marks.left << "," << c.marks.top << ","
                                          << c.marks.right << "," << c.marks.bottom);
        const ReportPlacement p = PlaceWithinMargins(c.marks, w, h, m, m);
        EXPECT_DOUBLE_EQ(p.scale, c.scale);
        if (c.scale == 1) {
            EXPECT_DOUBLE_EQ(p.dx, c.dx);
            EXPECT_DOUBLE_EQ(p.dy, c.dy);
        }
        // Each edge is mapped through the scale and offset, then checked inside the margins with
        // 1e-9 slack for rounding.
        const double left = c.marks.left * p.scale + p.dx, right = c.marks.right * p.scale + p.dx;
        const double top = c.marks.top * p.scale + p.dy, bottom = c.marks.bottom * p.scale + p.dy;
        EXPECT_GE(left, m - 1e-9);
        EXPECT_LE(right, w - m + 1e-9);
        EXPECT_GE(top, m - 1e-9);
        EXPECT_LE(bottom, h - m + 1e-9);
    }
}

// The marks of a document are those of its items taken one by one, however
// often a text comes back: the same words in another size, weight or
// placement, a
// clipped text reaching past the ruled frame, an unclipped one running past
// its box inside it, over two pages.
TEST(ReportBridge, TheMarksOfADocumentAreThoseOfItsItemsTogether) {
    ReportDocument doc;
    doc.pageWidth = 794;
    doc.pageHeight = 1123;
    doc.pages.resize(2);
    auto rect = [&](int page, int l, int t, int r, int b) {
        ReportItem item;
        item.kind = ReportItemKind::Rect;
        item.left = l, item.top = t, item.right = r, item.bottom = b, item.pen = 1;
        doc.pages[page].items.push_back(item);
    };
    auto text = [&](int page, const std::string& s, int l, int t, int r, int b, int align,
                    int size, bool bold = false) {
        ReportItem item;
        item.text = s;
        item.left = l, item.top = t, item.right = r, item.bottom = b, item.align = align;
        item.font = {"Arial", size, bold, false, false, false};
        doc.pages[page].items.push_back(item);
    };
    using namespace report_align;
    const std::string wide = "MMMMMMMMMMMMMMMMMMMM";
    rect(0, 100, 100, 600, 600);
    text(0, wide, 120, 120, 160, 135, 0, 10);                 // clipped inside the frame
    text(0, wide, 560, 140, 590, 155, kNoClip, 10);           // runs out on the right
    text(0, wide, 150, 300, 200, 330, kNoClip | kRight, 20);  // larger, out on the left
    text(0, "Texto", 50, 400, 300, 415, 0, 10);               // box reaches past the frame
    text(0, "   ", 10, 10, 790, 1100, kNoClip, 10);           // blank: no ink
    rect(1, 100, 100, 600, 600);
    text(1, wide, 300, 580, 350, 700, kNoClip | kCenter, 20);  // out at the bottom
    text(1, "uno\ndos tres", 200, 200, 230, 260, kWordBreak | kNoClip, 10);
    text(1, "Pie", 200, 650, 300, 680, kSingleLine | kBottom, 10);
    text(0, "Total", 300, 200, 400, 215, kNoClip, 10);
    text(1, "Total", 700, 520, 820, 535, kNoClip | kRight, 10);
    text(1, "Total", 800, 540, 860, 555, kNoClip, 10, true);  // bold, out furthest on the right

    ReportExtent together;
    bool any = false;
    for (std::size_t p = 0; p < doc.pages.size(); ++p)
        for (const ReportItem& item : doc.pages[p].items) {
            // A copy of the document holding just this item on one page, so its extent is measured
            // alone.
            ReportDocument alone = doc;
            alone.pages.assign(1, {});
            alone.pages[0].items = {item};
            const ReportExtent e = ReportMarksExtent(alone);
            // Items that make no mark, such as the blank text, add nothing to the union.
            if (e.empty()) continue;
            together = !any ? e
                            : ReportExtent{std::min(together.left, e.left), std::min(together.top, e.top),
                                           std::max(together.right, e.right),
                                           std::max(together.bottom, e.bottom)};
            any = true;
        }
    const ReportExtent all = ReportMarksExtent(doc);
    EXPECT_EQ(std::make_tuple(all.left, all.top, all.right, all.bottom),
              std::make_tuple(together.left, together.top, together.right, together.bottom));
    // The texts, not the frame, make the extent on three sides.
    EXPECT_LT(all.left, 50);
    EXPECT_GT(all.right, 794);
    EXPECT_GT(all.bottom, 650);
    // The frame's top of 100 less half its pen of 1.
    EXPECT_EQ(all.top, 99.5);
}

// A box drawn on the paper's corner ends up 5 mm (19 units) in, on the
// delivered document and where it is painted.
TEST(ReportBridge, AnEndedDocumentIsPaintedClearOfThePaperEdges) {
    ScopedOutput<CaptureOutput> output;
    ReportBridge& rv = ReportBridge::Instance();
    int px = 96, py = 96;
    rv.VNPrintInit(1, px, py, "", "", "", 2, 1, 9, 16838, 11906, 0, 1, 1, 0, 1, 1);
    ASSERT_NE(rv.VNSetDocName("Bordes"), 0);
    rv.VNNewPage();
    // A pen-1 rectangle at the very corner, filled black.
    rv.VnDrawRect(0, 0, 100, 50, 1, 0, 0, 0, 1, 0, 0, 0);
    rv.VNEndPage();
    rv.VNEndDocument();
    rv.VNEndPrinter();
    ASSERT_EQ(output->documents.size(), 1u);
    const ReportDocument& doc = output->documents[0];
    EXPECT_EQ(doc.placement.scale, 1);
    // 5 / 25.4 × 96 is about 18.9; half the pen adds 0.5, giving about 19.4.
    EXPECT_NEAR(doc.placement.dx, 5 / 25.4 * 96 + 0.5, 0.1);  // half the pen past the corner
    EXPECT_NEAR(doc.placement.dy, 5 / 25.4 * 96 + 0.5, 0.1);

    const QImage image = PaintAt96(doc);
    // No ink in the top 18 rows or the left 18 columns.
    EXPECT_EQ(DarkPixels(image, 0, 0, 794, 18), 0);
    EXPECT_EQ(DarkPixels(image, 0, 0, 18, 1123), 0);
    // The 100 by 50 box, moved about 19 units, leaves over 90 × 40 = 3600 dark pixels in this
    // window.
    EXPECT_GT(DarkPixels(image, 20, 20, 118, 68), 90 * 40);
}

TEST(ReportBridge, WindowsFontNamesMapToLiberationFamilies) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Courier New", "Liberation Mono"},      {"Times New Roman", "Liberation Serif"},
        {"Arial", "Liberation Sans"},            {"Arial TUR", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"},    {"", "Liberation Sans"},
        {"courier new", "Liberation Mono"},      {"Unknown Face", "Liberation Sans"},
    };
    // Matching ignores case; an empty or unknown face name falls back to Liberation Sans.
    for (const auto& [name, family] : cases) EXPECT_EQ(ReportFontFamily(name), family) << name;

    ASSERT_TRUE(EnsureGuiApplication());
    for (const auto& [name, family] : cases) {
        // QFontInfo reports the font Qt actually resolved, so this also checks that the families
        // are installed.
        QFontInfo info(ReportQFont(ReportFont{name, 12, true, false, false, false}));
        EXPECT_EQ(info.family().toStdString(), family) << name;
        EXPECT_TRUE(info.bold()) << name;
        EXPECT_EQ(info.pointSize(), 12) << name;
    }
}

TEST(ReportBridge, UnnamedJobDrawsNothingAndDeliversNothing) {
    ScopedOutput<CaptureOutput> output;
    ReportBridge& rv = ReportBridge::Instance();
    int px = 96, py = 96;
    // A destination the library does not know is refused: no handle.
    EXPECT_EQ(rv.VNPrintInit(7, px, py, "", "", "", 2, 1, 9, 16838, 11906, 0, 1, 1, 0, 1, 1), 0);
    EXPECT_EQ(rv.Handle(), 0);
    // Without a handle, naming, drawing and paging all answer 0.
    EXPECT_EQ(rv.VNSetDocName("Boleta Ret"), 0);
    EXPECT_EQ(rv.VNDrawText("x", 0, 0, 10, 10, 0), 0);
    EXPECT_EQ(rv.VNNewPage(), 0);
    rv.VNEndPage();
    rv.VNEndDocument();
    rv.VNEndPrinter();
    EXPECT_TRUE(output->documents.empty());

    // A report whose record is not found ends its job without a page: no
    // empty document reaches the viewer.
    px = py = 96;
    rv.VNPrintInit(1, px, py, "", "", "", 2, 1, 9, 16838, 11906, 0, 1, 1, 0, 1, 1);
    ASSERT_NE(rv.VNSetDocName("Boleta Ret"), 0);
    rv.VNEndPage();
    // Ending the document succeeds, yet a document without pages is not delivered.
    EXPECT_NE(rv.VNEndDocument(), 0);
    rv.VNEndPrinter();
    EXPECT_TRUE(output->documents.empty());

    // A job closed without ending its document is dropped.
    px = py = 96;
    rv.VNPrintInit(1, px, py, "", "", "", 2, 1, 9, 16838, 11906, 0, 1, 1, 0, 1, 1);
    rv.VNSetDocName("Boleta Ret");
    rv.VNNewPage();
    rv.VNDrawText("x", 0, 0, 10, 10, 0);
    // Closing the printer without VNEndDocument discards the open document.
    rv.VNEndPrinter();
    EXPECT_TRUE(output->documents.empty());
    EXPECT_EQ(print_jobs::OpenDocument(rv.Handle()), nullptr);
}

TEST(ReportBridge, NewPageEndsTheOpenPageAndFailsWhenThatFails) {
    ScopedOutput<CaptureOutput> output;
    ReportBridge& rv = ReportBridge::Instance();
    int px = 96, py = 96;
    rv.VNPrintInit(1, px, py, "", "", "", 2, 1, 9, 16838, 11906, 0, 1, 1, 0, 1, 1);
    rv.VNSetDocName("Paginas");
    // The first call opens page 1.
    EXPECT_EQ(rv.VNNewPage(), 1);
    EXPECT_TRUE(rv.PageOpen());
    // The second call ends page 1 and opens page 2.
    EXPECT_EQ(rv.VNNewPage(), 1);
    const ReportDocument* doc = print_jobs::OpenDocument(rv.Handle());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->pages.size(), 2u);

    // The library loses the job (ending the page fails): no page is started
    // and the bridge still counts its page as open.
    print_jobs::VnEndPrn(rv.Handle(), 0);
    EXPECT_EQ(rv.VNNewPage(), 0);
    EXPECT_TRUE(rv.PageOpen());
    EXPECT_EQ(rv.VNEndPage(), 0);
    // VNEndPage fails too but still clears the bridge's open-page flag.
    EXPECT_FALSE(rv.PageOpen());
    EXPECT_TRUE(output->documents.empty());
}

TEST(ReportBridge, AttributesStayAcrossPagesAndJobsAndDrawingAfterTheEndIsRefused) {
    ScopedOutput<CaptureOutput> output;
    ReportBridge& rv = ReportBridge::Instance();
    // Arguments in the order shown by the checks below: face, size, bold, italic, underline,
    // strike-out, an unchecked value, text colour, background mode, background colour.
    rv.VNAttris("Arial TUR", 8, 0, 1, 1, 1, 0, 10, 20, 30, 2, 224, 224, 224);
    int px = 96, py = 96;
    rv.VNPrintInit(1, px, py, "", "", "", 2, 1, 9, 16838, 11906, 0, 1, 1, 0, 1, 1);
    rv.VNSetDocName("Atributos");
    rv.VNNewPage();
    rv.VNDrawText("uno", 0, 0, 100, 20, 17);
    rv.VNNewPage();
    rv.VNDrawText("dos", 0, 0, 100, 20, 0);
    rv.VNEndPage();
    rv.VNEndDocument();
    // Once the document has ended, drawing is refused with 0.
    EXPECT_EQ(rv.VNDrawText("tarde", 0, 0, 100, 20, 0), 0);
    EXPECT_EQ(rv.VnDrawLine(0, 0, 1, 1, 1, 0, 0, 0), 0);
    rv.VNEndPrinter();
    // The attributes outlive the job.
    EXPECT_EQ(rv.Font().name, "Arial TUR");

    ASSERT_EQ(output->documents.size(), 1u);
    const ReportItem& second = output->documents[0].pages[1].items[0];
    EXPECT_EQ(second.text, "dos");
    EXPECT_EQ(second.font.size, 8);
    EXPECT_TRUE(second.font.italic && second.font.underline && second.font.strikeOut);
    EXPECT_EQ(second.color, (ReportColor{10, 20, 30}));
    EXPECT_EQ(second.backMode, 2);
    EXPECT_EQ(second.backColor, (ReportColor{224, 224, 224}));

    // The reset every report starts with.
    rv.VNAttris("", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(rv.Font().name, "");
    EXPECT_EQ(rv.Font().size, 0);
}

TEST(ReportBridge, SetLanguageLowerCasesTheCallersText) {
    std::string lang = "SPA";
    EXPECT_NE(report_viewer_settings::SetLanguage(lang), 0);
    // The caller's string is lowered in place, and the same text is stored for print jobs.
    EXPECT_EQ(lang, "spa");
    EXPECT_EQ(print_jobs::Language(), "spa");
}

TEST(ReportBridge, PageCountPlaceholderIsReplacedEverywhere) {
    ReportDocument doc;
    doc.pages.resize(12);
    ReportItem item;
    item.text = "{{Pages}}/{{Pages}} {{Pages";
    doc.pages[3].items.push_back(item);
    ResolvePageCount(doc);
    // Page 12 of 12 counts every page, including empty ones. Only complete placeholders are
    // replaced, so the unterminated one is left as it stands.
    EXPECT_EQ(doc.pages[3].items[0].text, "12/12 {{Pages");
}

TEST(ReportBridge, PdfFileNamesAreSafeAndNeverOverwrite) {
    TempDir dir;
    const std::string folder = dir.path().string();
    EXPECT_EQ(print_jobs::UniquePdfPath(folder, "Boleta Ret"), folder + "/Boleta Ret.pdf");
    // '/' and ':' become '_' while the dots are kept.
    EXPECT_EQ(print_jobs::UniquePdfPath(folder, "../a/b:c"), folder + "/.._a_b_c.pdf");
    // An empty name falls back to "Documento".
    EXPECT_EQ(print_jobs::UniquePdfPath(folder, ""), folder + "/Documento.pdf");
    std::ofstream(folder + "/Boleta Ret.pdf") << "x";
    EXPECT_EQ(print_jobs::UniquePdfPath(folder, "Boleta Ret"), folder + "/Boleta Ret (2).pdf");

    ReportDocument empty;
    std::string error;
    // A document with no pages is refused with an error text and no file.
    EXPECT_FALSE(WriteReportPdf(empty, folder + "/vacio.pdf", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(folder + "/vacio.pdf"));
    empty.pages.emplace_back();
    EXPECT_FALSE(WriteReportPdf(empty, folder + "/no/such/folder/x.pdf", &error));
    // An unwritable path fails with the message shown to the user.
    EXPECT_NE(error.find("No se pudo"), std::string::npos);
}

// The report prompt.

class ScopedAsk {
public:
    // Installs a dialog handler for one scope and restores the previous one on exit.
    explicit ScopedAsk(report_prompt::AskHandler h)
        : previous_(report_prompt::SetAskHandler(std::move(h))) {}
    ~ScopedAsk() { report_prompt::SetAskHandler(std::move(previous_)); }

private:
    report_prompt::AskHandler previous_;
};

// One list prompt: kind 1 with a label of the form label|entry|entry... becomes a list field. Its
// value on return is the destination code of the chosen entry.
struct DestinationPrompt {
    int n = 1;
    std::string title = "Compraventa Mutuo";
    std::vector<int> types{2}, lengths{1}, kinds{1};
    std::vector<std::string> labels{"Seleccione destino|Pantalla|Impresora|Archivo"};
    std::vector<std::string> values{"N"}, pictures{"!"};
    bool cancelled = false;
    void Ask() {
        report_prompt::AskParameters(n, title, types, lengths, labels, values, pictures, kinds,
                                   cancelled);
    }
};

TEST(ReportPrompt, ListFieldAnswersDestinationOfTheChosenEntry) {
    report_prompt::AskRequest seen;
    int choose = -1;  // -1: confirm without touching the list
    ScopedAsk ask([&](report_prompt::AskRequest& r) {
        seen = r;
        // Writing the choice stands in for the user's pick; -1 leaves the list as it is.
        if (choose >= 0) r.fields[0].choice = choose;
        return true;
    });
    const std::vector<std::pair<int, std::string>> cases = {
        {-1, "SCR"}, {0, "SCR"}, {1, "PRN"}, {2, "FIL"}, {5, "SCR"}};
    for (const auto& [position, answer] : cases) {
        choose = position;
        DestinationPrompt p;
        p.Ask();
        EXPECT_FALSE(p.cancelled);
        EXPECT_EQ(p.values[0], answer) << position;
    }
    ASSERT_EQ(seen.fields.size(), 1u);
    EXPECT_EQ(seen.title, "Compraventa Mutuo");
    EXPECT_EQ(seen.linkTopic, "VN_ASKComprave1");
    EXPECT_TRUE(seen.fields[0].isList);
    EXPECT_EQ(seen.fields[0].label, "Seleccione destino");
    EXPECT_EQ(seen.fields[0].choices,
              (std::vector<std::string>{"Pantalla", "Impresora", "Archivo"}));
}

TEST(ReportPrompt, CancelLeavesValuesAndTextFieldsReturnTypedText) {
    {
        // A handler answering false cancels and leaves the values as they were.
        ScopedAsk ask([](report_prompt::AskRequest&) { return false; });
        DestinationPrompt p;
        p.Ask();
        EXPECT_TRUE(p.cancelled);
        EXPECT_EQ(p.values[0], "N");
    }
    {
        // No dialog installed: nothing is printed.
        ScopedAsk ask(nullptr);
        DestinationPrompt p;
        p.Ask();
        EXPECT_TRUE(p.cancelled);
    }
    {
        ScopedAsk ask([](report_prompt::AskRequest& r) {
            EXPECT_EQ(r.fields[1].text, "viejo");
            EXPECT_EQ(r.fields[1].label, "Nombre");
            EXPECT_FALSE(r.fields[1].isList);
            r.fields[1].text = "NUEVO";
            return true;
        });
        DestinationPrompt p;
        p.n = 2;
        p.title = "  Informe largo";
        p.types = {2, 2};
        p.lengths = {1, 20};
        p.kinds = {1, 0};
        p.labels.push_back("Nombre");
        p.values = {"N", "viejo"};
        p.pictures = {"!", "@!"};
        p.Ask();
        EXPECT_FALSE(p.cancelled);
        // The untouched list field answers SCR even though its value was "N", and the text field
        // returns what was typed.
        EXPECT_EQ(p.values, (std::vector<std::string>{"SCR", "NUEVO"}));
    }
}

TEST(ReportPrompt, KeysAreFilteredByFieldType) {
    struct Case {
        int type;
        std::string picture;
        int length;
        char32_t key;
        bool accepted;
        char32_t result;
    };
    // Type 0 takes digits, '.', '-' and backspace (8). Type 1 also takes '/'. Type 2 upper-cases
    // under "!" on length 1, under "@!", and under "!!!" on length 3, but not under "!!" on length
    // 3. Type 3 takes anything.
    const std::vector<Case> cases = {
        {0, "", 5, U'7', true, U'7'},    {0, "", 5, U'.', true, U'.'},
        {0, "", 5, U'-', true, U'-'},    {0, "", 5, U'/', false, U'/'},
        {0, "", 5, U'a', false, U'a'},   {0, "", 5, 8, true, 8},
        {1, "", 10, U'/', true, U'/'},   {1, "", 10, U'x', false, U'x'},
        {2, "!", 1, U'p', true, U'P'},   {2, "@!", 30, U'ñ', true, U'Ñ'},
        {2, "!!!", 3, U'a', true, U'A'}, {2, "!!", 3, U'a', true, U'a'},
        {2, "", 0, U'a', true, U'a'},    {3, "", 0, U'%', true, U'%'},
    };
    for (const Case& c : cases) {
        // The key is passed by reference because an accepted key may come back changed, e.g.
        // upper-cased.
        char32_t key = c.key;
        EXPECT_EQ(report_prompt::FilterKey(c.type, c.picture, c.length, key), c.accepted)
            << c.type << " " << static_cast<int>(c.key);
        // The resulting key is checked only for accepted keys.
        if (c.accepted) {
            EXPECT_EQ(key, c.result) << c.type << " " << static_cast<int>(c.key);
        }
    }
}

}  // namespace
}  // namespace kodavi
