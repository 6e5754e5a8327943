#include "printing/college_slip_report.h"

#include <memory>
#include <optional>

#include "printing/report_kit.h"
#include "runtime/reports/report_bridge.h"

namespace kodavi::college_slip_report {
namespace {

using namespace report_kit;

constexpr Font kArial{"Arial TUR", 8};
constexpr Font kCourier{"Courier New", 9};
constexpr Font kSans{"MS Sans Serif", 8};
constexpr Font kSansBold{"MS Sans Serif", 8, true};
constexpr Font kTimes{"Times New Roman", 12, true};
constexpr const char* kTotal = "#,###,##0.00;-####,##0.00";
constexpr const char* kInciso = "######0.00;-#####0.00";

struct Slip {
    std::string name, address, words;
    Money reg, deed, tax, fixed, total;
    int rectification = 0;
    Date date;
};

// The offsets of the four copies: top left, top right, bottom left, bottom right.
constexpr int kCopyX[] = {0, 331, 0, 331};
constexpr int kCopyY[] = {0, 0, 506, 506};

void DrawSlip(const Slip& s, int top, const Money& incisoF, const Money& incisoG) {
    // Where a place of the layout lies on copy c.
    auto x = [&](int c, int layoutX) { return layoutX + kCopyX[c]; };
    auto y = [&](int c, int layoutY) { return top + layoutY + kCopyY[c]; };
    auto line = [&](int c, int x1, int y1, int x2, int y2) {
        Line(x(c, x1), y(c, y1), x(c, x2), y(c, y2));
    };
    auto copyLines = [&](int c) {
        line(c, 72, 118, 378, 118);
        line(c, 72, 419, 378, 419);
        line(c, 72, 455, 378, 455);
        line(c, 222, 486, 378, 486);
    };
    auto text = [&](int c, const std::string& t, int l, int tp, int r, int b, int a) {
        Text(t, x(c, l), y(c, tp), x(c, r), y(c, b), a);
    };
    // Amounts: smaller letters where the figure is wider than its box.
    auto amount = [&](int c, const std::string& t, int l, int tp, int r, int b, int a) {
        FittedText(kCourier, t, x(c, l), y(c, tp), x(c, r), y(c, b), a);
    };
    // The name and the address: smaller letters, the free width of the row
    // up to `room`, and a second line when `secondLine`, from `wrapback`
    // when given.
    auto words = [&](int c, const std::string& t, int l, int tp, int r, int b, int room,
                     bool secondLine, std::optional<Wrapback> wrapback = std::nullopt) {
        if (wrapback) wrapback = Wrapback{x(c, wrapback->left), y(c, wrapback->top)};
        FittedWords(kCourier, t, x(c, l), y(c, tp), x(c, r), y(c, b), x(c, room), secondLine,
                    wrapback);
    };

    copyLines(0);
    Rect(60, top + 1, 391, top + 510);
    Rect(391, top + 1, 722, top + 510);
    Rect(60, top + 510, 391, top + 1019);
    Rect(391, top + 510, 722, top + 1019);
    for (int c = 1; c < 4; ++c) copyLines(c);

    SetFont(kArial);
    for (int c = 0; c < 4; ++c) {
        text(c,
             "NOTA: \"El colegio de escribanos se responsabiliza únicamente por la percepción del "
             "importe que expresa la presente boleta\"",
             74, 389, 382, 436, 16);
        text(c, "Firma del Depositante:", 73, 420, 335, 436, 16);
        text(c, "Domicilio:", 72, 441, 121, 457, 16);
        text(c, "RECIBIDO", 73, 458, 124, 474, 16);
        text(c, "Tesorería", 265, 487, 316, 503, 16);
    }
    for (int c = 0; c < 4; ++c) {
        SetFont(kCourier);
        // The name in smaller letters where it is longer than its box, on
        // its one line: the address's row lies right below.
        words(c, s.name, 132, 125, 379, 139, 389, false);
        text(c, Num(s.reg, "#########0;-########0"), 132, 142, 158, 156, 2);
        // A long address may widen up to the copy's frame and take a second
        // line down to the next row, from under its label when the rest
        // needs it.
        words(c, s.address, 214, 142, 379, 156, 389, true, Wrapback{163, 152});
        text(c, Num(s.deed, "#########0;-########0"), 132, 159, 170, 173, 2);
        text(c, Num(static_cast<int64_t>(s.rectification), "###0;-##0"), 214, 159, 241, 173, 258);
        text(c, Day(s.date, "dd/mm/yy"), 324, 159, 379, 173, 256);
        amount(c, Num(s.tax, kTotal), 282, 182, 379, 196, 258);
        amount(c, Num(s.fixed, kTotal), 282, 275, 379, 289, 258);
        amount(c, Num(s.total, kTotal), 282, 292, 379, 306, 258);
        // The amount in words wraps in its four lines of room, clear of the
        // frame drawn around it.
        text(c, s.words, 77, 323, 376, 389, report_align::kWordBreak);
        Rect(x(c, 74), y(c, 322), x(c, 379), y(c, 389));
    }
    SetFont(kCourier);
    for (int c = 0; c < 4; ++c) {
        amount(c, Num(incisoF, kInciso), 296, 240, 379, 254, 2);
        amount(c, Num(incisoG, kInciso), 296, 258, 379, 272, 2);
    }
    SetFont(kSans);
    const std::string law = kLawShort;
    for (int c = 0; c < 4; ++c) {
        text(c,
             "ORIGINAL: Para ser exhibido por el escribano a la Dirección de Fiscorra en el acto "
             "de la intervención del corresponde",
             74, 34, 370, 67, 16);
        text(c,
             "\"Colegio de Escribanos de La Provincia de Valdorra\" (" + std::string(kLawLong) +
                 ")",
             74, 89, 359, 122, 16);
        text(c, "Escribano:", 74, 125, 123, 137, 272);
        text(c, "Registro Nº:", 74, 142, 136, 157, 16);
        text(c, "Domicilio:", 163, 142, 212, 157, 16);
        text(c, "Escritura Nº:", 74, 159, 136, 174, 16);
        text(c, "Rect.", 188, 159, 221, 174, 16);
        text(c, "Fecha:", 280, 159, 313, 174, 16);
        // The right-hand copies place this label three units further right.
        const int shift = kCopyX[c] == 0 ? 0 : 3;
        text(c, "Total impuesto sellos del acto instrumentado:", 66 + shift, 182, 313 + shift, 201,
             16);
        text(c, "Tasa", 74, 222, 105, 240, 16);
        text(c, "2% Art. 46 Inciso f) " + law, 74, 240, 202, 252, 256);
        text(c, "2% Art. 46 Inciso g) " + law, 74, 258, 205, 270, 256);
        text(c, "Imp. fijo (Art. 46 inciso D. " + law + ")", 74, 275, 234, 287, 256);
    }
    SetFont(kSansBold);
    for (int c = 0; c < 4; ++c) {
        text(c, "Total Ingresado: ", 74, 292, 171, 304, 256);
        text(c, "Son Pesos: ", 74, 308, 142, 320, 256);
    }
    SetFont(kTimes);
    for (int c = 0; c < 4; ++c) {
        text(c, Upper(law), 177, 12, 254, 30, 256);
        text(c, "NOTA DE CREDITO:", 74, 70, 224, 88, 256);
        text(c, "APORTES A INGRESAR:", 74, 201, 251, 219, 256);
    }
}

}  // namespace

void Execute(Database& db, Money& incisoF, Money& incisoG) {
    ResetAttributes();
    const int pageLines = OpenJob("BoletaEsc");
    if (pageLines == 0) return;
    int top = pageLines + 3;
    bool firstPagePending = true;
    // Page control: a slip of 1024 units never fits below another one.
    auto printBlock = [&](int extra, bool end, int height) {
        top += extra;
        if (!firstPagePending && top + height <= pageLines) return;
        firstPagePending = false;
        if (end) return;
        top = 0;
        ReportBridge::Instance().VNNewPage();
        ResetAttributes();
    };

    std::unique_ptr<Query> q;
    try {
        q = db.Select("SELECT * FROM BOLETAESCRIBANOS ORDER BY BoletaEscribanosId");
    } catch (const DaoError& e) {
        AbandonJob(e);
        return;
    }
    for (; !q->Eof(); q->MoveNext()) {
        Slip s;
        auto money = [&](const char* f) {
            const Value v = q->Get(f);
            return v.isNull() ? Money() : v.toMoney();
        };
        auto text = [&](const char* f) {
            const Value v = q->Get(f);
            return v.isNull() ? std::string() : v.toText();
        };
        s.name = text("BoletaEscribanosNom");
        s.reg = money("BoletaEscribanosReg");
        s.address = text("BoletaEscribanosDom");
        s.deed = money("BoletaEscribanosEsc");
        s.rectification = static_cast<int>(q->Get("BoletaEscribanosRec").isNull()
                                               ? 0
                                               : q->Get("BoletaEscribanosRec").toInt());
        const Value date = q->Get("BoletaEscribanosFecha");
        s.date = date.isNull() ? Date() : date.toDate();
        s.tax = money("BoletaEscribanosImp");
        s.fixed = money("BoletaEscribanosFijo");
        s.total = money("BoletaEscribanosTotal");
        s.words = text("BoletaEscribanosLetras");
        printBlock(0, false, 1024);
        DrawSlip(s, top, incisoF, incisoG);
        top += 1024;
    }
    q.reset();
    top = 0;
    printBlock(pageLines + 1, true, 0);
    CloseJob();
}

}  // namespace kodavi::college_slip_report
