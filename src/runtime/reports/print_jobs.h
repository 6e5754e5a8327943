// listero — the print jobs behind the report bridge
#pragma once
// The report library behind ReportBridge: it opens one print job at a time,
// collects the texts, lines and boxes of each page into the page model and,
// when the document ends, hands it to the installed output (viewer, printer
// or file). Results follow the library's convention: nonzero is success.
#include <memory>
#include <string>

#include "runtime/reports/report_document.h"

namespace kodavi::print_jobs {

// Where finished documents go. The widgets library installs the viewer,
// printer and file output; without it (tools, tests) documents are only
// kept as the last document.
class ReportOutput {
public:
    virtual ~ReportOutput() = default;
    // A document that ended with at least one page; doc.destination says
    // where it should go. Nonzero when it was delivered.
    virtual int Deliver(const ReportDocument& doc) = 0;
    // Above 0 while a viewer window is open.
    virtual int IsAlive() { return 0; }
};

// Writes every document as "<document name>.pdf" into a folder (a number is
// added to the name when such a file already exists).
class PdfFolderOutput : public ReportOutput {
public:
    // An empty folder means the user's documents folder.
    explicit PdfFolderOutput(std::string folder = {});
    int Deliver(const ReportDocument& doc) override;
    const std::string& folder() const { return folder_; }
    const std::string& lastPath() const { return lastPath_; }

private:
    std::string folder_;
    std::string lastPath_;
};

// A free path for a document in a folder: "<name>.pdf", else
// "<name> (2).pdf", "<name> (3).pdf" ... Characters a file name cannot hold
// become "_".
std::string UniquePdfPath(const std::string& folder, const std::string& docName);

// Accepts every document and does nothing more: the default output.
class HeadlessOutput : public ReportOutput {
public:
    int Deliver(const ReportDocument&) override { return 1; }
};

// Installs the output and returns the previous one (never null: the first
// call returns the default HeadlessOutput).
std::shared_ptr<ReportOutput> SetReportOutput(std::shared_ptr<ReportOutput> output);
std::shared_ptr<ReportOutput> CurrentReportOutput();

// The printer chosen in the program's print dialog; an empty name until one
// is chosen (the system's default printer). From then on jobs that name no
// printer print on it, with its copies, colour mode (1 monochrome, 2
// colour), sides (1 one-sided, 2 both), paper bin and print quality (0: the
// job's own). The paper size and orientation are kept with the printer too,
// but a job keeps its own: every document is drawn for its paper.
struct PrinterSettings {
    std::string name;
    int copies = 1;
    int color = 2;
    int duplex = 1;
    int paperSize = 0;    // the Windows paper code; 0: the printer's own
    int paperBin = 0;     // the Windows bin code; 0: the job's own
    int quality = 0;      // dots per inch; 0: the job's own
    int orientation = 1;  // 1 portrait, 2 landscape
};
PrinterSettings& ChosenPrinter();

// Opens a job. *handle receives the job's handle (0 when refused); the
// resolutions *px and *py (report units per inch, 96 when not positive) come
// back as the paper width and height in those units. The paper is given in
// twips by length and width, else A4; orientation 2 turns it. A job still
// open is dropped. Destinations other than 0, 1, 2 are refused.
int VnPrInit(int* handle, int destination, int* px, int* py, int reserved,
             const std::string& settingsFile, const std::string& form,
             const std::string& printerName, int mode, int orientation, int paperSize,
             int paperLength, int paperWidth, int scale, int copies, int defaultSource,
             int quality, int color, int duplex);
int VnSetDocName(int handle, const std::string& name);
int VnStartPg(int handle, int reserved);
int VnEndPg(int handle, int reserved);
// Ends the document: the page count placeholder is resolved, the drawing is
// placed clear of the paper's edges and a document with pages is handed to
// the output (the result is the output's). Nothing
// is drawn on the job afterwards.
int VnEndDoc(int handle, int reserved);
// Closes the job; a document that was not ended is dropped.
int VnEndPrn(int handle, int reserved);
// Drawing calls; a drawing with no page open starts one.
int VnDwText(int handle, const std::string& text, int left, int top, int right, int bottom,
             const std::string& fontName, int fontSize, int align, int bold, int italic,
             int underline, int strikeOut, int pen, int red, int green, int blue, int backMode,
             int backRed, int backGreen, int backBlue);
int VnDwRect(int handle, int left, int top, int right, int bottom, int pen, int red, int green,
             int blue, int backMode, int fillRed, int fillGreen, int fillBlue);
int VnDwLine(int handle, int left, int top, int right, int bottom, int pen, int red, int green,
             int blue);
int VnIsAlive();
int VnRVSetLanguage(const std::string& language);

// The document of the open job (null when the handle is not the open
// job's); it stays readable after VnEndDoc until VnEndPrn.
const ReportDocument* OpenDocument(int handle);
// The last document that ended with pages, whatever its output did with
// it (null before the first one).
const ReportDocument* LastDocument();
// The language last set for the viewer.
std::string Language();

}  // namespace kodavi::print_jobs
