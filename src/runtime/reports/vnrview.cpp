/*
 * Wraps the listero report calls behind one shared VNRView object that carries state between them.
 * VNPrintInit fills in the handle that every later call passes back. VNAttris stores the font and
 * colours that each following VNDrawText applies. pageOpen_ records whether a page is started. The
 * calls go in this order: VNPrintInit, then VNNewPage before drawing, then the end calls, each of
 * which clears pageOpen_.
 */
#include "runtime/reports/vnrview.h"

#include <algorithm>
#include <cctype>

#include "runtime/reports/listero.h"

namespace kodavi {

VNRView& VNRView::Instance() {
    // Never released: the object counter asks IsAlive while the program ends.
    static VNRView* instance = new VNRView();
    return *instance;
}

int VNRView::IsAlive() {
    return listero::VnIsAlive();
}

int VNRView::SetLang(std::string& sLang) {
    // Each byte goes through unsigned char before tolower, because a negative char is outside what
    // tolower accepts. "SPA" becomes "spa" in the caller's own string.
    std::transform(sLang.begin(), sLang.end(), sLang.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return listero::VnRVSetLanguage(sLang);
}

int VNRView::VNSetDocName(const std::string& DName) {
    return listero::VnSetDocName(handle_, DName);
}

bool VNRView::VNAttris(const std::string& FName, int FSize, int FBold, int FItalic, int FUnder,
                       int FStrike, int Pen, int red, int green, int blue, int BackMode,
                       int backRed, int backGreen, int backBlue) {
    // Any nonzero flag becomes true, so an FBold of 1 or 700 both mean bold. Only VNDrawText reads
    // these fields; VnDrawRect and VnDrawLine take their colours as arguments.
    font_ = ReportFont{FName, FSize, FBold != 0, FItalic != 0, FUnder != 0, FStrike != 0};
    pen_ = Pen;
    color_ = {red, green, blue};
    backMode_ = BackMode;
    backColor_ = {backRed, backGreen, backBlue};
    return true;
}

int VNRView::VNDrawText(const std::string& sTxt, int L, int T, int R, int B, int Align) {
    return listero::VnDwText(handle_, sTxt, L, T, R, B, font_.name, font_.size, Align,
                             font_.bold, font_.italic, font_.underline, font_.strikeOut, pen_,
                             color_.red, color_.green, color_.blue, backMode_, backColor_.red,
                             backColor_.green, backColor_.blue);
}

int VNRView::VnDrawRect(int L, int T, int R, int B, int Pen, int red, int green, int blue,
                        int BackMode, int fillRed, int fillGreen, int fillBlue) {
    return listero::VnDwRect(handle_, L, T, R, B, Pen, red, green, blue, BackMode, fillRed,
                             fillGreen, fillBlue);
}

int VNRView::VnDrawLine(int L, int T, int R, int B, int Pen, int red, int green, int blue) {
    return listero::VnDwLine(handle_, L, T, R, B, Pen, red, green, blue);
}

int VNRView::VNNewPage() {
    // A page that is still open is ended first. If VnEndPg answers 0, no new page starts, 0 is
    // returned and pageOpen_ stays true. The first call after VNPrintInit skips the end call.
    if (pageOpen_ && listero::VnEndPg(handle_, 0) == 0) return 0;
    const int result = listero::VnStartPg(handle_, 0);
    // The flag is set whatever VnStartPg answered, so a failed start still counts as an open page
    // for the next call.
    pageOpen_ = true;
    return result;
}

int VNRView::VNEndPage() {
    // The flag is cleared before the library call, so a page whose end fails still counts as
    // closed.
    pageOpen_ = false;
    return listero::VnEndPg(handle_, 0);
}

int VNRView::VNEndDocument() {
    pageOpen_ = false;
    return listero::VnEndDoc(handle_, 0);
}

int VNRView::VNEndPrinter() {
    pageOpen_ = false;
    return listero::VnEndPrn(handle_, 0);
}

int VNRView::VNPrintInit(int Dest, int& PX, int& PY, const std::string& IFile,
                         const std::string& IForm, const std::string& PrName, int nMode,
                         int nOrientation, int nPSize, int nPLen, int nPWidth, int nScale,
                         int Copies, int DefSrc, int Pquality, int PColor, int Duplex) {
    // A new print job starts with no page open. handle_, PX and PY are passed by address so the
    // call can write them.
    pageOpen_ = false;
    return listero::VnPrInit(&handle_, Dest, &PX, &PY, 0, IFile, IForm, PrName, nMode,
                             nOrientation, nPSize, nPLen, nPWidth, nScale, Copies, DefSrc,
                             Pquality, PColor, Duplex);
}

}  // namespace kodavi
