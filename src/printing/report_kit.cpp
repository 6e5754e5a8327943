#include "printing/report_kit.h"

#include <QString>

#include "runtime/database/error_translation.h"
#include "runtime/values/regional.h"
#include "runtime/reports/report_viewer_settings.h"
#include "runtime/values/date_rules.h"
#include "runtime/reports/report_bridge.h"

namespace kodavi::report_kit {

int DestinationCode(std::string_view destination) {
    if (destination == "PRN") return 0;
    if (destination == "SCR") return 1;
    return 2;
}

int PageLinesOf(int pageHeight) {
    return pageHeight < 990 ? pageHeight - 90 : 900;
}

int OpenJob(const std::string& docName, const std::string& destination) {
    ReportBridge& rv = ReportBridge::Instance();
    std::string language = "spa";
    report_viewer_settings::SetLanguage(language);
    int px = 96, py = 96;
    rv.VNPrintInit(DestinationCode(destination), px, py, "VNPRN.INI", "", "", 2, 1, 9, 16838,
                   11906, 0, 1, 1, 0, 1, 1);
    if (rv.VNSetDocName(docName) == 0) {
        rv.VNEndPrinter();
        return 0;
    }
    const int lines = PageLinesOf(py);
    rv.PageLines = lines;
    rv.LineHeight = 15;
    rv.Output = destination;
    return lines;
}

void CloseJob() {
    ReportBridge& rv = ReportBridge::Instance();
    rv.VNEndPage();
    rv.VNEndDocument();
    rv.VNEndPrinter();
}

void AbandonJob(const DaoError& error) {
    ReportBridge::Instance().VNEndPrinter();
    db_errors::HandleError(error);
}

void ResetAttributes() {
    ReportBridge::Instance().VNAttris("", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

void SetFont(const Font& f, int backMode, int backRed, int backGreen, int backBlue) {
    ReportBridge::Instance().VNAttris(f.name, f.size, f.bold, f.italic, f.underline, 0, 0, 0, 0, 0,
                                 backMode, backRed, backGreen, backBlue);
}

void Text(const Font& f, const std::string& text, int left, int top, int right, int bottom,
          int align) {
    SetFont(f);
    ReportBridge::Instance().VNDrawText(text, left, top, right, bottom, align);
}

void Text(const std::string& text, int left, int top, int right, int bottom, int align) {
    ReportBridge::Instance().VNDrawText(text, left, top, right, bottom, align);
}

void Line(int x1, int y1, int x2, int y2, int red, int green, int blue) {
    ReportBridge::Instance().VnDrawLine(x1, y1, x2, y2, 1, red, green, blue);
}

void Rect(int left, int top, int right, int bottom, bool fill, int red, int green, int blue) {
    ReportBridge::Instance().VnDrawRect(left, top, right, bottom, 1, 0, 0, 0, fill ? 1 : 0, red,
                                   green, blue);
}

std::string Num(Money value, std::string_view picture) {
    return regional::FormatNumber(value, picture);
}

std::string Num(int64_t value, std::string_view picture) {
    return regional::FormatNumber(Money::fromInt(value), picture);
}

std::string Day(Date value, std::string_view picture) {
    return date_rules::FormatDate(value, picture);
}

std::string Upper(const std::string& text) {
    return QString::fromStdString(text).toUpper().toStdString();
}

}  // namespace kodavi::report_kit
