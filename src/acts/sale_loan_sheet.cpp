/*
 * Prints a one-page work sheet for the stamp tax on a sale with a loan, showing the seven amounts
 * passed to Execute. A one-item prompt picks the destination, and the report bridge is set up for
 * it. The page header and the body are then drawn as fixed-position boxes, lines and texts, and
 * each block is first passed through Sheet::PrintBlock.
 */
#include "acts/sale_loan_sheet.h"

#include <cstdio>
#include <string>
#include <vector>

#include "parameters/version_record.h"
#include "runtime/values/clock.h"
#include "runtime/database/program_state.h"
#include "runtime/values/regional.h"
#include "runtime/screens/report_prompt.h"
#include "runtime/reports/report_viewer_settings.h"
#include "runtime/values/date_rules.h"
#include "runtime/reports/report_bridge.h"

namespace kodavi::sale_loan_sheet {

namespace {

constexpr const char* kAmountPicture = "########0.00;-#######0.00";

// Tracks page overflow. pageLines is the usable height, newPage forces a break on the next block
// and pages counts the pages started.
struct Sheet {
    int pageLines = 0;
    bool newPage = false;
    int pages = 0;

    // The page control: starts a new page when the block does not fit.
    void PrintBlock(int& y, int advance, bool final, int height) {
        // y is moved by advance first. The block stays on the current page when no break is forced
        // and y + height fits within pageLines; for example, with 900 lines a 488-high block at y
        // 154 ends at 642 and fits. A final call clears the flag but never opens a page.
        ReportBridge& rv = ReportBridge::Instance();
        y += advance;
        if (!newPage && y + height <= pageLines) return;
        newPage = false;
        if (final) return;
        y = 0;
        rv.VNNewPage();
        ++pages;
        rv.VNAttris("", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    }
};

void Font(const std::string& name, int size, bool bold = false) {
    // Only the font name, size and bold flag vary; every other attribute is passed as a fixed
    // value.
    ReportBridge::Instance().VNAttris(name, size, bold ? 1 : 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255);
}
void Text(const std::string& s, int l, int t, int r, int b, int align) {
    ReportBridge::Instance().VNDrawText(s, l, t, r, b, align);
}
void Rect(int l, int t, int r, int b) {
    ReportBridge::Instance().VnDrawRect(l, t, r, b, 1, 0, 0, 0, 0, 255, 255, 255);
}
void Line(int l, int t, int r, int b) { ReportBridge::Instance().VnDrawLine(l, t, r, b, 1, 0, 0, 0); }
std::string Amount(const Money& m) { return regional::FormatNumber(m, kAmountPicture); }

}  // namespace

void Execute(const Money& operation, const Money& loan, const Money& exemptMax,
             const Money& buyerTax, const Money& sellerTax, const Money& loanTax,
             const Money& total) {
    // The destination: screen, printer or file.
    int count = 1;
    std::string title = "Compraventa Mutuo";
    std::vector<int> types{report_prompt::kTypeText};
    std::vector<int> lengths{1};
    std::vector<std::string> labels{"Seleccione destino|Pantalla|Impresora|Archivo"};
    std::vector<std::string> values{"N"};
    std::vector<std::string> pictures{"!"};
    std::vector<int> kinds{report_prompt::kControlList};
    bool cancelled = false;
    report_prompt::AskParameters(count, title, types, lengths, labels, values, pictures, kinds,
                               cancelled);
    // Cancelling returns before the report bridge is touched.
    if (cancelled) return;

    ReportBridge& rv = ReportBridge::Instance();
    const std::string destination = values.front();
    rv.VNAttris("", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    // "PRN" maps to 0 and "SCR" to 1; any other answer maps to 2.
    const int dest = destination == "PRN" ? 0 : destination == "SCR" ? 1 : 2;
    int px = 96, py = 96;
    std::string lang = "spa";
    report_viewer_settings::SetLanguage(lang);
    rv.VNPrintInit(dest, px, py, "VNPRN.INI", "", "", 2, 1, 9, 16838, 11906, 0, 1, 1, 0, 1, 1);
    // A zero result ends the printer and returns with no page printed.
    if (rv.VNSetDocName("Compraventa Mutuo") == 0) {
        rv.VNEndPrinter();
        return;
    }
    Sheet sheet;
    // py, as it stands after VNPrintInit, sets the usable height: py minus 90 below 990, else 900.
    // For example, py 700 gives 610.
    sheet.pageLines = py < 990 ? py - 90 : 900;
    rv.PageLines = sheet.pageLines;
    rv.LineHeight = 15;
    rv.Output = destination;
    // Starting y past the page and setting newPage make the first PrintBlock open page 1 and reset
    // y to 0.
    int y = sheet.pageLines + 3;
    sheet.newPage = true;

    const Date now = Clock::now();
    char time[16];
    // HH:MM:SS takes eight characters plus the terminator, which fits the 16-byte buffer.
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", now.hour(), now.minute(), now.second());
    const std::string issue =
        "Emisión: " + date_rules::FormatDate(Clock::today(), "dd/mm/yy") + " - " + time;
    std::string version, paramDate;
    version_record::Execute(ProgramDatabase(), version, paramDate);

    // Page header.
    sheet.PrintBlock(y, 0, false, 154);
    Rect(259, y + 8, 745, y + 139);
    Rect(10, y + 8, 255, y + 139);
    Font("Courier New", 9);
    Text("{{Pages}}", 717, y + 13, 735, y + 25, 0);
    Text("/", 707, y + 13, 713, y + 27, 256);
    Text(issue, 261, y + 13, 745, y + 27, 1);
    // At this point pages is the number of the page the header just opened, which is 1.
    Text(regional::FormatNumber(static_cast<double>(sheet.pages), "#####0;-####0"), 677, y + 13,
         703, y + 27, 2);
    Text(version, 10, y + 13, 256, y + 27, 17);
    Font("MS Sans Serif", 8);
    Text("Hoja:", 648, y + 13, 672, y + 25, 257);
    Font("Times New Roman", 16, true);
    Text("IMPUESTO DE SELLOS", 261, y + 56, 745, y + 80, 17);
    Text("TASAS RETRIBUTIVAS DE SERVICIOS", 261, y + 85, 745, y + 108, 17);
    Font("Times New Roman", 18, true);
    Text("Hoja de Trabajo", 11, y + 85, 255, y + 116, 17);
    // y moves past each block by that block's height, so the next block's fit is checked from
    // there.
    y += 154;

    // Body.
    sheet.PrintBlock(y, 0, false, 488);
    Rect(149, y + 75, 647, y + 425);
    Rect(149, y + 424, 647, y + 480);
    Line(149, y + 271, 647, y + 271);
    Line(149, y + 378, 647, y + 378);
    Line(149, y + 354, 647, y + 354);
    Line(149, y + 247, 647, y + 247);
    Line(150, y + 105, 648, y + 105);
    Font("Courier New", 9);
    Text(Amount(buyerTax), 459, y + 293, 556, y + 307, 258);
    Text(Amount(sellerTax), 459, y + 316, 556, y + 330, 258);
    Text(Amount(loanTax), 459, y + 391, 556, y + 405, 258);
    Text(Amount(loan), 459, y + 172, 556, y + 186, 258);
    Text(Amount(operation), 459, y + 147, 556, y + 161, 258);
    Text(Amount(exemptMax), 459, y + 195, 556, y + 209, 258);
    Text(Amount(total), 459, y + 449, 556, y + 463, 258);
    Font("MS Sans Serif", 8, true);
    Text("Imponible Compra Venta:", 226, y + 147, 367, y + 159, 256);
    Text("Monto Imponible Mutuo:", 231, y + 172, 367, y + 184, 256);
    Text("Importe Máximo Exento:", 232, y + 195, 367, y + 207, 256);
    Text("Datos de la Operación", 155, y + 83, 295, y + 104, 0);
    Text("Impuesto Comprador:", 248, y + 293, 367, y + 305, 256);
    Text("Impuesto Vendedor:", 254, y + 316, 367, y + 328, 256);
    Text("Impuesto Mutuo:", 273, y + 391, 367, y + 403, 256);
    Text("Total Impuesto:", 279, y + 449, 367, y + 461, 256);
    Text("Compra Venta", 155, y + 251, 295, y + 272, 0);
    Text("Liquidación Mutuo", 155, y + 359, 295, y + 380, 0);
    Font("MS Sans Serif", 12, true);
    Text("Liquidación Impuesto Compra-Venta con Mutuo", 0, y + 26, 782, y + 54, 1);
    y += 488;

    // An advance of pageLines + 1 makes this call fail the fit test, and final keeps it from
    // opening an empty page. The page, the document and the printer are then closed in that order.
    sheet.PrintBlock(y, sheet.pageLines + 1, true, 0);
    rv.VNEndPage();
    rv.VNEndDocument();
    rv.VNEndPrinter();
}

}  // namespace kodavi::sale_loan_sheet
