// Every text the documents draw fits the box their layout gives it, measured
// on the PDF writer's own device in the faces that stand in for the
// layout's fonts, and every mark lies at least 5 mm from each edge of the A4
// sheet, where a printer can print; the longest data (names, addresses,
// observations) neither reduces a page nor prints under 6 points.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <functional>
#include <sstream>

#include "acts/sale_loan_sheet.h"
#include "documents_fixture.h"
#include "printing/certificate_panel.h"
#include "printing/college_slip_panel.h"
#include "printing/sworn_declaration_report.h"
#include "runtime/reports/report_render.h"
#include "runtime/screens/report_prompt.h"

namespace kodavi {
namespace {

using testing::Amount;
using testing::Ymd;

// The longest address a person holds: 70 letters, as the address of the
// person entry composes it.
const std::string kLongestAddress =
    "GENERAL JUAN MANUEL DE ROSAS 1234 PISO 10 DEPTO 7 -PUERTO LENAR-VALDOR";
// The longest name of a person (70 letters) and the longest observations of
// a declaration (120).
const std::string kLongestName =
    "MARIA DE LOS ANGELES GUTIERREZ ECHEVERRIA DE SAN MARTIN Y ALBARRACINES";
const std::string kForeignText = kLongestName + " - CUIT: 20-11111111-2";
const std::string kLongestObservations =
    "SE DEJA CONSTANCIA QUE EL INMUEBLE SE ENCUENTRA LIBRE DE GRAVAMENES E INHIBICIONES "
    "SEGUN CERTIFICADOS 4512 Y 4513 DEL RP";

// How many times the document shows the text whole in letters of 6 points
// or more: in one item, or in following ones broken at blanks.
int TimesShownWhole(const ReportDocument& doc, const std::string& text) {
    int times = 0;
    for (const ReportPage& page : doc.pages)
        for (std::size_t i = 0; i < page.items.size(); ++i) {
            std::string shown;
            for (std::size_t j = i; j < page.items.size(); ++j) {
                const ReportItem& a = page.items[j];
                if (a.kind != ReportItemKind::Text || a.font.size < 6) break;
                shown += (j == i ? "" : " ") + a.text;
                if (shown == text) ++times;
                if (text.compare(0, shown.size() + 1, shown + " ") != 0) break;
            }
        }
    return times;
}

// The texts of a document wider or taller than their boxes.
std::vector<std::string> Misfits(const ReportDocument& doc) {
    std::vector<std::string> out;
    EXPECT_TRUE(EnsureGuiApplication());
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    EXPECT_EQ(std::make_pair(doc.pageWidth, doc.pageHeight), std::make_pair(794, 1123))
        << doc.name << " is not drawn for A4 portrait";
    writer.setPageLayout(ReportPageLayout(doc));
    QPainter painter(&writer);
    const double sx = writer.logicalDpiX() / double(doc.resolutionX > 0 ? doc.resolutionX : 96);
    const double sy = writer.logicalDpiY() / double(doc.resolutionY > 0 ? doc.resolutionY : 96);
    // Half a report unit (1/192 inch) for rounding: no eye sees it.
    const double kSlack = 0.5 * sx;
    for (std::size_t p = 0; p < doc.pages.size(); ++p) {
        struct Drawn {
            const ReportItem* item;
            QRectF ink;
            bool spills;  // drawn past its box, unclipped
        };
        std::vector<Drawn> drawn;
        for (const ReportItem& item : doc.pages[p].items) {
            if (item.kind != ReportItemKind::Text) continue;
            QString text = QString::fromStdString(item.text);
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            if (text.trimmed().isEmpty()) continue;
            const QRectF box = QRectF(QPointF(item.left * sx, item.top * sy),
                                      QPointF(item.right * sx, item.bottom * sy))
                                   .normalized();
            const QFont font = ReportQFont(item.font);
            painter.setFont(font);
            const int flags = ReportTextFlags(item.align);
            const QFontMetricsF fm(font, &writer);
            // Where the letters' ink falls: a single line is placed by its
            // advance and alignment; a wrapped text by the layout's own
            // bounding box, its last line's descent counted as ink.
            QRectF ink;
            if (!text.contains(QLatin1Char('\n')) &&
                ((flags & Qt::TextSingleLine) || fm.horizontalAdvance(text) <= box.width())) {
                const double advance = fm.horizontalAdvance(text);
                double x = box.left();
                if (flags & Qt::AlignRight) x = box.right() - advance;
                else if (flags & Qt::AlignHCenter) x = box.left() + (box.width() - advance) / 2;
                double baseline = box.top() + fm.ascent();
                if (flags & Qt::AlignBottom) baseline = box.bottom() - fm.descent();
                else if (flags & Qt::AlignVCenter)
                    baseline = box.top() + (box.height() - fm.height()) / 2 + fm.ascent();
                ink = fm.tightBoundingRect(text).translated(x, baseline);
            } else {
                ink = painter.boundingRect(box, flags, text);
                ink.setBottom(ink.bottom() - fm.descent() + std::max(0.0, fm.tightBoundingRect(text).bottom()));
            }
            const bool outside = ink.left() < box.left() - kSlack ||
                                 ink.right() > box.right() + kSlack ||
                                 ink.top() < box.top() - kSlack || ink.bottom() > box.bottom() + kSlack;
            // A text drawn unclipped may run past its box, into nothing
            // else (checked below); a clipped one loses what runs past.
            const bool clipped = !(item.align & report_align::kNoClip);
            drawn.push_back({&item, ink, outside && !clipped});
            if (outside && clipped) {
                std::ostringstream s;
                s << doc.name << " page " << p + 1 << " \"" << item.text << "\" ("
                  << item.font.name << " " << item.font.size << "): ink "
                  << (ink.left() - box.left()) / sx << ".." << (ink.right() - box.left()) / sx
                  << " x " << (ink.top() - box.top()) / sy << ".." << (ink.bottom() - box.top()) / sy
                  << " in a box of " << box.width() / sx << "x" << box.height() / sy << " at "
                  << item.left << "," << item.top;
                out.push_back(s.str());
            }
        }
        // Every mark where the placement puts it on the A4 sheet, at least
        // 5 mm from each edge: letters by their ink, lines and borders with
        // their pen.
        const ReportPlacement& place = doc.placement;
        const double mmX = writer.logicalDpiX() / 25.4, mmY = writer.logicalDpiY() / 25.4;
        const QSizeF sheet(210 * mmX, 297 * mmY);
        auto onSheet = [&](const QRectF& r) {
            return QRectF(r.left() * place.scale + place.dx * sx, r.top() * place.scale + place.dy * sy,
                          r.width() * place.scale, r.height() * place.scale);
        };
        auto checkEdges = [&](const ReportItem& item, const QRectF& mark) {
            const QRectF m = onSheet(mark);
            const double left = m.left() / mmX, top = m.top() / mmY;
            const double right = (sheet.width() - m.right()) / mmX;
            const double bottom = (sheet.height() - m.bottom()) / mmY;
            if (std::min({left, top, right, bottom}) >= 5.0) return;
            std::ostringstream s;
            s << doc.name << " page " << p + 1 << " mark at " << item.left << "," << item.top
              << " (\"" << item.text << "\") lies " << left << " / " << top << " / " << right
              << " / " << bottom << " mm from the left / top / right / bottom edge";
            out.push_back(s.str());
        };
        for (const Drawn& a : drawn) {
            // A clipped text leaves no ink past its box.
            const ReportItem& item = *a.item;
            const QRectF box = QRectF(QPointF(item.left * sx, item.top * sy),
                                      QPointF(item.right * sx, item.bottom * sy))
                                   .normalized();
            checkEdges(item, item.align & report_align::kNoClip ? a.ink : a.ink.intersected(box));
        }
        for (const ReportItem& item : doc.pages[p].items) {
            if (item.kind == ReportItemKind::Text) continue;
            const double half = std::max(item.pen, 1) * sx / 2;
            checkEdges(item, QRectF(QPointF(item.left * sx, item.top * sy),
                                    QPointF(item.right * sx, item.bottom * sy))
                                 .normalized()
                                 .adjusted(-half, -half, half, half));
        }
        // The page's ruled lines, upright ones (rectangles give two).
        std::vector<QLineF> rules;
        for (const ReportItem& item : doc.pages[p].items) {
            if (item.kind == ReportItemKind::Line && item.left == item.right)
                rules.emplace_back(item.left * sx, item.top * sy, item.right * sx, item.bottom * sy);
            if (item.kind == ReportItemKind::Rect)
                for (int x : {item.left, item.right})
                    rules.emplace_back(x * sx, item.top * sy, x * sx, item.bottom * sy);
        }
        // Letters a rule's width or less from an upright rule beside them
        // touch it, letters on both sides of it cross it: a cell's text
        // keeps a unit clear of its lines.
        for (const Drawn& a : drawn)
            for (const QLineF& rule : rules) {
                const double top = std::min(rule.y1(), rule.y2()), bottom = std::max(rule.y1(), rule.y2());
                if (a.ink.bottom() <= top || a.ink.top() >= bottom) continue;
                const double gapRight = rule.x1() - a.ink.right(), gapLeft = a.ink.left() - rule.x1();
                const bool crosses = gapRight < 0 && gapLeft < 0;
                if ((gapRight > -sx && gapRight < sx) || (gapLeft > -sx && gapLeft < sx) ||
                    crosses) {
                    std::ostringstream s;
                    s << doc.name << " page " << p + 1 << " \"" << a.item->text
                      << "\" touches or crosses the rule at " << rule.x1() / sx << " (" << a.item->left << ","
                      << a.item->top << ")";
                    out.push_back(s.str());
                }
            }
        for (const Drawn& a : drawn) {
            if (!a.spills) continue;
            const QRectF inner = a.ink.adjusted(kSlack, kSlack, -kSlack, -kSlack);
            for (const Drawn& b : drawn)
                if (&a != &b && inner.intersects(b.ink)) {
                    std::ostringstream s;
                    s << doc.name << " page " << p + 1 << " \"" << a.item->text
                      << "\" runs past its box into \"" << b.item->text << "\" at "
                      << a.item->left << "," << a.item->top;
                    out.push_back(s.str());
                }
        }
    }
    painter.end();
    return out;
}

class DocumentsFit : public testing::DocumentsFixture {
protected:
    void SetUp() override {
        DocumentsFixture::SetUp();
        testing::LoadInterestTable(db());
        for (int agent : {1, 2})
            db().Execute("UPDATE AGENTESSELLOS SET AgentesSellosRegNotarial = ? "
                         "WHERE AgentessellosId = ?",
                         {Value(70 + agent), Value(Money::fromInt(agent))});
        db().Execute("UPDATE PARAMETROS SET ParametrosAgente = ?", {Value(Money::fromInt(2))});
    }
    // A saved declaration with the longest observations, whose persons, the
    // agents (2 the foreign one) and the parties, all have the longest name
    // and live at the longest address.
    Money SaveDeed(int parties, int properties, int acts,
                   DeclarationHeader h = deed_fixtures::SampleHeader()) {
        h.observacion = kLongestObservations;
        const Money key = DocumentsFixture::SaveDeed(parties, properties, acts, h);
        EXPECT_EQ(kLongestAddress.size(), 70u);
        EXPECT_EQ(kLongestName.size(), 70u);
        EXPECT_EQ(kLongestObservations.size(), 120u);
        db().Execute("UPDATE CONTRIBUYENTESSELLOS SET ContribuyentesSellosDomicilio = ?",
                     {Value(kLongestAddress)});
        db().Execute("UPDATE CONTRIBUYENTESSELLOS SET ContribuyentesSellosNombreRs = ?",
                     {Value(kLongestName)});
        return key;
    }
    void Print(Money key) {
        std::string version = "x";
        sworn_declaration_report::Execute(db(), key, version);
    }
    // The receipts of the first party, printed from the certificate panel.
    void PrintReceipts(Money& key) {
        host.OnScreen("WBOLETADEPOSITO", [](Screen& s) {
            auto& panel = static_cast<CertificatePanel&>(s);
            ASSERT_TRUE(panel.UserGridCheck(CertificatePanel::kGrid, 0,
                                            CertificatePanel::kSelColumn, true));
            panel.UserClick("Btn_print");
        });
        ScreenInstance<CertificatePanel>().VNObjDsp(key);
    }
    // The college slip with a fixed amount of 50, printed from its panel.
    void PrintCollegeSlip(Money& key) {
        host.OnScreen("WBOLETADEPOSITOESCR", [](Screen& s) {
            s.UserFocus(CollegeSlipPanel::kFixed);
            s.UserType(CollegeSlipPanel::kFixed, "50");
            s.UserFocus(CollegeSlipPanel::kName);
            s.UserClick("Btn_print");
        });
        ScreenInstance<CollegeSlipPanel>().VNObjDsp(key);
    }
    void Expect(const std::string& what) {
        ASSERT_FALSE(output->documents.empty()) << what;
        std::ostringstream all;
        std::size_t count = 0;
        for (const ReportDocument& doc : output->documents)
            for (const std::string& m : Misfits(doc)) {
                all << "\n  " << m;
                ++count;
            }
        EXPECT_EQ(count, 0u) << what << ": texts wider than their boxes or marks near an edge:"
                             << all.str();
        // Data never reduces a page, nor does it print under 6 points (the
        // cut line's caption is drawn at 4 on purpose).
        for (const ReportDocument& doc : output->documents) {
            EXPECT_EQ(doc.placement.scale, 1.0) << what << ": " << doc.name << " is reduced";
            for (const ReportPage& page : doc.pages)
                for (const ReportItem& item : page.items)
                    if (item.kind == ReportItemKind::Text &&
                        item.text != "Cortar por la línea punteada") {
                        EXPECT_GE(item.font.size, 6) << what << ": \"" << item.text << "\"";
                    }
        }
    }
};

TEST_F(DocumentsFit, ADeedWithItsAnnex) {
    DeclarationHeader h = deed_fixtures::SampleHeader();
    h.agenteForaneo = Money::fromInt(2);
    h.adicional = Money::fromInt(2);  // the substitute
    Print(SaveDeed(3, 3, 10, h));
    Expect("deed");
    EXPECT_EQ(TimesShownWhole(output->documents.back(), kLongestAddress), 3);
    // The holder's name and the three parties'.
    EXPECT_EQ(TimesShownWhole(output->documents.back(), kLongestName), 4);
    EXPECT_EQ(TimesShownWhole(output->documents.back(), kLongestName + " - Nro. Agente: 502"), 1);
    EXPECT_EQ(TimesShownWhole(output->documents.back(), kForeignText), 1);
    EXPECT_EQ(TimesShownWhole(output->documents.back(), kLongestObservations), 1);
}

// Observations stored on several lines print every line, in the box.
TEST_F(DocumentsFit, ObservationsOnSeveralLines) {
    const Money key = SaveDeed(1, 0, 1);
    for (const std::string breakText : {"\n", "\r\n"}) {
        SCOPED_TRACE(::testing::PrintToString(breakText));
        db().Execute("UPDATE DECJURESCRIBANOSSELLOS SET DecJurEscribanosSellosObservac = ?",
                     {Value("VENTA CON POSESION" + breakText + "SALDO HIPOTECARIO" + breakText +
                            "TERCERA LINEA")});
        output->documents.clear();
        Print(key);
        Expect("observations on several lines");
        EXPECT_EQ(TimesShownWhole(output->documents.back(),
                                  "VENTA CON POSESION SALDO HIPOTECARIO TERCERA LINEA"),
                  1);
    }
}

// Amounts of ten figures (1000000,00) in every column of the act rows.
TEST_F(DocumentsFit, ADeedOfMillions) {
    const Money key = SaveDeed(1, 1, 2);
    const Value million(Amount("1000000"));
    db().Execute("UPDATE DECJURESCRIBANOSSELLOSLINEAACT SET DecJurEscribanosSellosMOA = ?, "
                 "DecJurEscribanosSellosMCA = ?, DecJurEscribanosSellosMIA = ?, "
                 "DecJurEscribanosSellosMOT = ?, DecJurEscribanosSellosMCT = ?, "
                 "DecJurEscribanosSellosMIT = ?",
                 {million, million, million, million, million, million});
    Print(key);
    Expect("deed of millions");
}

TEST_F(DocumentsFit, OtherProcedures) {
    DeclarationHeader h = deed_fixtures::SampleHeader();
    h.tipoTr = 3;
    h.fechaCer = Ymd(2024, 1, 31);
    h.agenteForaneo = Money::fromInt(2);
    Print(SaveDeed(1, 0, 2, h));
    Expect("other procedures");
    // The notary's name and the party's.
    EXPECT_EQ(TimesShownWhole(output->documents.back(), kLongestName), 2);
    EXPECT_EQ(TimesShownWhole(output->documents.back(), kForeignText), 1);
}

TEST_F(DocumentsFit, TheReceipts) {
    DeclarationHeader h = deed_fixtures::SampleHeader();
    h.agenteForaneo = Money::fromInt(2);
    h.fecACtaT = Ymd(2024, 3, 20);
    Money key = SaveDeed(3, 0, 2, h);
    PrintReceipts(key);
    Expect("receipts");
    EXPECT_EQ(TimesShownWhole(output->documents.back(), kLongestAddress), 2);
    // The agent's and the party's, on each receipt.
    EXPECT_EQ(TimesShownWhole(output->documents.back(), kLongestName), 4);
    EXPECT_EQ(TimesShownWhole(output->documents.back(), "AGENTE FORANEO: " + kForeignText), 2);
    // The foreign agent's line, with its name of 70 letters, takes the free
    // width of its row: one line of 8 points on each receipt.
    int oneLine = 0;
    for (const ReportItem& item : output->documents.back().pages.at(0).items)
        if (item.text == "AGENTE FORANEO: " + kForeignText) {
            EXPECT_EQ(item.font.size, 8);
            ++oneLine;
        }
    EXPECT_EQ(oneLine, 2);
}

TEST_F(DocumentsFit, TheCollegeSlip) {
    DeclarationHeader h = deed_fixtures::SampleHeader();
    h.fechaEsc = Ymd(2019, 5, 8);
    h.taf = Amount("123456.78");
    Money key = SaveDeed(1, 0, 1, h);
    // The second address has no blank where its first line is full: its
    // rest starts under the label, broken between words.
    for (const std::string& address :
         {kLongestAddress,
          std::string("AVENIDA PRESIDENTE JUAN DOMINGO PERON 1234 PISO 1 -PUERTO LENAR-VALDOR")}) {
        SCOPED_TRACE(address);
        db().Execute("UPDATE CONTRIBUYENTESSELLOS SET ContribuyentesSellosDomicilio = ?",
                     {Value(address)});
        output->documents.clear();
        PrintCollegeSlip(key);
        Expect("college slip");
        EXPECT_EQ(TimesShownWhole(output->documents.back(), address), 4);
    }
}

// A deed whose amount to deposit is above ten thousand millions: its acts
// at the highest amount an act takes, the totals of such acts. Every
// document shows its amounts whole inside their boxes.
TEST_F(DocumentsFit, ADeedAboveTenThousandMillions) {
    DeclarationHeader h = deed_fixtures::SampleHeader();
    h.fechaEsc = Ymd(2019, 5, 8);
    h.fecACtaT = Ymd(2024, 3, 20);
    Money key = SaveDeed(2, 1, 2, h);
    const Value most(Amount("99999999999.99"));
    db().Execute("UPDATE DECJURESCRIBANOSSELLOSLINEAACT SET DecJurEscribanosSellosMOA = ?, "
                 "DecJurEscribanosSellosMCA = ?, DecJurEscribanosSellosMIA = ?, "
                 "DecJurEscribanosSellosMOT = ?, DecJurEscribanosSellosMCT = ?, "
                 "DecJurEscribanosSellosMIT = ?, TotalAlicuotas = ?, TotalTasas = ?",
                 {most, most, most, most, most, most, Value(Amount("6499999999.99")),
                  Value(Amount("1999999999.99"))});
    db().Execute("UPDATE DECJURESCRIBANOSSELLOS SET DecJurEscribanosSellosTAF = ?, "
                 "DecJurEscribanosSellosTTF = ?, DecJurEscribanosSellosTTFi = ?, "
                 "DecJurEscribanosSellosCEF = ?, DecJurEscribanosSellosADep = ?",
                 {Value(Amount("12999999999.98")), Value(Amount("3999999999.98")),
                  Value(Amount("3999999999.98")), Value(Amount("259999999.99")),
                  Value(Amount("16739999999.97"))});
    Print(key);
    Expect("declaration");
    output->documents.clear();

    PrintReceipts(key);
    Expect("receipts");
    output->documents.clear();

    PrintCollegeSlip(key);
    Expect("college slip");
}

TEST_F(DocumentsFit, TheWorkSheet) {
    auto previousAsk = report_prompt::SetAskHandler([](report_prompt::AskRequest& r) {
        r.fields.at(0).choice = 2;  // "Archivo"
        return true;
    });
    sale_loan_sheet::Execute(Amount("12345678.90"), Amount("2345678.90"), Amount("1000000"),
                             Amount("123456.78"), Amount("123456.78"), Amount("23456.78"),
                             Amount("270370.34"));
    report_prompt::SetAskHandler(previousAsk);
    Expect("work sheet");
}

}  // namespace
}  // namespace kodavi
