// VNRView — the report bridge
#pragma once
// ReportBridge: the one report bridge of the program. It keeps the handle of the
// open print job and the current text attributes and turns every drawing
// call of a report into one call of the report library. Coordinates are
// report units (1/96 inch in every report) from the paper's top-left corner.
//
// The order of calls of a report:
//   VNAttris("", 0, ...)                      reset the attributes
//   report_viewer_settings::SetLanguage("spa")
//   VNPrintInit(dest, px = 96, py = 96, "VNPRN.INI", "", "", 2, 1, 9, 16838,
//               11906, 0, 1, 1, 0, 1, 1)      py comes back as the page height
//   VNSetDocName(name) == 0  ->  VNEndPrinter() and stop
//   per block: VNNewPage() when it does not fit, VNAttris, VNDrawText,
//              VnDrawLine, VnDrawRect ...
//   VNEndPage(); VNEndDocument(); VNEndPrinter();
#include <string>

#include "runtime/reports/report_document.h"

namespace kodavi {

class ReportBridge {
public:
    // The program-wide instance, created on first use.
    static ReportBridge& Instance();

    // Handle of the open print job (0 when none was opened).
    int Handle() const { return handle_; }
    // Above 0 while the report viewer window is open.
    int IsAlive();
    // Lower-cases sLang in place and passes it to the viewer.
    int SetLang(std::string& sLang);
    // 0 means the job cannot be used.
    int VNSetDocName(const std::string& DName);
    // Stores the attributes of the following texts; always true.
    bool VNAttris(const std::string& FName, int FSize, int FBold, int FItalic, int FUnder,
                  int FStrike, int Pen, int red, int green, int blue, int BackMode,
                  int backRed, int backGreen, int backBlue);
    // Draws the text into the box with the stored attributes; Align is the
    // Windows text-drawing flags (report_align).
    int VNDrawText(const std::string& sTxt, int L, int T, int R, int B, int Align);
    // BackMode other than 0 fills the box with the fill colour.
    int VnDrawRect(int L, int T, int R, int B, int Pen, int red, int green, int blue,
                   int BackMode, int fillRed, int fillGreen, int fillBlue);
    int VnDrawLine(int L, int T, int R, int B, int Pen, int red, int green, int blue);
    // Ends the open page first, when there is one; 0 without starting a page
    // when that fails. Otherwise the result of starting the page.
    int VNNewPage();
    int VNEndPage();
    // Ends the document: the output (viewer, printer, file) receives it.
    int VNEndDocument();
    // Closes the job.
    int VNEndPrinter();
    // Opens a job. PX and PY are resolutions on entry and come back as the
    // paper's width and height in report units (794 and 1123 for A4 at 96).
    int VNPrintInit(int Dest, int& PX, int& PY, const std::string& IFile,
                    const std::string& IForm, const std::string& PrName, int nMode,
                    int nOrientation, int nPSize, int nPLen, int nPWidth, int nScale,
                    int Copies, int DefSrc, int Pquality, int PColor, int Duplex);

    // Whether a page has been started and not yet ended.
    bool PageOpen() const { return pageOpen_; }
    // The current text attributes (font name, size, bold ...).
    const ReportFont& Font() const { return font_; }

    // Set by the reports for their job; nothing reads them back.
    int LineHeight = 0;
    int PageLines = 0;
    int CurrentLine = 0;
    std::string Output;  // "SCR", "PRN" or "FIL"

private:
    ReportBridge() = default;

    int handle_ = 0;
    ReportFont font_;
    int pen_ = 0;
    ReportColor color_;
    int backMode_ = 0;
    ReportColor backColor_;
    bool pageOpen_ = false;
};

}  // namespace kodavi
