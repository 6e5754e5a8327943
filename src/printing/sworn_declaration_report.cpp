/*
 * Prints the worksheet of a sworn declaration for the stamp tax and the service fees. Execute runs
 * one Report, whose Run opens the job, reads the declaration, its agents and its act lines into
 * members, then prints the header, the contracting parties, the acts with their liquidation
 * tables, the totals and, when share rows exist, an annex, and closes the job. Every block first
 * calls PrintBlock, which keeps pos_ (the top of the current block on the page) and starts a
 * framed new page, with the full page's footer, when the block would pass pageLines_. A database
 * error from any query drops the job through AbandonJob.
 */
#include "printing/sworn_declaration_report.h"

#include <algorithm>
#include <vector>

#include "agents/agent_rules.h"
#include "parameters/version_record.h"
#include "liquidation/money_ratio.h"
#include "printing/report_kit.h"
#include "runtime/values/clock.h"
#include "runtime/database/program_state.h"
#include "runtime/values/field_text.h"
#include "runtime/reports/report_bridge.h"

namespace kodavi::sworn_declaration_report {
namespace {

using namespace report_kit;

// Print pictures handed to Num, one for each kind of figure; kTotal serves only the tax and fee
// totals, and kAnnexAmount only the fee annex's fee column and base total.
constexpr const char* kAmount = "########0.00;-#######0.00";
constexpr const char* kTotal = "#,###,##0.00;-####,##0.00";
constexpr const char* kAnnexAmount = "###,###,##0.00;-##,###,##0.00";
constexpr const char* kExemption = "######0.00;-#####0.00";
constexpr const char* kRate = "#0.000;-0.000";
constexpr const char* kShare = "##0.00;-#0.00";
constexpr const char* kNumber = "#########0;-########0";
constexpr const char* kAct = "###0;-##0";
constexpr const char* kAgentCuit = "00-00000000-0;-0-00000000-0";
constexpr const char* kPartyCuit = "##-########-0;-#-########-0";
constexpr const char* kLongDate = "dd/mm/yyyy";

// The frame's value font has the same face and size as kValue; kPlainSans is the non-bold label
// face of the frame.
constexpr Font kFrameValue{"Courier New", 9};
constexpr Font kPlainSans{"MS Sans Serif", 8};

// One act line as Run reads it: the tax (alic) and fee (tasa) table and line ids, their exemptions
// as percent or value, the operation, comparable and taxable amounts and total of each, and from
// the left joins the descriptions, percentages and fixed values, which read as empty or zero when
// a join finds nothing.
struct ActLine {
    int actosId = 0;
    int alic = 0, alicLinea = 0, tasa = 0, tasaLinea = 0;
    int exAlicPorc = 0, exTasaPorc = 0;
    Money exAlicValor, exTasaValor;
    Money moa, mca, mia, mot, mct, mit, totalA, totalT;
    std::string alicDet, tasaDet;
    Money alicPorc, alicFijo, tasaPorc, tasaFijo;
};

// The liquidation tables of the tax and of the fee: the same columns over
// the act lines' tax or fee values; they differ only in these few places.
struct LiquidationTable {
    const char* title;
    int titleRight;
    int headingOffset;  // the heading's rules and labels sit this much lower
    int headingHeight;
    int rowHeight;  // a row's bottom rule lies a unit above the next row
    // Left edges of the act number, comparable and rate cells, the rate's alignment and the fixed
    // value's bottom edge, which differ slightly between the two tables.
    int actLeft, comparableLeft, rateLeft, rateAlign, fixedBottom;
    // Members of ActLine picked for each table; a nonzero code on any act decides whether the
    // table prints at all.
    int ActLine::*code;
    Money ActLine::*operation;
    Money ActLine::*comparable;
    Money ActLine::*taxable;
    int ActLine::*exemptionPercent;
    Money ActLine::*exemptionValue;
    Money ActLine::*rate;
    Money ActLine::*fixed;
    Money ActLine::*total;
};

// Tax first, fee second: Acts prints the tables in this order.
constexpr LiquidationTable kLiquidationTables[] = {
    {"LIQUIDACIÓN DEL IMPUESTO", 185, 0, 42, 17, 31, 164, 486, 2, 13, &ActLine::alic,
     &ActLine::moa, &ActLine::mca, &ActLine::mia, &ActLine::exAlicPorc, &ActLine::exAlicValor,
     &ActLine::alicPorc, &ActLine::alicFijo, &ActLine::totalA},
    {"LIQUIDACIÓN DE LA TASA", 165, 2, 44, 16, 32, 161, 489, 258, 14, &ActLine::tasa,
     &ActLine::mot, &ActLine::mct, &ActLine::mit, &ActLine::exTasaPorc, &ActLine::exTasaValor,
     &ActLine::tasaPorc, &ActLine::tasaFijo, &ActLine::totalT},
};

// A null column reads as zero, empty text or the empty date, so a missing join or a blank field
// prints as blank or zero.
Money MoneyOf(const Value& v) {
    return v.isNull() ? Money() : v.toMoney();
}
int64_t IntOf(const Value& v) {
    return v.isNull() ? 0 : v.toInt();
}
std::string TextOf(const Value& v) {
    return v.isNull() ? std::string() : v.toText();
}
Date DateOf(const Value& v) {
    return v.isNull() ? Date() : v.toDate();
}
int64_t Whole(Money m) {
    return m.raw() / Money::kScale;
}

// One person: name, CUIT and address (empty and 0 when missing).
struct Person {
    std::string name, address;
    Money cuit;
};

// Looks the person up by ContribuyentesSellosid; when no row matches, name and address stay empty
// and the CUIT zero, so a missing person prints blank.
Person FindPerson(Database& db, int64_t id) {
    Person p;
    auto q = db.Select(
        "SELECT ContribuyentesSellosNombreRs, ContribuyentesSellosCUIT, "
        "ContribuyentesSellosDomicilio FROM CONTRIBUYENTESSELLOS WHERE ContribuyentesSellosid = ?",
        {Value(static_cast<long long>(id))});
    if (!q->Eof()) {
        p.name = TextOf(q->Get(0));
        p.cuit = MoneyOf(q->Get(1));
        p.address = TextOf(q->Get(2));
    }
    return p;
}

// The eleven digits of a CUIT grouped 2-8-1 with hyphens.
std::string CuitDashed(Money cuit) {
    // NumToStr to eleven places without decimals, then the first two characters, the next eight
    // and the last one joined by hyphens.
    const std::string c = field_text::NumToStr(cuit, 11, 0);
    return c.substr(0, 2) + "-" + c.substr(2, 8) + "-" + c.substr(10, 1);
}

// Holds the state of one printing: the page position and count, the frame texts, and the
// declaration's values, which Run reads in full before any block prints.
class Report {
public:
    explicit Report(Database& db) : db_(db) {}
    void Run(Money key, std::string& version);

private:
    // Page control: starts a new page (with the footer of the full one and
    // the frame of the new one) when the block does not fit.
    void PrintBlock(int height, bool footerOnly, int need);
    void Frame();
    void Header();
    void Parties();
    void Acts();
    void LiquidationRows(const LiquidationTable& table);
    void Totals();
    void Annex();
    // Starts a new page when fewer than `limit` units remain: the 9999 height pushes pos_ past any
    // page, so PrintBlock must break. With pageLines_ 900, pos_ 700 and a limit of 225, 200 < 225
    // gives a new page.
    void ForceBreak(int limit) {
        if (pageLines_ - pos_ < limit) PrintBlock(9999, false, 0);
    }

