#include "printing/sworn_declaration_report.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "documents_fixture.h"

namespace kodavi {
namespace {

using testing::Amount;
using testing::PdfWord;
using testing::PdfWords;
using testing::Ymd;

int CountOn(const std::vector<PdfWord>& words, int page, const std::string& text) {
    return static_cast<int>(std::count_if(words.begin(), words.end(), [&](const PdfWord& w) {
        return w.page == page && w.text == text;
    }));
}

// The pages on which a word stands, in order (a page once).
std::vector<int> PagesOf(const std::vector<PdfWord>& words, const std::string& text) {
    std::vector<int> pages;
    for (const PdfWord& w : words)
        if (w.text == text && (pages.empty() || pages.back() != w.page)) pages.push_back(w.page);
    return pages;
}

const PdfWord* Find(const std::vector<PdfWord>& words, int page, const std::string& text) {
    for (const PdfWord& w : words)
        if (w.page == page && w.text == text) return &w;
    return nullptr;
}

constexpr double kPt = 0.75;  // points per report unit

class SwornDeclaration : public testing::DocumentsFixture {
protected:
    std::vector<PdfWord> PrintWords(Money key, const std::string& name,
                                    std::string* version = nullptr) {
        std::string v = "x";
        sworn_declaration_report::Execute(db(), key, v);
        if (version) *version = v;
        EXPECT_EQ(output->documents.back().name, "Declaracion Jurada_new");
        return PdfWords(LastPdf(name));
    }
    // Where a report coordinate is printed, in points from the paper's edge.
    double SheetX(double x) const {
        const ReportPlacement& p = output->documents.back().placement;
        return (x * p.scale + p.dx) * kPt;
    }
    double SheetY(double y) const {
        const ReportPlacement& p = output->documents.back().placement;
        return (y * p.scale + p.dy) * kPt;
    }
};

TEST_F(SwornDeclaration, OnePartyTenActsBreaksInsideTheTaxTableAndAnnexStartsANewPage) {
    const Money key = SaveDeed(1, 3, 10);
    std::string version;
    const auto words = PrintWords(key, "ten", &version);
    EXPECT_EQ(version, "Prog:1.5.5 - Parm:14/03/19");
    const int pages = static_cast<int>(output->documents.back().pages.size());
    ASSERT_GE(pages, 4);

    // Page 1: the header, the party, every act row and the tax table down to
    // act 8 (its heading ends at 748, rows of 17 fit up to 884).
    EXPECT_EQ(CountOn(words, 0, "DATOS"), 1);
    EXPECT_EQ(CountOn(words, 0, "PARTE"), 1);
    EXPECT_EQ(CountOn(words, 0, "Impuesto:"), 10);
    EXPECT_EQ(CountOn(words, 0, "(Ver"), 1);
    EXPECT_EQ(CountOn(words, 0, "100008,00"), 1);
    EXPECT_EQ(CountOn(words, 0, "100009,00"), 0);
    // Page 2: the last two tax rows, the fee table and the totals as stored.
    EXPECT_EQ(CountOn(words, 1, "100009,00"), 1);
    EXPECT_EQ(CountOn(words, 1, "100010,00"), 1);
    EXPECT_EQ(CountOn(words, 1, "TASA"), 1);  // LIQUIDACIÓN DE LA TASA
    EXPECT_EQ(CountOn(words, 1, "50010,00"), 1);
    EXPECT_EQ(CountOn(words, 1, "3.000,00"), 1);   // Total Impuestos
    EXPECT_EQ(CountOn(words, 1, "3113,34"), 1);    // Total General: the amount to deposit
    EXPECT_EQ(CountOn(words, 1, "15/04/24"), 3);   // issue date and both interest lines
    EXPECT_EQ(CountOn(words, 1, "OBSERVACION"), 1);
    // The annex on a page of its own after the totals.
    EXPECT_EQ(PagesOf(words, "ANEXO"), std::vector<int>{2});

    // Every page: the frame with page / total, and the footer under the
    // page lines (top at 901).
    for (int p = 0; p < pages; ++p) {
        SCOPED_TRACE(p);
                // Right of "Hoja:" on the frame's first line: page, "/", pages.
        std::vector<PdfWord> corner;
        for (const PdfWord& w : words)
            if (w.page == p && w.box.yMin < SheetY(34) && w.box.xMin > SheetX(672)) corner.push_back(w);
        std::sort(corner.begin(), corner.end(),
                  [](const PdfWord& a, const PdfWord& b) { return a.box.xMin < b.box.xMin; });
        std::string text;
        for (const PdfWord& w : corner) text += w.text;
        EXPECT_EQ(text, std::to_string(p + 1) + "/" + std::to_string(pages));
        EXPECT_EQ(CountOn(words, p, "Prog:1.5.5"), 1);
        EXPECT_EQ(CountOn(words, p, "10:20:30"), 1);
        const PdfWord* footer = Find(words, p, "COMPROBANTE");
        ASSERT_NE(footer, nullptr);
        EXPECT_NEAR(footer->box.yMin, SheetY(901), 3.0);
    }
}

TEST_F(SwornDeclaration, TwentyActsBreakTheActRowsAfterRowSixteen) {
    const Money key = SaveDeed(1, 10, 20);
    const auto words = PrintWords(key, "twenty");
    // 147 + header 132 + parties 48 + one party 17 + acts heading 42 = 386;
    // sixteen rows of 32 end at 898.
    EXPECT_EQ(CountOn(words, 0, "Impuesto:"), 16);
    EXPECT_EQ(CountOn(words, 1, "Impuesto:"), 4);
    // The row heading is not repeated; the second page starts with row 17
    // right below the frame.
    EXPECT_EQ(CountOn(words, 1, "Actos"), 0);
    const PdfWord* first = Find(words, 1, "Impuesto:");
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(first->box.yMin, SheetY(147 + 1), 3.0);
}

// Three acts without fees print no fee table; after 7 parties the tax
// table ends at 677, leaving 223 units: less than 225, so the totals open
// the next page although they would fit. With 6 parties they follow.
TEST_F(SwornDeclaration, TotalsMoveToANewPageWhenLessThan225UnitsAreLeft) {
    for (const auto& [parties, totalsPage] : {std::pair{7, 1}, std::pair{6, 0}}) {
        SCOPED_TRACE(parties);
        const Money key = SaveDeed(parties, 0, 3);
        db().Execute("UPDATE DECJURESCRIBANOSSELLOSLINEAACT SET TasasSellosId = 0");
        const auto words = PrintWords(key, "totals" + std::to_string(parties));
        EXPECT_EQ(CountOn(words, 0, "TASA"), 0);  // no fee table
        EXPECT_EQ(PagesOf(words, "Observaciones:"), std::vector<int>{totalsPage});
        EXPECT_EQ(PagesOf(words, "ANEXO"), std::vector<int>{});
        EXPECT_EQ(CountOn(words, 0, "(Ver"), 0);
        db().Execute("DELETE FROM DECJURESCRIBANOSSELLOSLINEAACT");
    }
}

TEST_F(SwornDeclaration, HeaderLayoutsAndAgentTexts) {
    db().Execute("UPDATE AGENTESSELLOS SET AgentesSellosEstado = ? WHERE AgentessellosId = ?",
                 {Value(Money::fromInt(4)), Value(Money::fromInt(1))});
    DeclarationHeader h = deed_fixtures::SampleHeader();
    h.adicional = Money::fromInt(2);
    h.agenteForaneo = Money::fromInt(2);
    const Money deed = SaveDeed(1, 0, 1, h);
    auto words = PrintWords(deed, "deed");
    EXPECT_EQ(CountOn(words, 0, "TITULAR:"), 1);
    EXPECT_EQ(CountOn(words, 0, "SUPLENTE:"), 1);
    EXPECT_EQ(CountOn(words, 0, "Foraneo"), 1);  // the agent's condition
    EXPECT_EQ(CountOn(words, 0, "Agente:"), 1);  // ESCRIBANO 2 - Nro. Agente: 502
    EXPECT_EQ(CountOn(words, 0, "502"), 1);
    EXPECT_EQ(CountOn(words, 0, "20-11111111-2"), 1);  // foreign agent's CUIT, 2-8-1
    EXPECT_EQ(CountOn(words, 0, "20-11111111-1"), 1);  // the notary's CUIT
    EXPECT_EQ(CountOn(words, 0, "10/03/2024"), 1);     // stored filing due date

    h.tipoTr = 3;
    h.fechaCer = Ymd(2019, 1, 31);
    h.adicional = Money();
    h.agenteForaneo = Money();
    const Money other = SaveDeed(1, 0, 1, h);
    words = PrintWords(other, "type3");
    EXPECT_EQ(CountOn(words, 0, "ESCRIBANO:"), 1);
    EXPECT_EQ(CountOn(words, 0, "SUPLENTE:"), 0);
    EXPECT_EQ(CountOn(words, 0, "FORANEO:"), 0);
    EXPECT_EQ(CountOn(words, 0, "Tramites"), 1);
    EXPECT_EQ(CountOn(words, 0, "31/01/2019"), 1);
    EXPECT_EQ(CountOn(words, 0, "25/02/2019"), 1);  // computed web filing due date

    EXPECT_EQ(sworn_declaration_report::PaymentDueDate(Ymd(2019, 12, 10)), Ymd(2020, 1, 25));
    EXPECT_EQ(sworn_declaration_report::ProcedureTypeText(5), "");
    EXPECT_EQ(sworn_declaration_report::AgentConditionText(6), "");
    EXPECT_EQ(sworn_declaration_report::SubstituteAgentText(db(), Money::fromInt(9)), "");
}

TEST_F(SwornDeclaration, RegionalSeparatorsApplyToNumbersNotToDates) {
    SetRegional(RegionalSettings{.decimalSeparator = ".", .thousandsSeparator = ","});
    const Money key = SaveDeed(1, 0, 1);
    const auto words = PrintWords(key, "regional");
    EXPECT_EQ(CountOn(words, 0, "3,000.00"), 1);
    EXPECT_EQ(CountOn(words, 0, "3113.34"), 1);
    EXPECT_EQ(CountOn(words, 0, "100001.00"), 1);
    EXPECT_EQ(CountOn(words, 0, "10.000"), 1);  // the rate per mille
    EXPECT_EQ(CountOn(words, 0, "20/02/2024"), 1);
}

TEST_F(SwornDeclaration, NoDeclarationUnderTheKeyGivesNoPage) {
    Money key = Money::fromInt(999);
    std::string version;
    sworn_declaration_report::Execute(db(), key, version);
    EXPECT_TRUE(output->documents.empty());
    EXPECT_EQ(key, Money::fromInt(999));
}

TEST_F(SwornDeclaration, ADatabaseErrorDropsTheJobAndIsShown) {
    const Money key = SaveDeed(1, 0, 1);
    db().Execute("ALTER TABLE MONEDASELLOS RENAME TO MONEDAS_APARTE");
    Money k = key;
    std::string version;
    sworn_declaration_report::Execute(db(), k, version);
    EXPECT_TRUE(output->documents.empty());
    EXPECT_FALSE(host.MessageTexts().empty());
    db().Execute("ALTER TABLE MONEDAS_APARTE RENAME TO MONEDASELLOS");
    // The next report opens its own job and prints.
    sworn_declaration_report::Execute(db(), k, version);
    EXPECT_EQ(output->documents.size(), 1u);
}

// The annex figures of one fee share: valuation 100000, undivided part 50,
// prorating 50 % of an operation of 60000 at exchange rate 1, fee 10 o/oo,
// fee minimum 120.
TEST_F(SwornDeclaration, AnnexComputesEachFeeShare) {
    struct Case {
        const char* name;
        int exemptionPercent;
        const char* exemptionAmount;
        const char* base;
        const char* fee;
        const char* sign;
    } cases[] = {
        {"none", 0, "0", "50000,00", "500,00", "%"},
        {"amount", 0, "1000", "49000,00", "490,00", "$"},
        {"whole", 100, "0", "0,00", "120,00", "%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Money key = SaveDeed(1, 1, 1);
        const Value k(key);
        db().Execute("UPDATE TASASSELLOSLINEA SET TasasSellosLineaPorc = ? WHERE TasasSellosId = 10",
                     {Value(Amount("10"))});
        db().Execute(
            "UPDATE DECJURESCRIBANOSSELLOSLINEAACT SET DecJurEscribanosSellosMOT = ?, "
            "ExencionTasaPorc = ?, ExencionTasaValor = ? WHERE DecJurEscribanosSellosid = ?",
            {Value(Amount("60000")), Value(c.exemptionPercent), Value(Amount(c.exemptionAmount)), k});
        db().Execute(
            "UPDATE DECJURESCRIBANOSSELLOSLINEAAC2 SET TasaInmuebleValuacion = ?, "
            "TasaInmuebleParteIndivisa = ?, TasaInmueblePorcP = ? WHERE DecJurEscribanosSellosid = ?",
            {Value(Amount("100000")), Value(Amount("50")), Value(Amount("50")), k});
        db().Execute(
            "UPDATE DECJURESCRIBANOSSELLOSLINEAAC1 SET ActoInmuebleValuacion = ?, "
            "ActoInmuebleParteIndivisa = ? WHERE DecJurEscribanosSellosid = ?",
            {Value(Amount("100000")), Value(Amount("50")), k});
        db().Execute("UPDATE DECJURESCRIBANOSSELLOS SET MonedaCotizacion = ?",
                     {Value(Amount("1"))});
        const auto words = PrintWords(key, std::string("annex_") + c.name);
        const int annex = PagesOf(words, "ANEXO").at(0);
        // Tax share: the proportional value and the act's total.
        // Tax share value and act total, the fee share's special value, and
        // without exemption its base too.
        EXPECT_EQ(CountOn(words, annex, "50000,00"), std::string(c.sign) == "$" || c.exemptionPercent ? 3 : 4);
        EXPECT_EQ(CountOn(words, annex, "30000,00"), 1);  // prorated value
        EXPECT_EQ(CountOn(words, annex, c.fee), 2);        // row and act total
        // The header's sign, and the "%" before the prorating percentage.
        EXPECT_EQ(CountOn(words, annex, "$"), std::string(c.sign) == "$" ? 1 : 0);
        EXPECT_EQ(CountOn(words, annex, "%"), std::string(c.sign) == "%" ? 2 : 1);
        EXPECT_EQ(CountOn(words, annex, "50,000"), 1);     // "% 50,000"
        if (std::string(c.base) != "50000,00") EXPECT_GE(CountOn(words, annex, c.base), 1);
    }
}

// The fee of a share is the base times the rate kept in currency (four
// decimals) and then divided by 1000, as the act's own fee is: 1316.6333 at
// 1.5 o/oo makes 1974.9500 and a fee of 1.9750, which prints 1,98 (the exact
// quotient 1.97494995 would print 1,97).
TEST_F(SwornDeclaration, AnnexFeeRoundsTheCurrencyProductFirst) {
    const Money key = SaveDeed(1, 1, 1);
    const Value k(key);
    db().Execute("UPDATE PARAMETROS SET ParametrosTasaMinimo = 0");
    db().Execute("UPDATE TASASSELLOSLINEA SET TasasSellosLineaPorc = ? WHERE TasasSellosId = 10",
                 {Value(Amount("1.5"))});
    db().Execute(
        "UPDATE DECJURESCRIBANOSSELLOSLINEAACT SET ExencionTasaPorc = 0, ExencionTasaValor = 0 "
        "WHERE DecJurEscribanosSellosid = ?",
        {k});
    db().Execute(
        "UPDATE DECJURESCRIBANOSSELLOSLINEAAC2 SET TasaInmuebleValuacion = ?, "
        "TasaInmuebleParteIndivisa = ?, TasaInmueblePorcP = 0 WHERE DecJurEscribanosSellosid = ?",
        {Value(Amount("1316.6333")), Value(Amount("100")), k});
    const auto words = PrintWords(key, "annex_rounding");
    const int annex = PagesOf(words, "ANEXO").at(0);
    EXPECT_EQ(CountOn(words, annex, "1,98"), 2);  // the share's fee and the act's total
    EXPECT_EQ(CountOn(words, annex, "1,97"), 0);
}

}  // namespace
}  // namespace kodavi
