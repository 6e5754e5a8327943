/*
 * Tests the deposit certificate panel and the receipts it prints. The fixture loads the interest
 * table and saves one declaration whose fee payment on account is after the due date. It also
 * gives the party a known address. Open shows the panel for the saved key through the scripted
 * host and runs a script inside it. The tests cover interest recomputed to the payment date, the
 * choice of party and printing, zero and negative totals, a missing due date, missing parameters
 * or declaration, and the amount box on the receipt report.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "documents_fixture.h"
#include "liquidation/late_interest.h"
#include "liquidation/payments_on_account.h"
#include "printing/certificate_report.h"
#include "printing/certificate_panel.h"
#include "runtime/values/field_text.h"

namespace kodavi {
namespace {

using testing::Amount;
using testing::CountWord;
using testing::PdfWord;
using testing::PdfWords;
using testing::Ymd;

class Certificate : public testing::DocumentsFixture {
protected:
    void SetUp() override {
        DocumentsFixture::SetUp();
        // The interest table must be loaded before the panel can compute any interest.
        testing::LoadInterestTable(db());
        DeclarationHeader h = deed_fixtures::SampleHeader();
        h.agenteForaneo = Money::fromInt(2);
        h.fecACtaT = Ymd(2024, 3, 20);  // after the due date: a late fee payment
        key = SaveDeed(3, 0, 2, h);
        // This address comes back upper case on the receipts, as the word FALSA.
        db().Execute("UPDATE CONTRIBUYENTESSELLOS SET ContribuyentesSellosDomicilio = "
                     "'calle falsa 123'");
    }
    // Opens the panel and runs the script in it.
    void Open(std::function<void(CertificatePanel&)> script) {
        // The script runs only if the panel shows, so a panel that refuses to open skips every
        // check inside Open.
        host.OnScreen("WBOLETADEPOSITO",
                      [script](Screen& s) { script(static_cast<CertificatePanel&>(s)); });
        ScreenInstance<CertificatePanel>().VNObjDsp(key);
    }
    // The interest the panel must show for a payment date.
    std::pair<Money, Money> ExpectedInterest(Date paid) {
        Money tax, fee;
        // Tax: net of the college contribution, the payment on account on time.
        payments_on_account::Execute(db(), Ymd(2024, 3, 5), Ymd(2024, 2, 25), paid,
                                   Amount("2800"), Amount("100"), tax);
        // Fees: those subject to interest, paid late.
        payments_on_account::Execute(db(), Ymd(2024, 3, 5), Ymd(2024, 3, 20), paid, Amount("100"),
                                   Amount("10"), fee);
        return {tax, fee};
    }
    // The saved declaration's key, which Open passes to the panel. A test can replace it to ask
    // for a declaration that does not exist.
    Money key;
};

TEST_F(Certificate, RecomputesToThePaymentDateAndRefusesAnEarlierOne) {
    Open([&](CertificatePanel& s) {
        const auto& f = s.Current();
        EXPECT_EQ(f.paymentDate, Ymd(2024, 4, 15));
        auto [tax, fee] = ExpectedInterest(Ymd(2024, 4, 15));
        // The interest must be positive, so the equality checks that follow are not trivially
        // about zero.
        EXPECT_GT(tax, Money());
        EXPECT_EQ(f.taxInterest, tax);
        EXPECT_EQ(f.feeInterest, fee);
        // Folio fees enter the panel's subtotals and total.
        EXPECT_EQ(f.taxSubtotal, Amount("3000") - Amount("100") + Amount("15") - Amount("200") + tax);
        EXPECT_EQ(f.feeSubtotal, Amount("300") + Amount("5") - Amount("10") + fee);
        EXPECT_EQ(f.total, f.taxSubtotal + f.feeSubtotal);
        EXPECT_EQ(s.Text("edtVNVDecjurescribanossellosvencimiento"), "05/03/2024");
        EXPECT_EQ(s.Text("edtVNVAgentesselloscuit"), "20-11111111-1");
        EXPECT_EQ(s.Text("edtVNVBoletaimpuestosellostotalimp"), "3,000.00");
        // rfind at position 0 is a prefix test: the words must begin with TRES MIL.
        EXPECT_EQ(s.Text(CertificatePanel::kWords).rfind("TRES MIL ", 0), 0u)
            << s.Text(CertificatePanel::kWords);

        // A later payment date raises both interests.
        host.calendarAnswers.push_back(Ymd(2024, 5, 20));
        s.UserMouseDown(CertificatePanel::kPaymentDate, 2);
        s.UserFocus(CertificatePanel::kNotes);
        EXPECT_EQ(f.paymentDate, Ymd(2024, 5, 20));
        std::tie(tax, fee) = ExpectedInterest(Ymd(2024, 5, 20));
        EXPECT_EQ(f.taxInterest, tax);
        EXPECT_EQ(f.feeInterest, fee);

        // An earlier one is refused and today comes back.
        host.calendarAnswers.push_back(Ymd(2024, 4, 1));
        s.UserMouseDown(CertificatePanel::kPaymentDate, 2);
        s.UserFocus(CertificatePanel::kNotes);
        EXPECT_EQ(host.MessageTexts().back(), "No puede ingresar una fecha anterior a la actual");
        EXPECT_EQ(f.paymentDate, Ymd(2024, 4, 15));
        EXPECT_EQ(s.Text(CertificatePanel::kPaymentDate), "15/04/2024");
        EXPECT_EQ(f.taxInterest, ExpectedInterest(Ymd(2024, 4, 15)).first);
    });
}

TEST_F(Certificate, OnePartyIsTickedAndItsReceiptsPrintWithoutFolioFees) {
    Open([&](CertificatePanel& s) {
        SubfileGrid& g = *s.GridFor(CertificatePanel::kGrid);
        ASSERT_EQ(g.RowCount(), 3);
        // Printing with nobody chosen.
        s.UserClick("Btn_print");
        // With nobody ticked, printing gives a message and no document.
        EXPECT_EQ(host.MessageTexts().back(),
                  "Debe seleccionar un contratante para imprimir la constancia de retención");
        EXPECT_TRUE(output->documents.empty());

        ASSERT_TRUE(s.UserGridCheck(CertificatePanel::kGrid, 0, CertificatePanel::kSelColumn, true));
        ASSERT_TRUE(s.UserGridCheck(CertificatePanel::kGrid, 2, CertificatePanel::kSelColumn, true));
        // Ticking the ticked row again leaves it ticked.
        ASSERT_TRUE(s.UserGridCheck(CertificatePanel::kGrid, 2, CertificatePanel::kSelColumn, false));
        std::vector<int64_t> ticks;
        for (int r = 0; r < 3; ++r) ticks.push_back(g.RowValues(r)[2].toInt());
        EXPECT_EQ(ticks, (std::vector<int64_t>{0, 0, 1}));
        const Money chosen = s.Current().chosenParty;
        EXPECT_EQ(chosen, g.RowValues(2)[0].toMoney());

        // F5 shows every row unticked; the chosen party stays.
        s.UserKey(keys::F5);
        // F5 clears the ticks on screen, but chosenParty is kept, so the print below still works.
        EXPECT_EQ(g.RowValues(2)[2].toInt(), 0);
        EXPECT_EQ(s.Current().chosenParty, chosen);

        s.UserClick("Btn_print");
        ASSERT_EQ(output->documents.size(), 1u);
        // One page named "Boleta Ret" holds two receipts, one marked Escribano and one
        // Contratante.
        EXPECT_EQ(output->documents[0].name, "Boleta Ret");
        EXPECT_EQ(output->documents[0].pages.size(), 1u);
        const auto words = PdfWords(LastPdf("receipts"));
        EXPECT_EQ(CountWord(words, "RECIBO"), 2);
        EXPECT_EQ(CountWord(words, "Escribano"), 1);
        EXPECT_EQ(CountWord(words, "Contratante"), 1);
        EXPECT_EQ(CountWord(words, "PARTE"), 2);  // the chosen party, upper case
        EXPECT_EQ(CountWord(words, "3"), 2);      // PARTE 3
        EXPECT_EQ(CountWord(words, "FALSA"), 2);
        EXPECT_EQ(CountWord(words, "FORANEO:"), 2);
        EXPECT_EQ(CountWord(words, "20-11111111-2"), 2);
        EXPECT_EQ(CountWord(words, "15/04/2024"), 6);  // both interests and the due date, twice
        // The receipts' total leaves out the folio fees (15 + 5).
        const auto& f = s.Current();
        // The receipts' amount is the panel total minus the folio fees, 15 + 5. NumToStr pads on
        // the left, so the blanks are stripped before the figure is looked for among the PDF
        // words.
        const Money amount = f.total - Amount("20");
        const std::string amountText = field_text::NumToStr(amount, 12, 2);
        EXPECT_EQ(CountWord(words, amountText.substr(amountText.find_first_not_of(' '))), 2);
        EXPECT_EQ(CountWord(words, "CON"), 2);
    });
}

TEST_F(Certificate, TotalsOfZeroAndBelowInWords) {
    // With every amount zeroed, the total is 0 and the panel's words show upper-case "CERO".
    db().Execute(
        "UPDATE DECJURESCRIBANOSSELLOS SET DecJurEscribanosSellosTAF = 0, "
        "DecJurEscribanosSellosCEF = 0, DecJurEscribanosSellosACtaAlic = 0, "
        "DecJurEscribanosSellosTFojasI = 0, DecJurEscribanosSellosTTF = 0, "
        "DecJurEscribanosSellosTTFi = 0, DecJurEscribanosSellosACtaTas = 0, "
        "DecJurEscribanosSellosTFojasT = 0");
    Open([&](CertificatePanel& s) {
        EXPECT_EQ(s.Current().total, Money());
        EXPECT_EQ(s.Text(CertificatePanel::kWords), "CERO");
    });
    // With only a payment on account of 500, the total is -500. The words then show 75 dashes
    // rather than MENOS, and each of the two receipts prints the dashed figure and the dashes.
    db().Execute("UPDATE DECJURESCRIBANOSSELLOS SET DecJurEscribanosSellosACtaAlic = ?",
                 {Value(Amount("500"))});
    Open([&](CertificatePanel& s) {
        EXPECT_EQ(s.Current().total, Amount("-500"));
        EXPECT_EQ(s.Text(CertificatePanel::kWords), std::string(75, '-'));
        ASSERT_TRUE(s.UserGridCheck(CertificatePanel::kGrid, 0, CertificatePanel::kSelColumn, true));
        s.UserClick("Btn_print");
        const auto words = PdfWords(LastPdf("negative"));
        EXPECT_EQ(CountWord(words, "---------,--"), 2);
        EXPECT_EQ(CountWord(words, std::string(75, '-')), 2);
    });
}

// A declaration saved while the calendar did not reach its due date: no
// interest on the panel or on its receipts, the total and its words without.
TEST_F(Certificate, WithoutADueDateNoInterestIsCharged) {
    // An empty due date shows as an empty field, and both interests are 0.00. The total is then
    // (3000 - 100 + 15 - 200) + (300 + 5 - 10) = 2715 + 295 = 3010.
    db().Execute("UPDATE DECJURESCRIBANOSSELLOS SET DecJurEscribanosSellosVencimie = ?",
                 {Value(Date())});
    Open([&](CertificatePanel& s) {
        const auto& f = s.Current();
        EXPECT_EQ(s.Text("edtVNVDecjurescribanossellosvencimiento"), "");
        EXPECT_EQ(f.taxInterest, Money());
        EXPECT_EQ(f.feeInterest, Money());
        EXPECT_EQ(s.Text("edtVNVDecjurescribanossellosinteresa"), "0.00");
        EXPECT_EQ(s.Text("edtVNVDecjurescribanossellosinterest"), "0.00");
        EXPECT_EQ(f.taxSubtotal, Amount("3000") - Amount("100") + Amount("15") - Amount("200"));
        EXPECT_EQ(f.feeSubtotal, Amount("300") + Amount("5") - Amount("10"));
        EXPECT_EQ(f.total, Amount("3010"));
        EXPECT_EQ(s.Text(CertificatePanel::kWords), "TRES MIL DIEZ CON 0/100");

        ASSERT_TRUE(s.UserGridCheck(CertificatePanel::kGrid, 0, CertificatePanel::kSelColumn, true));
        s.UserClick("Btn_print");
        const auto words = PdfWords(LastPdf("no-due-date"));
        // Each receipt's two "Intereses al" lines carry 0,00.
        int interestLines = 0;
        for (size_t i = 0; i + 1 < words.size(); ++i) {
            if (words[i].text != "Intereses" || words[i + 1].text != "al") continue;
            ++interestLines;
            size_t j = i + 2;
            while (j < words.size() && words[j].text.find(',') == std::string::npos) ++j;
            ASSERT_LT(j, words.size());
            EXPECT_EQ(words[j].text, "0,00");
        }
        EXPECT_EQ(interestLines, 4);
        // The amount to deposit leaves out the folio fees: 3010 - 20, in
        // figures and in words.
        const std::string amountText = field_text::NumToStr(Amount("2990"), 12, 2);
        EXPECT_EQ(CountWord(words, amountText.substr(amountText.find_first_not_of(' '))), 2);
        EXPECT_EQ(CountWord(words, "NOVECIENTOS"), 2);
        EXPECT_EQ(CountWord(words, "NOVENTA"), 2);
    });
}

TEST_F(Certificate, WithoutParametersOrDeclarationThePanelDoesNotOpen) {
    // With PARAMETROS emptied, the panel refuses with a message, and ADD_FAILURE proves its script
    // never ran.
    db().Execute("DELETE FROM PARAMETROS");
    Open([&](CertificatePanel&) { ADD_FAILURE() << "shown"; });
    EXPECT_EQ(host.MessageTexts().back(),
              "No existen valores en la tabla de parametros, por favor asignelos desde la "
              "pantalla de parametros, para poder continuar");
    // A key with no saved declaration gets its own message, and the panel does not show either.
    key = Money::fromInt(4242);
    host.OnScreen("WBOLETADEPOSITO", [](Screen&) { ADD_FAILURE() << "shown"; });
    ScreenInstance<CertificatePanel>().VNObjDsp(key);
    EXPECT_EQ(host.MessageTexts().back(), "No se encontró la declaración jurada a imprimir");
}

TEST(Receipts, AMissingPartyGivesTheMessageAndNoPage) {
    testing::FreshDatabase fresh;
    testing::ScriptedHost host;
    auto output = std::make_shared<testing::CaptureOutput>();
    // The report output is swapped for a capture and the previous one restored afterwards, so
    // later tests print where they did before.
    auto previous = print_jobs::SetReportOutput(output);
    certificate_report::Receipt r;
    r.party = Money::fromInt(77);
    // Party 77 does not exist in a fresh database: an error message and no document.
    certificate_report::Execute(fresh.db(), r);
    print_jobs::SetReportOutput(previous);
    EXPECT_EQ(host.MessageTexts(),
              std::vector<std::string>{"Ha ocurrido un error, Contratante no encontrado"});
    EXPECT_TRUE(output->documents.empty());
}

// The amount to deposit is printed whole, to the cent, in as many places as
// it needs (never fewer than twelve), its grey box widened to the left to
// hold it, and the words beside it say the same amount.
TEST(Receipts, TheAmountToDepositIsPrintedWholeToTheCent) {
    struct Case {
        const char* amount;
        const char* figure;
        const char* words;
    };
    const Case cases[] = {
        {"3113.34", "     3113.34", "TRES MIL CIENTO TRECE CON 34/100"},
        {"1234567890.55", "1234567890.55",
         "MIL DOSCIENTOS TREINTA Y CUATRO MILLONES QUINIENTOS SESENTA Y SIETE MIL OCHOCIENTOS "
         "NOVENTA CON 55/100"},
        {"12345678901.49", "12345678901.49",
         "DOCE MIL TRESCIENTOS CUARENTA Y CINCO MILLONES SEISCIENTOS SETENTA Y OCHO MIL "
         "NOVECIENTOS UNO CON 49/100"},
        {"1234567890123.45", "1234567890123.45",
         "UN BILLON DOSCIENTOS TREINTA Y CUATRO MIL QUINIENTOS SESENTA Y SIETE MILLONES "
         "OCHOCIENTOS NOVENTA MIL CIENTO VEINTITRES CON 45/100"},
    };
    testing::FreshDatabase fresh;
    testing::ScriptedHost host;
    auto output = std::make_shared<testing::CaptureOutput>();
    auto previous = print_jobs::SetReportOutput(output);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        output->documents.clear();
        certificate_report::Receipt r;
        r.party = deed_fixtures::AddPerson(fresh.db(), "PARTE");
        r.totalTax = Amount(c.amount);
        certificate_report::Execute(fresh.db(), r);
        ASSERT_EQ(output->documents.size(), 1u);
        int figures = 0, words = 0;
        const auto& items = output->documents[0].pages.at(0).items;
        for (const ReportItem& item : items) {
            if (item.kind != ReportItemKind::Text) continue;
            words += item.text == c.words;
            if (item.text != c.figure) continue;
            ++figures;
            EXPECT_EQ(item.right, 736);
            // The grey box behind it starts left of its letters, a unit clear.
            const double letters = std::string(c.figure).size() * 0.6 * 9 * 96 / 72;
            EXPECT_LE(item.left, 736 - letters);
            const bool boxed = std::any_of(items.begin(), items.end(), [&](const ReportItem& b) {
                return b.kind == ReportItemKind::Rect && b.backMode != 0 && b.right == 741 &&
                       b.top <= item.top && b.bottom >= item.bottom &&
                       b.left < 736 - letters - 1;
            });
            EXPECT_TRUE(boxed);
        }
        // Each amount appears twice in figures and twice in words, once per receipt.
        EXPECT_EQ(figures, 2);
        EXPECT_EQ(words, 2);
    }
    print_jobs::SetReportOutput(previous);
}

}  // namespace
}  // namespace kodavi
