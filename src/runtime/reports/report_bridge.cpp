/*
 * Forwards every report drawing call to the print_jobs library through one program-wide
 * ReportBridge, adding the job handle that VNPrintInit obtains. Text attributes are not passed
 * with each text: VNAttris stores them, and every later VNDrawText sends the stored set, so
 * attributes must be set before the texts they apply to. The bridge also tracks whether a page is
 * open, so that VNNewPage can end the previous page before starting the next; VNPrintInit and the
 * end calls clear that flag.
 */
#include "runtime/reports/report_bridge.h"

#include <algorithm>
#include <cctype>

#include "runtime/reports/print_jobs.h"

namespace kodavi {

ReportBridge& ReportBridge::Instance() {
    // Never released: the object counter asks IsAlive while the program ends.
    static ReportBridge* instance = new ReportBridge();
    return *instance;
}

int ReportBridge::IsAlive() {
    return print_jobs::VnIsAlive();
}

int ReportBridge::SetLang(std::string& sLang) {
    // Each char goes through unsigned char because std::tolower needs a value representable as
    // unsigned char. The caller's string changes too, since it is taken by reference.
    std::transform(sLang.begin(), sLang.end(), sLang.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return print_jobs::VnRVSetLanguage(sLang);
}

int ReportBridge::VNSetDocName(const std::string& DName) {
    // Uses the handle that VNPrintInit stored; before any job is opened it is 0.
    return print_jobs::VnSetDocName(handle_, DName);
}

bool ReportBridge::VNAttris(const std::string& FName, int FSize, int FBold, int FItalic, int FUnder,
                       int FStrike, int Pen, int red, int green, int blue, int BackMode,
                       int backRed, int backGreen, int backBlue) {
    // Any nonzero flag turns its style on (1 and -1 alike). Nothing reaches the library here; the
    // values wait for the next VNDrawText.
    font_ = ReportFont{FName, FSize, FBold != 0, FItalic != 0, FUnder != 0, FStrike != 0};
    pen_ = Pen;
    color_ = {red, green, blue};
    backMode_ = BackMode;
    backColor_ = {backRed, backGreen, backBlue};
    return true;
}

int ReportBridge::VNDrawText(const std::string& sTxt, int L, int T, int R, int B, int Align) {
    // The whole stored attribute set goes with every text, so a VNAttris call affects only texts
    // drawn after it.
    return print_jobs::VnDwText(handle_, sTxt, L, T, R, B, font_.name, font_.size, Align,
                             font_.bold, font_.italic, font_.underline, font_.strikeOut, pen_,
                             color_.red, color_.green, color_.blue, backMode_, backColor_.red,
                             backColor_.green, backColor_.blue);
}

int ReportBridge::VnDrawRect(int L, int T, int R, int B, int Pen, int red, int green, int blue,
                        int BackMode, int fillRed, int fillGreen, int fillBlue) {
    return print_jobs::VnDwRect(handle_, L, T, R, B, Pen, red, green, blue, BackMode, fillRed,
                             fillGreen, fillBlue);
}

int ReportBridge::VnDrawLine(int L, int T, int R, int B, int Pen, int red, int green, int blue) {
    return print_jobs::VnDwLine(handle_, L, T, R, B, Pen, red, green, blue);
}

int ReportBridge::VNNewPage() {
    // VnEndPg is called only when a page is open. If it returns 0, no page is started and
    // pageOpen_ stays true.
    if (pageOpen_ && print_jobs::VnEndPg(handle_, 0) == 0) return 0;
    const int result = print_jobs::VnStartPg(handle_, 0);
    // Set whatever VnStartPg returned, so even a failed start counts as an open page, and the next
    // VNNewPage will try to end it.
    pageOpen_ = true;
    return result;
}

int ReportBridge::VNEndPage() {
    // Cleared before the call, so the page counts as closed even when ending it fails.
    pageOpen_ = false;
    return print_jobs::VnEndPg(handle_, 0);
}

int ReportBridge::VNEndDocument() {
    pageOpen_ = false;
    return print_jobs::VnEndDoc(handle_, 0);
}

int ReportBridge::VNEndPrinter() {
    pageOpen_ = false;
    return print_jobs::VnEndPrn(handle_, 0);
}

int ReportBridge::VNPrintInit(int Dest, int& PX, int& PY, const std::string& IFile,
                         const std::string& IForm, const std::string& PrName, int nMode,
                         int nOrientation, int nPSize, int nPLen, int nPWidth, int nScale,
                         int Copies, int DefSrc, int Pquality, int PColor, int Duplex) {
    // A new job begins with no page open, whatever the previous job left behind.
    pageOpen_ = false;
    // The library writes the job handle into handle_ and the paper size into PX and PY, which on
    // entry hold the resolutions.
    return print_jobs::VnPrInit(&handle_, Dest, &PX, &PY, 0, IFile, IForm, PrName, nMode,
                             nOrientation, nPSize, nPLen, nPWidth, nScale, Copies, DefSrc,
                             Pquality, PColor, Duplex);
}

}  // namespace kodavi
