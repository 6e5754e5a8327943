/*
 * Implements a print library that holds one job at a time in process-wide state. VnPrInit opens a
 * job, and the drawing calls add text, box and line items to the job's last page. VnEndDoc
 * finishes the document and hands it to the current output, and VnEndPrn drops the job. Calls go
 * in this order: init, then pages and drawings, then end document, then end job. Handles count up
 * from 1, and only the current job's handle is accepted, so a stale handle makes every call return
 * 0.
 */
#include "runtime/reports/print_jobs.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <utility>

#include <QDir>
#include <QStandardPaths>

#include "runtime/reports/report_render.h"

namespace kodavi::print_jobs {

namespace {

// Handle 0 is never issued. While pageOpen is false, the next drawing starts a fresh page. Once
// ended is set, every call that changes the job is refused.
struct Job {
    int handle = 0;
    ReportDocument doc;
    bool pageOpen = false;
    bool ended = false;
};

// The state keeps at most one job. lastHandle keeps counting across jobs, so a handle is never
// reused. lastDocument is a copy of the last ended document that had pages.
struct LibraryState {
    std::optional<Job> job;
    int lastHandle = 0;
    std::string language;
    std::shared_ptr<ReportOutput> output;
    std::optional<ReportDocument> lastDocument;
};

// A function-local static, so the state exists on first use whatever the order of static
// initialisation.
LibraryState& State() {
    static LibraryState state;
    return state;
}

Job* OpenJob(int handle) {
    auto& job = State().job;
    // Rejects handles of zero or below and any handle other than the current job's, including the
    // handles of dropped jobs.
    if (!job || handle <= 0 || job->handle != handle) return nullptr;
    return &*job;
}

// The job a drawing goes to: open, not ended, with a page to draw on.
ReportPage* DrawingPage(int handle) {
    Job* job = OpenJob(handle);
    if (!job || job->ended) return nullptr;
    // A drawing after VnEndPg opens a new page rather than adding to the closed one. The empty
    // check covers a first drawing made with no VnStartPg.
    if (!job->pageOpen || job->doc.pages.empty()) {
        job->doc.pages.emplace_back();
        job->pageOpen = true;
    }
    return &job->doc.pages.back();
}

int TwipsToUnits(int twips, int resolution) {
    // Twips are 1/1440 inch. For example, A4 width 11906 at 96 units per inch gives 11906*96/1440
    // = 793.7, which rounds to 794.
    return static_cast<int>(std::lround(twips * static_cast<double>(resolution) / 1440.0));
}

}  // namespace

PdfFolderOutput::PdfFolderOutput(std::string folder) : folder_(std::move(folder)) {
    // An empty folder falls back to the documents location, and to the home directory when that is
    // empty too.
    if (folder_.empty()) {
        QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (docs.isEmpty()) docs = QDir::homePath();
        folder_ = docs.toStdString();
    }
}

int PdfFolderOutput::Deliver(const ReportDocument& doc) {
    std::error_code ec;
    // Errors are collected in ec and not checked, so a folder that cannot be created is not
    // reported here.
    std::filesystem::create_directories(folder_, ec);
    const std::string path = UniquePdfPath(folder_, doc.name);
    if (!WriteReportPdf(doc, path)) return 0;
    // lastPath_ changes only when the write succeeded.
    lastPath_ = path;
    return 1;
}

std::string UniquePdfPath(const std::string& folder, const std::string& docName) {
    std::string base;
    for (char c : docName) {
        // Path separators, characters Windows reserves and control characters become '_'; for
        // example, "Fact 1/2" becomes "Fact 1_2".
        const bool bad = std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos ||
                         static_cast<unsigned char>(c) < 32;
        base += bad ? '_' : c;
    }
    if (base.empty() || base == "." || base == "..") base = "Documento";
    const std::filesystem::path dir(folder);
    std::filesystem::path candidate = dir / (base + ".pdf");
    // Numbering starts at 2 and goes up until a name not on disk is found.
    for (int n = 2; std::filesystem::exists(candidate); ++n)
        candidate = dir / (base + " (" + std::to_string(n) + ").pdf");
    return candidate.string();
}

std::shared_ptr<ReportOutput> CurrentReportOutput() {
    auto& output = State().output;
    // The default output is created lazily on first use.
    if (!output) output = std::make_shared<HeadlessOutput>();
    return output;
}

std::shared_ptr<ReportOutput> SetReportOutput(std::shared_ptr<ReportOutput> output) {
    // The previous output is read through CurrentReportOutput, so it is never null, even on the
    // first call.
    std::shared_ptr<ReportOutput> previous = CurrentReportOutput();
    State().output = std::move(output);
    return previous;
}

PrinterSettings& ChosenPrinter() {
    static PrinterSettings chosen;
    return chosen;
}

int VnPrInit(int* handle, int destination, int* px, int* py, int /*reserved*/,
             const std::string& settingsFile, const std::string& form,
             const std::string& printerName, int mode, int orientation, int paperSize,
             int paperLength, int paperWidth, int scale, int copies, int defaultSource,
             int quality, int color, int duplex) {
    LibraryState& state = State();
    // The job is dropped and *handle cleared before validation, so even a refused call closes the
    // open job.
    state.job.reset();
    if (handle) *handle = 0;
    if (!handle || !px || !py || destination < report_destination::kPrinter ||
        destination > report_destination::kFile)
        return 0;

    Job job;
    // Handles are consumed only after validation passes.
    job.handle = ++state.lastHandle;
    ReportDocument& doc = job.doc;
    doc.destination = destination;
    doc.language = state.language;
    doc.resolutionX = *px > 0 ? *px : 96;
    doc.resolutionY = *py > 0 ? *py : 96;
    ReportPrintSettings& s = doc.settings;
    s.settingsFile = settingsFile;
    s.form = form;
    s.printerName = printerName;
    s.mode = mode;
    s.orientation = orientation;
    s.paperSize = paperSize;
    s.paperLength = paperLength;
    s.paperWidth = paperWidth;
    s.scale = scale;
    // A copies value below 1 becomes 1.
    s.copies = copies > 0 ? copies : 1;
    s.defaultSource = defaultSource;
    s.quality = quality;
    s.color = color;
    s.duplex = duplex;
    // A job that names no printer prints on the one chosen in the program's
    // print dialog, with the copies, colour, sides, bin and quality chosen
    // there; its paper size and orientation stay the job's own.
    if (printerName.empty() && !ChosenPrinter().name.empty()) {
        const PrinterSettings& chosen = ChosenPrinter();
        s.printerName = chosen.name;
        s.copies = chosen.copies > 0 ? chosen.copies : 1;
        s.color = chosen.color;
        s.duplex = chosen.duplex;
        // Colour and sides always come from the chosen printer, while bin and quality do so only
        // when they are positive.
        if (chosen.paperBin > 0) s.defaultSource = chosen.paperBin;
        if (chosen.quality > 0) s.quality = chosen.quality;
    }

    int widthTwips = 11906;  // A4
    int lengthTwips = 16838;
    // The size is used only when both length and width are positive; paperSize plays no part in
    // the dimensions.
    if (paperLength > 0 && paperWidth > 0) {
        widthTwips = paperWidth;
        lengthTwips = paperLength;
    }
    // For example, A4 landscape at 96 becomes 16838*96/1440 = 1122.5, giving 1123 wide and 794
    // high.
    if (orientation == 2) std::swap(widthTwips, lengthTwips);
    doc.pageWidth = TwipsToUnits(widthTwips, doc.resolutionX);
    doc.pageHeight = TwipsToUnits(lengthTwips, doc.resolutionY);

    *handle = job.handle;
    *px = doc.pageWidth;
    *py = doc.pageHeight;
    // The job is stored only on success; *px and *py now carry the page size in units.
    state.job = std::move(job);
    return 1;
}

int VnSetDocName(int handle, const std::string& name) {
    Job* job = OpenJob(handle);
    if (!job || job->ended) return 0;
    job->doc.name = name;
    return 1;
}

int VnStartPg(int handle, int /*reserved*/) {
    Job* job = OpenJob(handle);
    if (!job || job->ended) return 0;
    job->doc.pages.emplace_back();
    job->pageOpen = true;
    return 1;
}

int VnEndPg(int handle, int /*reserved*/) {
    Job* job = OpenJob(handle);
    if (!job || job->ended) return 0;
    job->pageOpen = false;
    return 1;
}

int VnEndDoc(int handle, int /*reserved*/) {
    Job* job = OpenJob(handle);
    if (!job || job->ended) return 0;
    job->pageOpen = false;
    job->ended = true;
    // The language is read again here, so a language set while the job was open applies.
    job->doc.language = State().language;
    ResolvePageCount(job->doc);
    // A report that drew nothing (a record not found) shows no empty viewer.
    if (job->doc.pages.empty()) return 1;
    job->doc.placement = ReportSheetPlacement(job->doc);
    // The copy is made before Deliver, so LastDocument holds the document whatever the output
    // returns.
    State().lastDocument = job->doc;
    // The job stays, marked ended, until VnEndPrn, so OpenDocument can still read it.
    return CurrentReportOutput()->Deliver(job->doc);
}

int VnEndPrn(int handle, int /*reserved*/) {
    // An ended job and one not ended are closed alike.
    if (!OpenJob(handle)) return 0;
    State().job.reset();
    return 1;
}

namespace {
// An item placed in its box with its pen and colour.
ReportItem PlacedItem(ReportItemKind kind, int left, int top, int right, int bottom, int pen,
                      int red, int green, int blue) {
    ReportItem item;
    item.kind = kind;
    item.left = left;
    item.top = top;
    item.right = right;
    item.bottom = bottom;
    item.pen = pen;
    item.color = {red, green, blue};
    return item;
}
}  // namespace

int VnDwText(int handle, const std::string& text, int left, int top, int right, int bottom,
             const std::string& fontName, int fontSize, int align, int bold, int italic,
             int underline, int strikeOut, int pen, int red, int green, int blue, int backMode,
             int backRed, int backGreen, int backBlue) {
    ReportPage* page = DrawingPage(handle);
    if (!page) return 0;
    ReportItem item =
        PlacedItem(ReportItemKind::Text, left, top, right, bottom, pen, red, green, blue);
    item.text = text;
    // A nonzero flag means true.
    item.font = ReportFont{fontName, fontSize, bold != 0, italic != 0, underline != 0,
                           strikeOut != 0};
    item.align = align;
    item.backMode = backMode;
    item.backColor = {backRed, backGreen, backBlue};
    page->items.push_back(std::move(item));
    return 1;
}

int VnDwRect(int handle, int left, int top, int right, int bottom, int pen, int red, int green,
             int blue, int backMode, int fillRed, int fillGreen, int fillBlue) {
    ReportPage* page = DrawingPage(handle);
    if (!page) return 0;
    ReportItem item =
        PlacedItem(ReportItemKind::Rect, left, top, right, bottom, pen, red, green, blue);
    item.backMode = backMode;
    item.backColor = {fillRed, fillGreen, fillBlue};
    page->items.push_back(std::move(item));
    return 1;
}

int VnDwLine(int handle, int left, int top, int right, int bottom, int pen, int red, int green,
             int blue) {
    ReportPage* page = DrawingPage(handle);
    if (!page) return 0;
    ReportItem item =
        PlacedItem(ReportItemKind::Line, left, top, right, bottom, pen, red, green, blue);
    page->items.push_back(std::move(item));
    return 1;
}

int VnIsAlive() {
    return CurrentReportOutput()->IsAlive();
}

// Jobs opened later start with this language; open jobs take it at VnEndDoc.
int VnRVSetLanguage(const std::string& language) {
    State().language = language;
    return 1;
}

const ReportDocument* OpenDocument(int handle) {
    Job* job = OpenJob(handle);
    // Still returns the document after VnEndDoc, as long as the handle belongs to the current job.
    return job ? &job->doc : nullptr;
}

const ReportDocument* LastDocument() {
    const auto& last = State().lastDocument;
    return last ? &*last : nullptr;
}

std::string Language() {
    return State().language;
}

}  // namespace kodavi::print_jobs
