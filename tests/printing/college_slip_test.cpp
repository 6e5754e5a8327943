/*
 * Tests the college slip panel and its report. The fixture gives the notaries of agents 1 and 2
 * their own registers, makes agent 2 the parameter agent, and pads one party's address with
 * blanks. Deed saves a declaration with a chosen deed date and tax. Open shows the panel and runs
 * a script in it. TypeFixed types the fixed amount and then leaves the box, which is when the
 * panel checks it. The tests cover the second item's cut-over date, refused fixed amounts, the
 * stored slip row and its four printed copies, a failed write, the other regional separators and
 * an empty slip table.
 */
#include <gtest/gtest.h>

#include "documents_fixture.h"
#include "printing/college_slip_report.h"
#include "printing/college_slip_panel.h"

namespace kodavi {
namespace {

using testing::Amount;
using testing::CountWord;
using testing::PdfWord;
using testing::PdfWords;
using testing::Ymd;
using W = CollegeSlipPanel;

class CollegeSlip : public testing::DocumentsFixture {
protected:
    void SetUp() override {
        DocumentsFixture::SetUp();
        // Agent 1 is the declarations' notary; agent 2 is the active one.
        for (int agent : {1, 2})
            db().Execute("UPDATE AGENTESSELLOS SET AgentesSellosRegNotarial = ? "
                         "WHERE AgentessellosId = ?",
                         {Value(70 + agent), Value(Money::fromInt(agent))});
        db().Execute("UPDATE PARAMETROS SET ParametrosAgente = ?", {Value(Money::fromInt(2))});
        // The blanks either side of the address are trimmed on the panel.
        db().Execute("UPDATE CONTRIBUYENTESSELLOS SET ContribuyentesSellosDomicilio = "
                     "'  SAN MARTIN 55  ' WHERE ContribuyentesSellosid = 1");
    }
    Money Deed(Date deedDate, const char* tax) {
        DeclarationHeader h = deed_fixtures::SampleHeader();
        h.fechaEsc = deedDate;
        h.taf = Amount(tax);
        return SaveDeed(1, 0, 1, h);
    }
    void Open(Money key, std::function<void(W&)> script) {
        host.OnScreen("WBOLETADEPOSITOESCR", [script](Screen& s) { script(static_cast<W&>(s)); });
        ScreenInstance<W>().VNObjDsp(key);
    }
    static void TypeFixed(W& s, const std::string& text) {
        s.UserFocus(W::kFixed);
        s.UserType(W::kFixed, text);
        // Leaving the box is what runs the panel's checks on the fixed amount, as the refusal test
        // shows.
        s.UserFocus(W::kName);
    }
};

TEST_F(CollegeSlip, TheSecondItemStopsAfterTheCutOverDate) {
    const struct {
        Date deedDate;
        const char* incisoG;
        const char* total;  // with a fixed amount of 100
    } cases[] = {{Ymd(2019, 5, 8), "24.6912", "149.3824"}, {Ymd(2019, 5, 9), "0", "124.6912"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deedDate.toDMY());
        const Money key = Deed(c.deedDate, "1234.56");
        Open(key, [&](W& s) {
            EXPECT_EQ(s.IncisoF(), Amount("24.6912"));
            EXPECT_EQ(s.IncisoG(), Amount(c.incisoG));
            EXPECT_EQ(s.Text(W::kIncisoF), "24.69");
            // Locked fields, only the fixed amount can be typed.
            EXPECT_TRUE(s.Locked(W::kTotal));
            EXPECT_FALSE(s.Locked(W::kFixed));
            TypeFixed(s, "100");
            EXPECT_EQ(s.Text(W::kFixed), "100.00");
            EXPECT_EQ(s.Total(), Amount(c.total));
            // The words describe the total shown beside them.
            EXPECT_EQ(s.Text(W::kWords).rfind("CIENTO ", 0), 0u) << s.Text(W::kWords);
            // The notary of the declaration, not the active agent.
            EXPECT_EQ(s.Text(W::kReg), "71");
            EXPECT_EQ(s.Text("edtVNVBoletaescribanosdom"), "SAN MARTIN 55");
        });
    }
}

// A negative fixed amount becomes 0 where it is left, so neither the total
// nor its words go down; printing refuses 0.
TEST_F(CollegeSlip, AFixedAmountOfZeroOrBelowIsRefused) {
    const Money key = Deed(Ymd(2019, 5, 8), "1000");  // 20 + 20 without the fixed amount
    const std::string blank = "El importe fijo para el colegio de escribanos no debe estar en blanco";
    const struct {
        const char* typed;
        bool leftByPrint;  // the click on "Imprimir" leaves the box
        std::vector<std::string> messages;
    } cases[] = {
        {"0", false, {blank}},
        {"-5", false, {W::kMsgNegative, blank}},
        {"-50", true, {W::kMsgNegative, blank}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The messages are cleared so each case sees only its own.
        host.messages.clear();
        Open(key, [&](W& s) {
            s.UserFocus(W::kFixed);
            s.UserType(W::kFixed, c.typed);
            if (!c.leftByPrint) {
                s.UserFocus(W::kName);
                EXPECT_EQ(s.FocusedControl(), c.messages.size() > 1 ? W::kFixed : W::kName);
            }
            s.UserClick("Btn_print");
            // Left by the click, the box keeps the focus and that click does
            // nothing more; the next one refuses 0.
            if (c.leftByPrint) s.UserClick("Btn_print");
            EXPECT_EQ(s.Text(W::kFixed), "0.00");
            // 40 is f + g, 20 each on a tax of 1000, with the fixed amount held at 0.
            EXPECT_EQ(s.Total(), Amount("40"));
            EXPECT_EQ(s.Text(W::kWords), "CUARENTA CON 0/100");
            EXPECT_EQ(s.FocusedControl(), W::kFixed);
        });
        EXPECT_EQ(host.MessageTexts(), c.messages);
        // When two messages appear, the negative one comes first and is informational.
        if (c.messages.size() > 1) EXPECT_EQ(host.messages[0].icon, MsgIcon::Information);
    }
    EXPECT_TRUE(output->documents.empty());
    // No case printed or stored a slip.
    EXPECT_EQ(deed_fixtures::Count(db(), "BOLETAESCRIBANOS"), 0);
}

TEST_F(CollegeSlip, EachPrintReplacesTheSlipRowAndPrintsFourCopies) {
    const Money key = Deed(Ymd(2019, 5, 8), "1234.56");
    Open(key, [&](W& s) {
        TypeFixed(s, "50");
        s.UserClick("Btn_print");
        TypeFixed(s, "100");
        s.UserClick("Btn_print");
    });
    // Each of the two prints made a document.
    ASSERT_EQ(output->documents.size(), 2u);
    auto q = db().Select("SELECT BoletaEscribanosId, BoletaEscribanosFijo, BoletaEscribanosTotal, "
                         "BoletaEscribanosReg, BoletaEscribanosPorc FROM BOLETAESCRIBANOS");
    // BOLETAESCRIBANOS keeps one row with id 0, which holds the second print's values: fixed 100
    // and total 149.3824.
    ASSERT_FALSE(q->Eof());
    EXPECT_EQ(q->Get(0).toInt(), 0);
    EXPECT_EQ(q->Get(1).toMoney(), Amount("100"));
    EXPECT_EQ(q->Get(2).toMoney(), Amount("149.3824"));
    EXPECT_EQ(q->Get(3).toMoney(), Money::fromInt(71));
    EXPECT_EQ(q->Get(4).toMoney(), Amount("200"));  // the declaration's college discount
    q->MoveNext();
    EXPECT_TRUE(q->Eof());

    const ReportDocument& doc = output->documents.back();
    EXPECT_EQ(doc.name, "BoletaEsc");
    ASSERT_EQ(doc.pages.size(), 1u);
    const auto words = PdfWords(LastPdf("slip"));
    EXPECT_EQ(CountWord(words, "RECIBIDO"), 4);
    EXPECT_EQ(CountWord(words, "ESCRIBANO"), 4);      // the notary's name
    EXPECT_EQ(CountWord(words, "08/05/19"), 4);       // two-digit year
    EXPECT_EQ(CountWord(words, "1.234,56"), 4);       // tax total, regional separators
    // Before the cut-over, f and g are equal, so 24,69 appears twice on each of the four copies.
    EXPECT_EQ(CountWord(words, "24,69"), 8);          // incisos f) and g)
    EXPECT_EQ(CountWord(words, "149,38"), 4);
    EXPECT_EQ(CountWord(words, "CUARENTA"), 4);       // CIENTO CUARENTA Y NUEVE CON 38/100

    // The copies: 331 right and 506 down from the top-left one.
    std::vector<std::pair<double, double>> at;
    for (const PdfWord& w : words)
        if (w.text == "RECIBIDO") at.emplace_back(w.box.xMin, w.box.yMin);
    // The words are sorted by y, then x. at[0] is the top-left copy, at[1] the one to its right
    // and at[2] the one below it. The offsets are compared within one unit.
    std::sort(at.begin(), at.end(), [](auto a, auto b) {
        return std::pair(a.second, a.first) < std::pair(b.second, b.first);
    });
    ASSERT_EQ(at.size(), 4u);
    EXPECT_NEAR(at[1].first - at[0].first, 331 * 0.75, 1.0);
    EXPECT_NEAR(at[2].second - at[0].second, 506 * 0.75, 1.0);
}

TEST_F(CollegeSlip, ASlipRowThatCannotBeWrittenIsReportedAndNothingPrints) {
    const Money key = Deed(Ymd(2019, 5, 9), "1000");
    Open(key, [&](W& s) {
        TypeFixed(s, "10");
        s.UserClick("Btn_print");
    });
    ASSERT_EQ(output->documents.size(), 1u);
    // The trigger makes every insert into the slip table fail.
    db().Execute("CREATE TRIGGER refuse_slip BEFORE INSERT ON BOLETAESCRIBANOS "
                 "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    Open(key, [&](W& s) {
        TypeFixed(s, "30");
        s.UserClick("Btn_print");
    });
    // The failed write is reported, nothing is printed, and the row from the first print with
    // fixed 10 survives.
    EXPECT_EQ(output->documents.size(), 1u);
    EXPECT_EQ(host.MessageTexts().back().rfind("No se pudo grabar la boleta del colegio", 0), 0u)
        << host.MessageTexts().back();
    // The slip printed before is still there.
    auto q = db().Select("SELECT BoletaEscribanosFijo FROM BOLETAESCRIBANOS");
    ASSERT_FALSE(q->Eof());
    EXPECT_EQ(q->Get(0).toMoney(), Amount("10"));
}

TEST_F(CollegeSlip, ThePointSeparatorsOfTheOtherRegionalSetting) {
    // With "." for decimals and "," for thousands, the total after the cut-over is 1000 + 24.6912
    // + 0, printed as 1,024.69.
    SetRegional(RegionalSettings{.decimalSeparator = ".", .thousandsSeparator = ","});
    const Money key = Deed(Ymd(2019, 5, 9), "1234.56");
    Open(key, [&](W& s) {
        TypeFixed(s, "1000");
        s.UserClick("Btn_print");
    });
    const auto words = PdfWords(LastPdf("slip_points"));
    EXPECT_EQ(CountWord(words, "1,234.56"), 4);
    EXPECT_EQ(CountWord(words, "0.00"), 4);       // inciso g) after the cut-over
    EXPECT_EQ(CountWord(words, "1,024.69"), 4);   // the total
}

TEST(CollegeSlipReport, AnEmptySlipTableGivesNoPage) {
    testing::FreshDatabase fresh;
    auto output = std::make_shared<testing::CaptureOutput>();
    // The output is captured and restored. With no slip row in the table, the report produces no
    // document.
    auto previous = print_jobs::SetReportOutput(output);
    Money f, g;
    college_slip_report::Execute(fresh.db(), f, g);
    print_jobs::SetReportOutput(previous);
    EXPECT_TRUE(output->documents.empty());
}

}  // namespace
}  // namespace kodavi
