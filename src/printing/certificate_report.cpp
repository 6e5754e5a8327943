/*
 * Prints the withholding certificate page. Execute opens the print job and hands it to Print.
 * Print looks up the chosen party and builds the shared texts into one Values: issue date,
 * version, amount, its words and the foreign agent line. It then draws the same receipt layout
 * twice through DrawReceipt, shifted down for the lower copy, with a cut line between them. A
 * DaoError while printing abandons the job; otherwise the job is closed, even when the party was
 * not found and nothing was drawn.
 */
#include "printing/certificate_report.h"

#include <algorithm>
#include <cmath>

#include "parameters/version_record.h"
#include "printing/report_kit.h"
#include "printing/amount_in_words.h"
#include "runtime/values/clock.h"
#include "runtime/system/msgbox.h"
#include "runtime/values/field_text.h"
#include "runtime/reports/report_bridge.h"

namespace kodavi::certificate_report {
namespace {

using namespace report_kit;

constexpr Font kSans{"MS Sans Serif", 8};
constexpr Font kSansBold{"MS Sans Serif", 8, true};
constexpr Font kCourier{"Courier New", 9};
constexpr Font kCourierBold{"Courier New", 9, true};
// Picture for most amounts: no thousands separators.
constexpr const char* kAmount = "########0.00;-#######0.00";
// Picture for the two totals, tax and fees, with thousands separators.
constexpr const char* kWide = "###,###,##0.00;-##,###,##0.00";

// Texts worked out once in Print and drawn unchanged on both receipts.
struct Values {
    std::string issueDate, version, partyName, partyAddress, amountText, words, foreignLine;
    Money partyCuit;
};

// One receipt; `dy` moves it down (531 for the lower one; its header band
// with the texts down to the version, `bandDy`, 530), `copy` names whose copy it is.
void DrawReceipt(const Receipt& r, const Values& v, int dy, int bandDy, const char* copy) {
    // Lines and boxes.
    Rect(19, 22 + bandDy, 741, 86 + bandDy);
    Rect(19, 22 + bandDy, 135, 86 + bandDy);
    Rect(625, 22 + bandDy, 741, 86 + bandDy);
    Rect(19, 134 + dy, 288, 157 + dy);
    Rect(291, 134 + dy, 390, 157 + dy);
    Rect(393, 134 + dy, 476, 157 + dy);
    Rect(19, 184 + dy, 374, 207 + dy);
    Rect(377, 184 + dy, 476, 207 + dy);
    Rect(19, 233 + dy, 477, 257 + dy);
    Rect(19, 310 + dy, 103, 333 + dy);
    Rect(106, 310 + dy, 135, 333 + dy);
    Rect(152, 310 + dy, 204, 333 + dy);
    Rect(220, 310 + dy, 346, 333 + dy);
    Rect(359, 310 + dy, 476, 333 + dy);
    // Seven stacked boxes 23 units high, tops 134 to 272, one for each liquidation line; the
    // amounts below are drawn at 139 to 277, inside them.
    for (int top : {134, 157, 180, 203, 226, 249, 272}) Rect(642, top + dy, 741, top + 23 + dy);
    // The amount to deposit is printed whole: a figure wider than its box
    // widens it to the left, a unit clear of its letters.
    const int amountLeft = std::min(
        641, 736 - static_cast<int>(std::ceil(FixedPitchWidth(
                       static_cast<int>(v.amountText.size()), kCourier.size))) - 3);
    // amountLeft is at most 641, so a figure that fits leaves the shaded total box starting at
    // 642, in line with the column boxes above. A wider figure moves the box's left edge to 3
    // units left of where its fixed-pitch text must start to end at 736.
    Rect(amountLeft + 1, 310 + dy, 741, 333 + dy, true, 224, 224, 224);
    Rect(81, 400 + dy, 741, 423 + dy);
    Line(596, 499 + dy, 744, 499 + dy);

    // Header band.
    const int b = bandDy;
    Text(kSans, "Fecha Emisión", 19, 31 + b, 135, 43 + b, 1);
    Text(kCourierBold, v.issueDate, 19, 60 + b, 135, 74 + b, 1);
    SetFont(Font{"Times New Roman", 16, true}, 1, 0, 0, 0);
    // Drawn in the font set by the SetFont call just before it.
    Text("RECIBO", 278, 26 + b, 487, 62 + b, 17);
    Text(Font{"Courier New", 8, false, true}, v.version, 290, 70 + b, 475, 86 + b, 17);
    // The copy label and its name are shifted by dy, not by bandDy. On the lower receipt they
    // therefore sit one unit lower than the band texts.
    Text(kSans, "Copia para ", 626, 31 + dy, 742, 43 + dy, 1);
    Text(Font{"Times New Roman", 10, true}, copy, 626, 60 + dy, 741, 74 + dy, 1);

    // Each helper shifts only top and bottom by dy; left and right edges are the same on both
    // receipts.
    auto S = [&](const Font& f, const std::string& s, int l, int t, int rr, int bb, int a) {
        Text(f, s, l, t + dy, rr, bb + dy, a);
    };
    // Amounts: smaller letters where the figure is wider than its box.
    auto A = [&](const std::string& s, int l, int t, int rr, int bb, int a) {
        FittedText(kCourier, s, l, t + dy, rr, bb + dy, a);
    };
    // Names, addresses and the foreign agent's line: smaller letters, the
    // free width of the row up to `room`, then a second line.
    auto W = [&](const std::string& s, int l, int t, int rr, int bb, int room) {
        FittedWords(kCourier, s, l, t + dy, rr, bb + dy, room, true);
    };
    S(kSans, "ESCRIBANO", 22, 121, 83, 133, 256);
    S(kSans, "C.U.I.T.", 313, 121, 349, 133, 256);
    S(kSans, "Nº INSCRIPCION", 393, 121, 476, 133, 256);
    // The room equals the box's right edge, 282, so the name gets no width beyond its box.
    W(r.agentName, 22, 139, 282, 153, 282);
    // Thirteen letters take 94 units: the box ends further right, clear of
    // the line before it.
    S(kCourier, Num(r.agentCuit, "00-00000000-0;-0-00000000-0"), 294, 139, 389, 153, 258);
    S(kCourier, Num(r.agentNumber, "#########0;-########0"), 397, 139, 466, 153, 258);
    S(kSans, "CONTRATANTE", 22, 171, 102, 183, 256);
    S(kSans, "C.U.I.T.", 409, 171, 445, 183, 256);
    W(Upper(v.partyName), 22, 189, 364, 203, 364);
    // The party's CUIT uses # digits, unlike the agent's zero-filled picture above.
    S(kCourier, Num(v.partyCuit, "##-########-0;-#-########-0"), 380, 189, 474, 203, 2);
    S(kSans, "DOMICILIO", 22, 217, 76, 229, 256);
    W(Upper(v.partyAddress), 22, 238, 472, 252, 472);
    S(kSans, "DETALLE DE LA LIQUIDACIÓN", 22, 272, 175, 284, 256);
    // One formatted payment date serves both interest labels and the VENCIMIENTO box.
    const std::string paid = Day(r.paymentDate, "dd/mm/yyyy");
    S(kSansBold, "Total Impuesto", 544, 139, 628, 151, 256);
    A(Num(r.totalTax, kWide), 653, 139, 736, 153, 258);
    S(kSansBold, "(Colegio Esc.)", 544, 162, 623, 174, 256);
    A(Num(r.college, kAmount), 653, 162, 736, 176, 2);
    S(kSansBold, "Intereses al ", 496, 185, 566, 197, 256);
    S(kCourier, paid, 566, 185, 635, 199, 256);
    A(Num(r.taxInterest, kAmount), 653, 185, 736, 199, 2);
    S(kSansBold, "Pago a cuenta Impuesto", 490, 207, 628, 219, 256);
    A(Num(r.taxOnAccount, kAmount), 653, 207, 736, 221, 2);
    S(kSansBold, "Tasa Inscripción", 534, 231, 628, 243, 256);
    A(Num(r.totalFees, kWide), 653, 231, 736, 245, 2);
    S(kSansBold, "Pago a cuenta Tasa", 513, 253, 628, 265, 256);
    A(Num(r.feeOnAccount, kAmount), 653, 254, 736, 268, 2);
    S(kSansBold, "Intereses al ", 496, 277, 566, 289, 256);
    S(kCourier, paid, 566, 277, 635, 291, 256);
    A(Num(r.feeInterest, kAmount), 653, 277, 736, 291, 2);
    S(kSans, "INSTRUMENTO Nº", 22, 297, 135, 309, 1);
    S(kSans, "AÑO", 165, 296, 187, 308, 256);
    S(kSans, "FECHA", 266, 297, 300, 309, 256);
    S(kSans, "VENCIMIENTO", 381, 298, 454, 310, 256);
    S(kCourier, Num(r.instrument, "#########0;-########0"), 26, 314, 95, 328, 257);
    // Rectification and year are short integers, widened to int64_t for Num.
    S(kCourier, Num(static_cast<int64_t>(r.rectification), "#0;-0"), 110, 314, 133, 328, 2);
    S(kCourier, Num(static_cast<int64_t>(r.year), "###0;-##0"), 163, 314, 190, 328, 258);
    S(kCourier, Day(r.instrumentDate, "dd/mm/yyyy"), 249, 314, 318, 328, 256);
    S(kCourier, paid, 383, 314, 452, 328, 256);
    S(kSansBold, "TOTAL A DEPOSITAR", 501, 314, 628, 326, 256);
    // Starts at amountLeft so the text matches the widened shaded box drawn above.
    S(kCourier, v.amountText, amountLeft, 314, 736, 328, 18);
    // The foreign agent's line takes the free width of its row.
    W(v.foreignLine, 19, 363, 508, 377, 741);
    S(kSans, "Son Pesos:", 19, 405, 72, 417, 256);
    // The total in words, in 8-point Courier, fitted into the "Son Pesos" box at 400 to 423.
    FittedText(Font{"Courier New", 8}, Upper(v.words), 84, 405 + dy, 737, 418 + dy, 0);
    S(kSans, "Firma y Sello", 641, 503, 699, 515, 256);
}

// Declared here so Execute can call it before its definition further down.
void Print(Database& db, const Receipt& r);

}  // namespace

// Example: tax 1000, college 20, tax interest 50, tax on account 100, fees 200, fees on account 0,
// fee interest 10 gives 980 + 50 − 100 + 200 − 0 + 10 = 1140.
Money AmountToDeposit(const Receipt& r) {
    return r.totalTax - r.college + r.taxInterest - r.taxOnAccount + r.totalFees -
           r.feeOnAccount + r.feeInterest;
}

void Execute(Database& db, const Receipt& r) {
    const int pageLines = OpenJob("Boleta Ret");
    // A zero from OpenJob means no job: nothing is printed and CloseJob is not called.
    if (pageLines == 0) return;
    try {
        Print(db, r);
    } catch (const DaoError& e) {
        AbandonJob(e);
        return;
    }
    CloseJob();
}

namespace {

void Print(Database& db, const Receipt& r) {

    Values v;
    bool found = false;
    {
        // The party key is bound as the integer part of the Money value, raw divided by the scale.
        auto q = db.Select(
            "SELECT ContribuyentesSellosNombreRs, ContribuyentesSellosCUIT, "
            "ContribuyentesSellosDomicilio FROM CONTRIBUYENTESSELLOS "
            "WHERE ContribuyentesSellosid = ?",
            {Value(static_cast<long long>(r.party.raw() / Money::kScale))});
        if (!q->Eof()) {
            found = true;
            // Null columns become an empty name or address and a zero CUIT.
            v.partyName = q->Get(0).isNull() ? "" : q->Get(0).toText();
            v.partyCuit = q->Get(1).isNull() ? Money() : q->Get(1).toMoney();
            v.partyAddress = q->Get(2).isNull() ? "" : q->Get(2).toText();
        }
    }
    // The job stays open and Execute still closes it, so this case yields an empty job.
    if (!found) {
        MsgBox("Ha ocurrido un error, Contratante no encontrado", MsgButtons::Ok,
               MsgIcon::Information);
    } else {
        std::string paramDate;
        // Fills v.version, which is printed under "RECIBO".
        version_record::Execute(db, v.version, paramDate);
        // The issue date has a two-digit year, unlike the other dates on the receipt.
        v.issueDate = Day(Clock::today(), "dd/mm/yy");
        const Money amount = AmountToDeposit(r);
        // A zero or negative amount prints dashes in place of the figure and the words.
        if (amount > Money()) {
            // Whole, to the cent: twelve places, more when the figure needs
            // them (the number routine would cut it to twelve).
            const std::string whole = Trim(field_text::NumToStr(amount, 24, 2));
            v.amountText =
                field_text::NumToStr(amount, std::max<int>(12, static_cast<int>(whole.size())), 2);
            amount_in_words::Execute(amount, v.words);
        } else {
            v.amountText = "---------,--";
            v.words = std::string(75, '-');
        }
        // The CUIT is formatted as 11 digits and split 2-8-1: characters 0–1, 2–9 and 10.
        if (!r.foreignCuit.isZero()) {
            const std::string c = field_text::NumToStr(r.foreignCuit, 11, 0);
            v.foreignLine = "AGENTE FORANEO: " + r.foreignName + " - CUIT: " + c.substr(0, 2) +
                            "-" + c.substr(2, 8) + "-" + c.substr(10, 1);
        }
        // The two receipts form one block, which always opens the page.
        ReportBridge::Instance().VNNewPage();
        ResetAttributes();
        DrawReceipt(r, v, 0, 0, "Escribano");
        // Grey cut line at 539, between the upper receipt's signature line (499) and the lower
        // band, which starts at 552.
        Line(5, 539, 758, 539, 109, 109, 109);
        Text(Font{"MS Sans Serif", 4}, "Cortar por la línea punteada", 6, 526, 137, 538, 256);
        // The lower copy: its body is shifted 531 and its header band 530.
        DrawReceipt(r, v, 531, 530, "Contratante");
    }
}

}  // namespace

}  // namespace kodavi::certificate_report