    // Texts and values at an offset from the block's top.
    void V(const std::string& s, int l, int t, int r, int b, int a) {
        Text(kValue, s, l, pos_ + t, r, pos_ + b, a);
    }
    // Amounts: smaller letters where the figure is wider than its box.
    void A(const std::string& s, int l, int t, int r, int b, int a) {
        FittedText(kValue, s, l, pos_ + t, r, pos_ + b, a);
    }
    void L(const std::string& s, int l, int t, int r, int b, int a) {
        Text(kLabel, s, l, pos_ + t, r, pos_ + b, a);
    }
    // Names, addresses and the agents' lines: smaller letters, the free
    // width of the row up to `room`, then a second line.
    void W(const std::string& s, int l, int t, int r, int b, int room) {
        FittedWords(kValue, s, l, pos_ + t, r, pos_ + b, room, true);
    }
    // Texts of several lines, wrapped in their box.
    void P(const std::string& s, int l, int t, int r, int b, int a) {
        WrappedText(kValue, s, l, pos_ + t, r, pos_ + b, a);
    }
    // Rules and boxes are offset by pos_ like the texts, and drawn in black.
    void HLine(int x1, int x2, int y) { Line(x1, pos_ + y, x2, pos_ + y); }
    void VLine(int x, int y1, int y2) { Line(x, pos_ + y1, x, pos_ + y2); }
    void Box(int l, int t, int r, int b) { Rect(l, pos_ + t, r, pos_ + b); }

    Database& db_;
    // Printable lines of a page as OpenJob answered; a block whose end would pass it moves to the
    // next page.
    int pageLines_ = 0;
    // Top of the current block within the page: 147 right after a frame, and set past pageLines_
    // to force the next block onto a new page.
    int pos_ = 0;
    int pages_ = 0;
    // Set by Run so that the first PrintBlock opens page one whatever pos_ holds.
    bool newPagePending_ = false;
    std::string issueText_, programText_, typeText_;
    Date printDate_;

    // The declaration.
    int64_t key_ = 0;
    int tipo_ = 0;
    std::string numberText_;
    Date fechaEsc_, fechaCer_, vencimiento_, vtoPres_;
    std::string currencyText_, observations_, annexNote_;
    Money cotizacion_;
    // Totals of the declaration, printed as read; nothing here recomputes them from the act lines.
    Money taf_, cef_, aCtaAlic_, tFojasI_, interesA_, ttf_, aCtaTas_, tFojasT_, interesT_, aDep_;
    Money agentNumber_;
    std::string agentName_, agentPhone_, conditionText_, substituteText_, foreignText_;
    Money agentCuit_;
    // Row counts of the tax and fee share tables; zero in both leaves out the annex and its note.
    int taxShares_ = 0, feeShares_ = 0;
    std::vector<ActLine> acts_;
};

void Report::PrintBlock(int height, bool footerOnly, int need) {
    pos_ += height;
    // The block fits when its top plus `need` stays within the page: pos_ 850 with need 32 gives
    // 882, which fits 900.
    if (!newPagePending_ && pos_ + need <= pageLines_) return;
    newPagePending_ = false;
    // No footer before the first page. The footer sits at pageLines_ when the page is filled
    // exactly, else one unit below it.
    if (pages_ > 0) {
        const int f = pos_ == pageLines_ ? pageLines_ : pageLines_ + 1;
        Text(Font{"MS Sans Serif", 8, false, false, true}, "NO VÁLIDO COMO COMPROBANTE DE PAGO", 16,
             f, 746, f + 12, 1);
    }
    // With footerOnly the call ends here: Run's closing call prints the last page's footer without
    // opening another page.
    if (footerOnly) return;
    pos_ = 0;
    ReportBridge::Instance().VNNewPage();
    ++pages_;
    Frame();
    // Blocks start just under the frame, whose boxes reach down to 146.
    pos_ = 147;
}

// Draws the fixed top of a page at absolute positions, not offset by pos_, from pages_ and the
// texts Run prepared; PrintBlock calls it right after each new page.
void Report::Frame() {
    Rect(258, 15, 744, 146);
    Rect(9, 15, 254, 146);
    // From left to right the page reads "Hoja:", the page number, "/" and
    // kReportPageCountPlaceholder.
    Text(kFrameValue, kReportPageCountPlaceholder, 716, 20, 734, 32, 0);
    Text(kFrameValue, "/", 706, 20, 712, 34, 256);
    Text(kFrameValue, issueText_, 260, 20, 744, 34, 1);
    Text(kFrameValue, Num(static_cast<int64_t>(pages_), "#####0;-####0"), 676, 20, 702, 34, 2);
    Text(kFrameValue, programText_, 9, 20, 255, 34, 17);
    Text(kPlainSans, "Hoja:", 647, 20, 671, 32, 257);
    Text(Font{"Times New Roman", 16}, typeText_, 10, 92, 254, 119, 1);
    Text(Font{"Times New Roman", 16, true}, "IMPUESTO DE SELLOS", 260, 63, 744, 87, 17);
    Text(Font{"Times New Roman", 16, true}, "TASAS RETRIBUTIVAS DE SERVICIOS", 260, 92, 744, 115,
         17);
    Text(Font{"Times New Roman", 18, true}, "Hoja de Trabajo", 10, 49, 254, 80, 17);
}

// The agent's block, 132 units high, in one of two layouts chosen by the procedure type.
void Report::Header() {
    PrintBlock(0, false, 132);
    // Type 3 shows the agent with the foreign agent's line, the certification date and a web due
    // date derived from it by PaymentDueDate. The other types show the holder, substitute and
    // foreign agent, the deed date and the two due dates as stored.
    if (tipo_ == 3) {
        Box(8, 7, 743, 131);
        HLine(8, 743, 80);
        L("AGENTE Nº:", 22, 14, 94, 26, 256);
        V(Num(agentNumber_, kNumber), 103, 14, 172, 28, 256);
        L("ESCRIBANO:", 243, 14, 318, 26, 256);
        // The name may widen up to 741, across the empty right of its row.
        W(agentName_, 322, 14, 688, 28, 741);
        L("CONDICIÓN:", 22, 33, 95, 45, 256);
        V(conditionText_, 103, 33, 172, 47, 16);
        L("TELEFONO:", 243, 33, 312, 45, 256);
        V(Upper(agentPhone_), 322, 33, 513, 47, 0);
        L("Nro. CUIT:", 556, 33, 617, 45, 256);
        V(Num(agentCuit_, kAgentCuit), 623, 33, 713, 47, 258);
        W(foreignText_, 243, 55, 732, 69, 741);
        L("INSTRUMENTO Nº:", 22, 89, 135, 101, 256);
        V(numberText_, 139, 87, 215, 101, 16);
        L("FECHA CERTIFICACIÓN:", 475, 89, 617, 101, 256);
        V(Day(fechaCer_, kLongDate), 623, 87, 726, 101, 0);
        L("VTO. PRESENTACIÓN WEB:", 452, 109, 617, 121, 256);
        V(Day(PaymentDueDate(fechaCer_), kLongDate), 623, 107, 735, 121, 0);
    } else {
        Box(9, 7, 744, 131);
        HLine(9, 744, 80);
        L("AGENTE Nº:", 23, 16, 95, 28, 256);
        V(Num(agentNumber_, kNumber), 104, 14, 173, 28, 256);
        L("TITULAR:", 261, 16, 318, 28, 256);
        // The holder's name keeps clear of the label beside it.
        W(agentName_, 323, 14, 547, 28, 550);
        L("TELEFONO:", 556, 13, 625, 25, 256);
        V(Upper(agentPhone_), 631, 14, 736, 28, 0);
        L("CONDICIÓN:", 22, 35, 95, 47, 256);
        V(conditionText_, 104, 33, 173, 47, 16);
        L("SUPLENTE:", 249, 35, 318, 47, 256);
        W(substituteText_, 323, 33, 737, 47, 741);
        L("Nro. CUIT:", 34, 55, 95, 67, 256);
        V(Num(agentCuit_, kAgentCuit), 104, 53, 194, 67, 258);
        L("FORANEO:", 255, 55, 318, 67, 256);
        W(foreignText_, 323, 53, 737, 67, 741);
        L("INSTRUMENTO Nº:", 23, 89, 136, 101, 256);
        V(numberText_, 140, 87, 216, 101, 16);
        L("FECHA :", 269, 89, 317, 101, 256);
        V(Day(fechaEsc_, kLongDate), 323, 87, 426, 101, 0);
        L("VENCIMIENTO PAGO:", 490, 89, 617, 101, 256);
        V(Day(vencimiento_, kLongDate), 623, 89, 704, 103, 0);
        L("VTO. PRESENTACIÓN WEB:", 452, 109, 617, 121, 256);
        V(Day(vtoPres_, kLongDate), 623, 109, 704, 123, 0);
    }
    pos_ += 132;
}

// A heading block, then one 17-unit row for each contracting party in party-id order; for each row
// the person and the capacity text are looked up and print blank when not found.
void Report::Parties() {
    PrintBlock(0, false, 48);
    Box(9, 17, 744, 47);
    for (int x : {233, 344, 621}) VLine(x, 17, 47);
    L("DATOS DE LOS CONTRATANTES", 9, 3, 204, 15, 256);
    L("Nombre", 22, 33, 65, 45, 256);
    L("CUIT/CUIL", 265, 33, 328, 45, 258);
    L("Calle y Número", 351, 32, 436, 44, 256);
    L("Caracter Investido", 634, 33, 738, 45, 256);
    pos_ += 48;

    auto q = db_.Select(
        "SELECT ContratantesId, CaracterInvestidoId FROM DECJURESCRIBANOSSELLOSCONTRATA "
        "WHERE DecJurEscribanosSellosid = ? ORDER BY ContratantesId, DecJurEscribanosSellosContrId",
        {Value(Money::fromInt(key_))});
    for (; !q->Eof(); q->MoveNext()) {
        // The party key is read as an amount and cut to its integer part for FindPerson.
        const Person person = FindPerson(db_, Whole(MoneyOf(q->Get(0))));
        std::string capacity;
        auto c = db_.Select(
            "SELECT CaracterInvestidoDet FROM CARACTERINVESTIDO WHERE CaracterInvestidoId = ?",
            {Value(static_cast<long long>(IntOf(q->Get(1))))});
        if (!c->Eof()) capacity = TextOf(c->Get(0));
        PrintBlock(0, false, 17);
        for (int x : {9, 233, 344, 621, 744}) VLine(x, 0, 16);
        HLine(9, 744, 16);
        W(Upper(person.name), 22, 0, 229, 14, 229);
        V(Num(person.cuit, kPartyCuit), 245, 0, 335, 14, 258);
        // A long name or address takes smaller letters, then a second line
        // in the row's height; their cells have no room beside them.
        W(Upper(person.address), 347, 0, 620, 14, 620);
        V(Upper(capacity), 634, 0, 741, 14, 0);
        pos_ += 17;
    }
}

// A heading with the annex note, the currency and the exchange rate, then a 32-unit row for each
// act with its tax and fee descriptions, then the liquidation tables.
void Report::Acts() {
    PrintBlock(0, false, 42);
    HLine(9, 744, 26);
    HLine(9, 744, 41);
    for (int x : {9, 67, 744}) VLine(x, 26, 41);
    L("DESCRIPCIÓN DE LOS ACTOS", 9, 11, 187, 23, 256);
    Text(Font{"Courier New", 9, false, true}, annexNote_, 199, pos_ + 10, 408, pos_ + 25, 256);
    L("Actos", 30, 28, 62, 40, 256);
    L("Descripción", 77, 28, 144, 40, 256);
    L("Moneda:", 473, 28, 522, 40, 256);
    V(Upper(currencyText_), 527, 27, 606, 41, 0);
    L("- Cotización:", 614, 28, 685, 40, 256);
    A(Num(cotizacion_, kAmount), 688, 27, 733, 41, 2);
    pos_ += 42;

    for (const ActLine& a : acts_) {
        PrintBlock(0, false, 32);
        for (int x : {9, 67, 744}) VLine(x, 0, 31);
        HLine(68, 744, 16);
        HLine(9, 744, 31);
        V(Num(static_cast<int64_t>(a.actosId), kAct), 30, 8, 57, 22, 2);
        L("Impuesto:", 77, 1, 132, 13, 256);
        V(Upper(a.alicDet), 140, 0, 739, 14, 0);
        L("Tasa:", 77, 17, 109, 29, 256);
        V(Upper(a.tasaDet), 140, 17, 741, 31, 0);
        pos_ += 32;
    }

    // A table prints only when some act has a nonzero table id for it; acts that carry no fee
    // table id give no fee table at all.
    for (const LiquidationTable& table : kLiquidationTables) {
        const bool any = std::any_of(acts_.begin(), acts_.end(),
                                     [&](const ActLine& a) { return a.*table.code != 0; });
        if (any) LiquidationRows(table);
    }
}

// A heading of headingHeight units, its rules and labels shifted down by headingOffset, then one
// row for every act, including acts whose id for this table is zero.
void Report::LiquidationRows(const LiquidationTable& t) {
    static constexpr int kColumns[] = {9, 68, 158, 254, 371, 467, 542, 649, 744};
    const int d = t.headingOffset;
    PrintBlock(0, false, t.headingHeight);
    Box(9, 26 + d, 744, 41 + d);
    for (int x : {68, 158, 254, 371, 467, 542, 649}) VLine(x, 26 + d, 41 + d);
    L(t.title, 9, 10 + d, t.titleRight, 22 + d, 256);
    L("Acto", 32, 29 + d, 58, 41 + d, 256);
    L("Monto Op.", 90, 29 + d, 149, 41 + d, 256);
    L("Comparable", 178, 29 + d, 244, 41 + d, 256);
    L("Base Imponible", 274, 29 + d, 360, 41 + d, 256);
    L("Exención", 408, 28 + d, 460, 40 + d, 256);
    L("Alícuota", 482, 29 + d, 530, 41 + d, 256);
    L("Val. Fijo", 594, 29 + d, 640, 41 + d, 256);
    L("Total", 707, 29 + d, 736, 41 + d, 256);
    pos_ += t.headingHeight;
    for (const ActLine& a : acts_) {
        PrintBlock(0, false, t.rowHeight);
        // Cell rules run 15 units down; the bottom rule at rowHeight - 1 closes the row.
        for (int x : kColumns) VLine(x, 0, 15);
        HLine(9, 744, t.rowHeight - 1);
        V(Num(static_cast<int64_t>(a.actosId), kAct), t.actLeft, 0, t.actLeft + 27, 14, 2);
        // Amounts right-aligned where they always stood, with room
        // leftwards up to their cell's rule for ten figures and more.
        A(Num(a.*t.operation, kAmount), 71, 0, 149, 14, 2);
        A(Num(a.*t.comparable, kAmount), t.comparableLeft, 0, t.comparableLeft + 88, 14, 2);
        A(Num(a.*t.taxable, kAmount), 268, 0, 369, 14, 2);
        // The exemption column shows the percent when it is set, else the exempt value: a percent
        // of 10 prints as 10 with two decimals, while a percent of 0 with a value of 500 prints
        // 500.
        const int percent = a.*t.exemptionPercent;
        A(Num(percent != 0 ? Money::fromInt(percent) : a.*t.exemptionValue, kExemption), 374, 0,
          460, 14, 2);
        V(Num(a.*t.rate, kRate), t.rateLeft, 0, 530, 14, t.rateAlign);
        A(Num(a.*t.fixed, kAmount), 545, 0, 640, t.fixedBottom, 2);
        A(Num(a.*t.total, kAmount), 652, 0, 736, 14, 2);
        pos_ += t.rowHeight;
    }
}

// Requires 225 units left, else a new page, so the 218-unit box of observations and totals is
// never split.
void Report::Totals() {
    ForceBreak(225);
    PrintBlock(0, false, 218);
    Box(7, 21, 745, 211);
    HLine(7, 745, 21);
    VLine(467, 21, 211);
    Box(467, 182, 745, 211);
    L("Observaciones:", 8, 9, 96, 21, 256);
    L("Totales", 467, 9, 747, 21, 1);
    // Whole in its box: its own lines, wrapped, each centred.
    P(observations_, 11, 28, 462, 206, 1);
    // The print date in short form follows each interest label.
    const std::string printed = Day(printDate_, "dd/mm/yy");
    L("Total Impuestos:", 476, 29, 570, 41, 0);
    A(Num(taf_, kTotal), 654, 29, 737, 43, 2);
    L("Aporte Colegio Escribanos:", 476, 45, 629, 57, 256);
    A(Num(cef_, kAmount), 654, 45, 737, 59, 2);
    L("Pagos a cta. Impuestos :", 476, 63, 617, 75, 256);
    A(Num(aCtaAlic_, kAmount), 654, 63, 737, 77, 2);
    L("Total Fojas Impuestos:", 476, 79, 612, 91, 0);
    A(Num(tFojasI_, kAmount), 654, 79, 737, 93, 2);
    L("Intereses Impuesto al ", 476, 96, 601, 108, 0);
    V(printed, 603, 96, 661, 110, 0);
    A(Num(interesA_, kAmount), 654, 96, 737, 110, 2);
    L("Total Tasa:", 476, 111, 541, 123, 0);
    A(Num(ttf_, kTotal), 654, 111, 737, 125, 2);
    L("Pagos a cta. Tasas :", 476, 128, 594, 140, 256);
    A(Num(aCtaTas_, kAmount), 654, 128, 737, 142, 2);
    L("Total Fojas Tasas:", 476, 145, 581, 157, 256);
    A(Num(tFojasT_, kAmount), 654, 145, 737, 159, 2);
    L("Intereses Tasa al", 476, 162, 574, 174, 0);
    V(printed, 603, 162, 661, 176, 0);
    A(Num(interesT_, kAmount), 654, 162, 737, 176, 2);
    L("Total General:", 476, 188, 557, 200, 0);
    A(Num(aDep_, kAmount), 654, 188, 737, 202, 2);
    // Set past the page's end, so the next block (the annex, or Run's closing footer) starts from
    // a full page.
    pos_ = pageLines_ + 1;
}

// Prints only when share rows exist; because Totals left pos_ past the page, the annex always
// opens a new page.
void Report::Annex() {
    if (taxShares_ == 0 && feeShares_ == 0) return;
    PrintBlock(0, false, 82);
    Text(Font{"MS Sans Serif", 9, true, false, true}, "ANEXO HOJA DE TRABAJO", 0, pos_ + 5, 746,
         pos_ + 21, 1);
    Box(9, 24, 744, 76);
    L("INSTRUMENTO Nro:", 23, 33, 142, 45, 256);
    V(numberText_, 168, 33, 251, 47, 16);
    L("DESC. MONEDA:", 545, 33, 643, 45, 256);
    V(Upper(currencyText_), 647, 33, 741, 47, 0);
    L("FECHA INSTRUMENTO:", 23, 53, 162, 65, 256);
    V(Day(fechaEsc_, kLongDate), 168, 53, 265, 67, 0);
    L("VENCIMIENTO:", 284, 53, 373, 65, 256);
    V(Day(vencimiento_, kLongDate), 380, 53, 498, 67, 0);
    L("COTIZACION:", 545, 53, 624, 65, 256);
    A(Num(cotizacion_, kAmount), 647, 53, 692, 67, 0);
    pos_ += 82;

    // The last parameters row gives the fee minimum.
    Money feeMinimum;
    {
        // Each row overwrites feeMinimum, so the last one by ParametrosId wins; with no rows it
        // stays zero.
        auto q = db_.Select("SELECT ParametrosTasaMinimo FROM PARAMETROS ORDER BY ParametrosId");
        for (; !q->Eof(); q->MoveNext()) feeMinimum = MoneyOf(q->Get(0));
    }
    const Value declaration(Money::fromInt(key_));

    if (taxShares_ != 0) {
        // The tax section needs 150 units left, else it starts a new page.
        ForceBreak(150);
        PrintBlock(0, false, 27);
        Text(Font{"Times New Roman", 14, true}, "Impuesto de Sellos", 16, pos_ + 2, 302, pos_ + 23,
             16);
        pos_ += 27;
        for (const ActLine& a : acts_) {
            auto q = db_.Select(
                "SELECT ActoInmueblePartida, ActoInmuebleCertificado, ActoInmuebleValuacion, "
                "ActoInmuebleParteIndivisa FROM DECJURESCRIBANOSSELLOSLINEAAC1 "
                "WHERE DecJurEscribanosSellosid = ? AND ActosId = ? ORDER BY ActoInmuebleID",
                {declaration, Value(a.actosId)});
            // Acts without rows in this table print nothing, not even their heading.
            if (q->Eof()) continue;
            PrintBlock(0, false, 66);
            Box(9, 0, 744, 23);
            Box(9, 23, 744, 65);
            for (int x : {128, 279, 426, 562}) VLine(x, 23, 65);
            L("Código Acto :", 29, 6, 116, 18, 16);
            V(Num(static_cast<int64_t>(a.actosId), kAct), 114, 6, 141, 20, 258);
            L("Partida", 59, 50, 99, 62, 258);
            L("Certificado Catastral", 173, 37, 234, 62, 18);
            L("Valuación Especial", 350, 37, 406, 62, 274);
            L("Parte Indivisa", 475, 37, 519, 62, 18);
            L("Valor Esp. Proporcional", 623, 37, 694, 62, 274);
            pos_ += 66;
            Money total;
            for (; !q->Eof(); q->MoveNext()) {
                const Money valuation = MoneyOf(q->Get(2));
                const Money part = MoneyOf(q->Get(3));
                // Proportional special value: valuation times the undivided part, divided by 100
                // through money_ratio::Div. For example, a valuation of 200000.00 with a part of
                // 50 gives 100000.00; each value is summed into the act's total.
                const Money proportional = money_ratio::Div(valuation * part, 100);
                total += proportional;
                PrintBlock(0, false, 18);
                for (int x : {128, 279, 426, 562}) VLine(x, 0, 16);
                VLine(9, 0, 17);
                VLine(744, 0, 17);
                HLine(9, 743, 17);
                V(Num(MoneyOf(q->Get(0)), kNumber), 41, 0, 110, 14, 258);
                V(Num(MoneyOf(q->Get(1)), kNumber), 169, 0, 238, 14, 258);
                A(Num(valuation, kAmount), 323, 0, 420, 14, 258);
                V(Num(part, kShare), 478, 0, 519, 14, 258);
                A(Num(proportional, kAmount), 611, 0, 708, 14, 258);
                pos_ += 18;
            }
            PrintBlock(0, false, 23);
            HLine(563, 744, 16);
            VLine(562, 0, 16);
            VLine(744, 0, 16);
            L("Total", 496, 0, 525, 12, 258);
            A(Num(total, kAmount), 611, 0, 708, 14, 258);
            pos_ += 23;
        }
    }

    if (feeShares_ != 0) {
        // The fee section likewise needs 150 units left, else it starts a new page.
        ForceBreak(150);
        PrintBlock(0, false, 26);
        Text(Font{"Times New Roman", 14, true}, "Tasas Retributivas", 16, pos_ + 2, 267, pos_ + 23,
             16);
        pos_ += 26;
        for (const ActLine& a : acts_) {
            // The fee line's percentage for the act's fee table and line; it stays zero when no
            // row matches.
            Money rate;
            {
                auto r = db_.Select(
                    "SELECT TasasSellosLineaPorc FROM TASASSELLOSLINEA WHERE TasasSellosId = ? AND "
                    "TasasSellosLineaId = ?",
                    {Value(a.tasa), Value(a.tasaLinea)});
                if (!r->Eof()) rate = MoneyOf(r->Get(0));
            }
            auto q = db_.Select(
                "SELECT TasaInmueblePartida, TasaInmuebleCertificado, TasaInmuebleValuacion, "
                "TasaInmuebleParteIndivisa, TasaInmueblePorcP FROM DECJURESCRIBANOSSELLOSLINEAAC2 "
                "WHERE DecJurEscribanosSellosid = ? AND ActosId = ? ORDER BY TasaInmuebleId",
                {declaration, Value(a.actosId)});
            // Acts without fee share rows print nothing; the rate lookup above is still made for
            // them.
            if (q->Eof()) continue;
            PrintBlock(0, false, 92);
            HLine(9, 743, 0);
            VLine(9, 0, 24);
            VLine(744, 0, 51);
            HLine(9, 560, 24);
            for (int x : {9, 212, 372, 560}) VLine(x, 24, 49);
            Box(9, 49, 744, 91);
            for (int x : {66, 130, 212, 277, 372, 459, 560, 657}) VLine(x, 50, 91);
            L("Código Acto :", 29, 7, 125, 19, 16);
            V(Num(static_cast<int64_t>(a.actosId), kAct), 114, 7, 141, 21, 258);
            L("Mto Operación:", 16, 30, 130, 42, 16);
            A(Num(a.mot, kAmount), 107, 30, 209, 44, 2);
            L("Alícuota:", 237, 30, 289, 42, 274);
            V(Num(rate, kRate), 292, 30, 333, 44, 258);
            L("Exención:", 385, 30, 441, 42, 274);
            // Here a nonzero value wins over the percent, the reverse of the liquidation tables,
            // which prefer a nonzero percent.
            const bool byAmount = !a.exTasaValor.isZero();
            V(byAmount ? "$" : "%", 463, 30, 469, 44, 273);
            A(Num(byAmount ? a.exTasaValor : Money::fromInt(a.exTasaPorc), kExemption), 477, 30,
              546, 44, 256);
            L("Partida", 22, 77, 62, 89, 258);
            L("Certificado Catastral", 67, 64, 128, 89, 18);
            L("Valuación Especial", 145, 64, 201, 89, 274);
            L("Parte Indivisa", 222, 64, 266, 89, 274);
            L("Valor Esp. Proporcional", 290, 64, 361, 89, 274);
            L("Porcentaje Prorrateo", 384, 64, 445, 89, 274);
            L("Valor Proporcional", 475, 64, 546, 89, 274);
            L("Base Imponible", 592, 64, 646, 89, 274);
            L("Importe Tasa", 694, 64, 736, 89, 274);
            pos_ += 92;
            Money baseTotal, feeTotal;
            for (; !q->Eof(); q->MoveNext()) {
                const Money valuation = MoneyOf(q->Get(2));
                const Money part = MoneyOf(q->Get(3));
                const Money porcP = MoneyOf(q->Get(4));
                // The special value is computed as in the tax annex; the prorated value comes from
                // the row's percentage, the act's fee operation amount and the exchange rate
                // through money_ratio::MulDiv.
                const Money special = money_ratio::Div(valuation * part, 100);
                const Money prorated = money_ratio::MulDiv(porcP * a.mot, cotizacion_, 100);
                // The base is the larger of the two, less its percent exemption and then the value
                // exemption. For example, special 100000.00, prorated 87500.00, a 10 percent
                // exemption and a value of 0 give 90000.00.
                Money base = special >= prorated ? special : prorated;
                base = base - (money_ratio::MulDiv(Money::fromInt(a.exTasaPorc), base, 100) +
                               a.exTasaValor);
                // Base times rate is kept in currency before the division, as
                // the act's own fee is.
                Money fee = money_ratio::Div(base * rate, 1000);
                // A fee under the parameters' minimum is raised to it, and the raised fee is what
                // goes into the total.
                if (fee < feeMinimum) fee = feeMinimum;
                feeTotal += fee;
                baseTotal += base;
                PrintBlock(0, false, 18);
                for (int x : {9, 66, 130, 212, 277, 372, 459, 560, 657, 744}) VLine(x, 0, 16);
                HLine(9, 744, 17);
                V(Num(MoneyOf(q->Get(0)), kNumber), 13, 1, 64, 15, 2);
                V(Num(MoneyOf(q->Get(1)), kNumber), 71, 0, 128, 17, 2);
                A(Num(valuation, kAmount), 135, 1, 210, 15, 2);
                V(Num(part, kShare), 225, 1, 266, 15, 258);
                A(Num(special, kAmount), 282, 1, 365, 15, 2);
                // A negative percentage prints "- " before its magnitude, since the picture
                // "0.000" is only given the magnitude.
                const std::string percent =
                    porcP < Money() ? "- " + Num(-porcP, "0.000") : Num(porcP, "0.000");
                V("% " + percent, 380, 1, 454, 15, 2);
                A(Num(prorated, kAmount), 467, 1, 550, 15, 2);
                A(Num(base, kAmount), 569, 2, 653, 16, 2);
                A(Num(fee, kAnnexAmount), 657, 2, 741, 16, 2);
                pos_ += 18;
            }
            PrintBlock(0, false, 24);
            HLine(560, 744, 16);
            for (int x : {560, 657, 744}) VLine(x, 0, 15);
            L("Total", 496, 0, 525, 12, 258);
            A(Num(baseTotal, kAnnexAmount), 569, 0, 653, 14, 2);
            A(Num(feeTotal, kAmount), 657, 1, 741, 15, 2);
            pos_ += 24;
        }
    }
}

void Report::Run(Money key, std::string& version) {
    // Integer part of the key, used in the declaration's queries.
    key_ = key.raw() / Money::kScale;
    printDate_ = Clock::today();
    pageLines_ = OpenJob("Declaracion Jurada_new");
    // When OpenJob answers 0 it has already ended the job, so nothing is printed or closed here.
    if (pageLines_ == 0) return;
    // pos_ past the page, together with newPagePending_, makes the first block open page one with
    // its frame.
    pos_ = pageLines_ + 3;
    newPagePending_ = true;

    const Date now = Clock::now();
    issueText_ = "Emisión: " + Trim(Day(printDate_, "dd/mm/yy")) + " - " + Day(now, "hh:mm:ss");
    std::string paramDate;
    // version comes back holding the program and parameter text that every frame prints.
    version_record::Execute(db_, version, paramDate);
    programText_ = "Prog:" + version + " - Parm:" + paramDate;
    version = programText_;

    std::tie(taxShares_, feeShares_) = CountShareRows(db_, key);
    annexNote_ = taxShares_ != 0 || feeShares_ != 0 ? "(Ver Anexo Declaración Jurada)" : "";

    auto d = db_.Select("SELECT * FROM DECJURESCRIBANOSSELLOS WHERE DecJurEscribanosSellosid = ?",
                        {Value(static_cast<long long>(key_))});
    // A missing declaration prints nothing: no page opens, pages_ stays 0 and the closing
    // PrintBlock draws no footer.
    if (!d->Eof()) {
        tipo_ = static_cast<int>(IntOf(d->Get("DecJurEscribanosSellosTipoTr")));
        typeText_ = ProcedureTypeText(tipo_);
        numberText_ =
            Trim(field_text::NumToStr(MoneyOf(d->Get("DecJurEscribanosSellosEscritur")), 10, 0)) +
            " / " +
            Trim(field_text::NumToStr(
                Money::fromInt(IntOf(d->Get("DecJurEscribanosSellosRectific"))), 2, 0));
        fechaEsc_ = DateOf(d->Get("DecJurEscribanosSellosFechaEsc"));
        fechaCer_ = DateOf(d->Get("DecJurEscribanosSellosFechaCer"));
        vencimiento_ = DateOf(d->Get("DecJurEscribanosSellosVencimie"));
        vtoPres_ = DateOf(d->Get("DecJurEscribanosSellosVtoPres"));
        cotizacion_ = MoneyOf(d->Get("MonedaCotizacion"));
        observations_ = TextOf(d->Get("DecJurEscribanosSellosObservac"));
        taf_ = MoneyOf(d->Get("DecJurEscribanosSellosTAF"));
        cef_ = MoneyOf(d->Get("DecJurEscribanosSellosCEF"));
        aCtaAlic_ = MoneyOf(d->Get("DecJurEscribanosSellosACtaAlic"));
        tFojasI_ = MoneyOf(d->Get("DecJurEscribanosSellosTFojasI"));
        interesA_ = MoneyOf(d->Get("DecJurEscribanosSellosInteresA"));
        ttf_ = MoneyOf(d->Get("DecJurEscribanosSellosTTF"));
        aCtaTas_ = MoneyOf(d->Get("DecJurEscribanosSellosACtaTas"));
        tFojasT_ = MoneyOf(d->Get("DecJurEscribanosSellosTFojasT"));
        interesT_ = MoneyOf(d->Get("DecJurEscribanosSellosInteresT"));
        aDep_ = MoneyOf(d->Get("DecJurEscribanosSellosADep"));
        const Money moneda = MoneyOf(d->Get("MonedaId"));
        const int64_t responsible = Whole(MoneyOf(d->Get("StAgenteResponsableId")));
        const int64_t foreign = Whole(MoneyOf(d->Get("StAgenteForaneoId")));
        const Money substitute = MoneyOf(d->Get("DecJurEscribanosSellosAdiciona"));
        // The declaration's cursor is released before the lookups that follow.
        d.reset();

        auto m = db_.Select("SELECT MonedaDescripcion FROM MONEDASELLOS WHERE MonedaId = ?",
                            {Value(static_cast<long long>(Whole(moneda)))});
        if (!m->Eof()) currencyText_ = TextOf(m->Get(0));
        auto a = db_.Select(
            "SELECT AgentesSellosNroInscripcion, AgentesSellosTelefono, AgentesSellosEstado "
            "FROM AGENTESSELLOS WHERE AgentessellosId = ?",
            {Value(Money::fromInt(responsible))});
        if (!a->Eof()) {
            agentNumber_ = MoneyOf(a->Get(0));
            agentPhone_ = TextOf(a->Get(1));
            conditionText_ = AgentConditionText(Whole(MoneyOf(a->Get(2))));
        }
        const Person agent = FindPerson(db_, responsible);
        agentName_ = agent.name;
        agentCuit_ = agent.cuit;
        const Person foreignAgent = FindPerson(db_, foreign);
        // The foreign agent's line is built only when a name is found; otherwise foreignText_
        // stays empty and prints blank.
        if (!TrimRight(foreignAgent.name).empty())
            foreignText_ = Trim(foreignAgent.name) + " - CUIT: " + CuitDashed(foreignAgent.cuit);
        substituteText_ = SubstituteAgentText(db_, substitute);

        // Act lines in ActosId order, left-joined to the tax and fee tables and their lines, so a
        // missing table or line leaves descriptions empty and values zero.
        auto q = db_.Select(
            "SELECT L.*, A.AlicuotasSellosDetalle AS AlicDet, T.TasasSellosDetalle AS TasaDet, "
            "AL.AlicuotasSellosLineaPorcentaje AS AlicPorc, AL.AlicuotasSellosLineaFijo AS AlicFijo, "
            "TL.TasasSellosLineaPorc AS TasaPorc, TL.TasasSellosLineaFijo AS TasaFijo "
            "FROM DECJURESCRIBANOSSELLOSLINEAACT L "
            "LEFT JOIN ALICUOTASSELLOS A ON A.AlicuotasSellosId = L.AlicuotasSellosId "
            "LEFT JOIN TASASSELLOS T ON T.TasasSellosId = L.TasasSellosId "
            "LEFT JOIN ALICUOTASSELLOSLINEAACTOS AL ON AL.AlicuotasSellosId = L.AlicuotasSellosId "
            "AND AL.AlicuotasSellosLineaId = L.AlicuotasSellosLineaId "
            "LEFT JOIN TASASSELLOSLINEA TL ON TL.TasasSellosId = L.TasasSellosId "
            "AND TL.TasasSellosLineaId = L.TasasSellosLineaId "
            "WHERE L.DecJurEscribanosSellosid = ? ORDER BY L.ActosId",
            {Value(Money::fromInt(key_))});
        for (; !q->Eof(); q->MoveNext()) {
            ActLine l;
            l.actosId = static_cast<int>(IntOf(q->Get("ActosId")));
            l.alic = static_cast<int>(IntOf(q->Get("AlicuotasSellosId")));
            l.alicLinea = static_cast<int>(IntOf(q->Get("AlicuotasSellosLineaId")));
            l.tasa = static_cast<int>(IntOf(q->Get("TasasSellosId")));
            l.tasaLinea = static_cast<int>(IntOf(q->Get("TasasSellosLineaId")));
            l.exAlicPorc = static_cast<int>(IntOf(q->Get("ExencionAlicPorc")));
            l.exTasaPorc = static_cast<int>(IntOf(q->Get("ExencionTasaPorc")));
            l.exAlicValor = MoneyOf(q->Get("ExencionAlicValor"));
            l.exTasaValor = MoneyOf(q->Get("ExencionTasaValor"));
            l.moa = MoneyOf(q->Get("DecJurEscribanosSellosMOA"));
            l.mca = MoneyOf(q->Get("DecJurEscribanosSellosMCA"));
            l.mia = MoneyOf(q->Get("DecJurEscribanosSellosMIA"));
            l.mot = MoneyOf(q->Get("DecJurEscribanosSellosMOT"));
            l.mct = MoneyOf(q->Get("DecJurEscribanosSellosMCT"));
            l.mit = MoneyOf(q->Get("DecJurEscribanosSellosMIT"));
            l.totalA = MoneyOf(q->Get("TotalAlicuotas"));
            l.totalT = MoneyOf(q->Get("TotalTasas"));
            l.alicDet = TextOf(q->Get("AlicDet"));
            l.tasaDet = TextOf(q->Get("TasaDet"));
            l.alicPorc = MoneyOf(q->Get("AlicPorc"));
            l.alicFijo = MoneyOf(q->Get("AlicFijo"));
            l.tasaPorc = MoneyOf(q->Get("TasaPorc"));
            l.tasaFijo = MoneyOf(q->Get("TasaFijo"));
            acts_.push_back(std::move(l));
        }
        q.reset();

        // The order matters: each block continues at the pos_ the last one left, and Totals leaves
        // pos_ past the page so the annex starts on its own page.
        Header();
        Parties();
        Acts();
        Totals();
        Annex();
    }
    PrintBlock(pageLines_ + 1, true, 0);  // pos_ taken as 0: the closing footer
    CloseJob();
}

}  // namespace

// A DaoError from any query ends the job through AbandonJob instead of closing it; version holds
// the program text only if Run got past version_record.
void Execute(Database& db, Money& key, std::string& version) {
    Report report(db);
    try {
        report.Run(key, version);
    } catch (const DaoError& e) {
        AbandonJob(e);
    }
}

// The 25th of the month after certification; a December certification rolls over to January 25 of
// the next year.
Date PaymentDueDate(Date certification) {
    int year = certification.year();
    int month = certification.month() + 1;
    if (month > 12) {
        month = 1;
        ++year;
    }
    return Date::serialOf(year, month, 25);
}

// Codes 1 to 4 have a name; any other code gives empty text, which prints blank in the frame.
std::string ProcedureTypeText(int type) {
    switch (type) {
        case 1: return "Escritura";
        case 2: return "Escritura Foranea";
        case 3: return "Otros Tramites";
        case 4: return "Bis";
        default: return "";
    }
}

// States 0 to 5 index kConditionNames; any other state, negative ones too, gives empty text.
std::string AgentConditionText(int64_t state) {
    return state >= 0 && state <= 5 ? agent_rules::kConditionNames[state] : "";
}

// Empty for a zero key or for an agent not found; otherwise the person's trimmed name, " - Nro.
// Agente: " and the agent's registration number.
std::string SubstituteAgentText(Database& db, Money agentKey) {
    if (agentKey.isZero()) return {};
    auto a = db.Select(
        "SELECT AgentesSellosNroInscripcion FROM AGENTESSELLOS WHERE AgentessellosId = ?",
        {Value(agentKey)});
    if (a->Eof()) return {};
    const Person person = FindPerson(db, Whole(agentKey));
    return Trim(person.name) + " - Nro. Agente: " +
           Trim(field_text::NumToStr(MoneyOf(a->Get(0)), 10, 0));
}

// Row counts of the tax and fee share tables for the key's integer part: the first drives the tax
// annex, the second the fee annex.
std::pair<int, int> CountShareRows(Database& db, Money key) {
    const Value k(Money::fromInt(key.raw() / Money::kScale));
    auto count = [&](const char* table) {
        auto q = db.Select(std::string("SELECT COUNT(*) FROM ") + table +
                               " WHERE DecJurEscribanosSellosid = ?",
                           {k});
        return static_cast<int>(q->Get(0).toInt());
    };
    return {count("DECJURESCRIBANOSSELLOSLINEAAC1"), count("DECJURESCRIBANOSSELLOSLINEAAC2")};
}

}  // namespace kodavi::sworn_declaration_report
