// The deed's dialogs: the share grid on its own, the single-dwelling
// assistant and its work sheet, the property dialog and the party dialog.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "acts/sale_loan_sheet.h"
#include "acts/party_dialog.h"
#include "acts/property_dialog.h"
#include "acts/single_dwelling_dialog.h"
#include "acts/property_selection.h"
#include "acts/capacity_prompt.h"
#include "acts_fixture.h"
#include "registries/person_lists.h"
#include "runtime/reports/print_jobs.h"
#include "runtime/values/regional.h"
#include "runtime/screens/report_prompt.h"
#include "support/pdf_text.h"

namespace kodavi {
namespace {

using testing::Amount;
using testing::Ymd;
using G = PropertySelection;

// --- Share grid -------------------------------------------------------------------

class ShareGridTest : public testing::ActsTest {
protected:
    // The three outputs the share grid writes back: the taxable base, the tax or fee amount and
    // the sum of the ticked valuations.
    struct Result {
        Money base, amount, sum;
    };
    Result Open(const std::string& side, const std::string& operation, const std::string& rate,
                std::function<void(G&)> script) {
        // The script is copied into the host's callback and gets the screen as a
        // PropertySelection, so tests can use the grid directly.
        host.OnScreen("WSELECCIONAINMUEBLES", [script](Screen& s) { script(static_cast<G&>(s)); });
        // Each output starts at 9, so a test can tell that the dialog overwrote it. A cancelled
        // grid leaves all three at zero.
        Result r{Money::fromInt(9), Money::fromInt(9), Money::fromInt(9)};
        // The operation, side and rate come from the test. The last three arguments are written
        // back by the dialog.
        ScreenInstance<G>().VNObjDsp(Money::fromInt(2), 10, Amount(operation), side, 10,
                                     Amount(rate), r.base, r.amount, r.sum);
        return r;
    }
    // Ticks a row's selection box the way a user's click does, so the grid's own check rules run.
    static void Tick(G& g, int row) {
        g.UserGridCheck(G::kGrid, row, G::kColSelected, true);
    }
};

TEST_F(ShareGridTest, FeeIsProratedAmongTheTickedProperties) {
    // A fee floor of 500 per property. It lifts the first property's 300 (100000 × 3 / 1000) and
    // leaves the second's 900 as it is.
    db().Execute("UPDATE PARAMETROS SET ParametrosTasaMinimo = ?", {Value(Amount("500"))});
    AddProperty(111111, 1, "100000");
    AddProperty(222222, 2, "300000");
    AddProperty(333333, 3, "900000");
    // Side "T" writes the fee rows to TMPINMUEBLESTAS. The third property stays unticked, so it is
    // left out of the sum and the rows.
    const Result r = Open("T", "200000", "3", [](G& g) {
        Tick(g, 0);
        Tick(g, 1);
        g.UserClick("Btn_enter");
    });
    // Percentages 25 and 75, prorated 50000 and 150000: the valuations are
    // larger, so the bases are the valuations; 300 is raised to 500.
    EXPECT_EQ(r.sum, Amount("400000"));
    EXPECT_EQ(r.base, Amount("400000"));
    EXPECT_EQ(r.amount, Amount("500") + Amount("900"));
    // One row for each ticked property, in the order they were added. The act column holds the 2
    // given as the dialog's first argument.
    auto q = db().Select(
        "SELECT tmpInmueblesTasPart, tmpInmueblesTasProRat, tmpInmueblesTasIMP, "
        "tmpInmueblesTasActo FROM TMPINMUEBLESTAS ORDER BY tmpInmueblesTasId");
    std::vector<std::tuple<Money, Money, Money, int64_t>> rows;
    for (; !q->Eof(); q->MoveNext())
        rows.emplace_back(q->Get(0).toMoney(), q->Get(1).toMoney(), q->Get(2).toMoney(),
                          q->Get(3).toInt());
    EXPECT_EQ(rows, (std::vector<std::tuple<Money, Money, Money, int64_t>>{
                        {Money::fromInt(111111), Amount("25"), Amount("500"), 2},
                        {Money::fromInt(222222), Amount("75"), Amount("900"), 2}}));
}

TEST_F(ShareGridTest, ActTaxOnTheLargerOfOperationAndSelectionWithTheMinimum) {
    // An act floor of 250. Every case below computes more than that except the one with a rate of
    // 0.
    db().Execute("UPDATE PARAMETROS SET ParametrosActoMinimo = ?", {Value(Amount("250"))});
    AddProperty(111111, 1, "100000");
    AddProperty(222222, 2, "300000");
    struct Case {
        const char* operation;
        const char* rate;
        const char* share;
        const char* base;
        const char* tax;
    } cases[] = {
        {"500000", "10", "100", "500000", "5000"},  // operation above the selection
        {"100000", "10", "50", "250000", "2500"},   // 100000 + half of 300000
        {"100000", "0", "100", "400000", "250"},    // a tax of 0 gets the minimum
        {"0", "10", "0", "100000", "1000"},         // a share of 0 adds nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.share);
        // Side "I" writes its rows to TMPINMUEBLESIMP. The base is the larger of the operation and
        // the ticked valuations weighted by their shares. For example, with a share of 50 the
        // selection is 100000 + 150000 = 250000, and at a rate of 10 per thousand the tax is 2500.
        const Result r = Open("I", c.operation, c.rate, [&](G& g) {
            Tick(g, 0);
            Tick(g, 1);
            // Only the second row's share is typed. The first keeps the share of 100 it was loaded
            // with.
            g.UserGridType(G::kGrid, 1, G::kColShare, c.share);
            g.UserClick("Btn_enter");
        });
        EXPECT_EQ(r.base, Amount(c.base));
        EXPECT_EQ(r.amount, Amount(c.tax));
        // Only the last confirmation's rows stay.
        EXPECT_EQ(Count("TMPINMUEBLESIMP"), 2);
    }
}

TEST_F(ShareGridTest, SharesOutsideZeroToHundredAreRefused) {
    AddProperty(111111, 1, "100000");
    struct Case {
        const char* typed;
        const char* kept;
        bool message;
    } cases[] = {{"0", "0", false},         {"0.5", "0.5", false}, {"100", "100", false},
                 {"33.339", "33.33", false}, {"100.01", "100", true}, {"-1", "100", true}};
    // An accepted share is cut to two decimals, so 33.339 becomes 33.33 and is not rounded to
    // 33.34. A refused share gives one message and keeps the 100 the row had before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        host.messages.clear();
        Money kept;
        Open("I", "1", "1", [&](G& g) {
            g.UserGridType(G::kGrid, 0, G::kColShare, c.typed);
            // The share is read inside the script, while the dialog is still open, because the
            // dialog is never confirmed here.
            kept = g.Grid().RowValues(0)[G::kColShare].toMoney();
        });
        EXPECT_EQ(kept, Amount(c.kept));
        EXPECT_EQ(host.messages.size(), c.message ? 1u : 0u);
    }
}

TEST_F(ShareGridTest, TheShareBeingTypedIsCheckedBeforeTheConfirmation) {
    AddProperty(111111, 1, "100000");
    constexpr const char* kOutOfBounds = "la parte indivisa debe estar 1 y 100";
    struct Case {
        bool ticked;
        bool byButton;                      // "Confirmar" rather than Enter
        const char* typed;                  // in the cell, its editor still open
        std::vector<std::string> messages;  // at the first Enter
        bool confirmed;                     // by that Enter
        const char* base;                   // once confirmed (a second Enter if need be)
    } cases[] = {
        {true, false, "150", {kOutOfBounds}, false, "100000"},
        {true, true, "150", {kOutOfBounds}, false, "100000"},
        {false, false, "150", {kOutOfBounds}, false, nullptr},
        {true, true, "50", {}, true, "50000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.ticked ? " ticked" : "") +
                     (c.byButton ? " button" : " Enter"));
        host.messages.clear();
        // Emptying the table lets the check inside the script show that a refused confirmation
        // wrote no rows.
        db().Execute("DELETE FROM TMPINMUEBLESIMP");
        bool confirmedAtOnce = true;
        Money share;
        std::string focus;
        const Result r = Open("I", "1", "10", [&](G& g) {
            if (c.ticked) Tick(g, 0);
            g.UserFocus(G::kGrid);
            g.UserGridSelect(G::kGrid, 0, G::kColShare);
            // This stands for an editor still open on the share cell with uncommitted text.
            // Confirming must commit it first, so its range rule runs before the rows are
            // computed.
            host.cellBeingEdited = {G::kGrid, {0, G::kColShare, c.typed}};
            if (c.byButton)
                g.UserClick("Btn_enter");
            else
                g.UserKey(keys::Enter);
            // If the dialog is no longer running, the first confirmation closed it. A refused
            // share keeps it open with focus on the grid.
            confirmedAtOnce = !g.IsRunning;
            if (!g.IsRunning) return;
            share = g.Grid().RowValues(0)[G::kColShare].toMoney();
            focus = g.FocusedControl();
            EXPECT_EQ(host.MessageTexts(), c.messages);
            EXPECT_EQ(Count("TMPINMUEBLESIMP"), 0);
            // A second Enter confirms with the share of 100 that was kept, so the base is the full
            // 100000. An unticked row is never confirmed, and its outputs stay at zero.
            if (c.ticked) g.UserKey(keys::Enter);
        });
        EXPECT_EQ(confirmedAtOnce, c.confirmed);
        if (!c.confirmed) {
            EXPECT_EQ(share, Money::fromInt(100));
            EXPECT_EQ(focus, G::kGrid);
        } else {
            EXPECT_TRUE(host.messages.empty());
        }
        EXPECT_EQ(r.base, c.base ? Amount(c.base) : Money());
        // On every path the open edit ends up committed or dropped by the grid, and none is left
        // behind.
        EXPECT_FALSE(host.cellBeingEdited.has_value());
    }
}

TEST_F(ShareGridTest, NothingTickedWarnsOnConfirmationAndCancelIsSilent) {
    AddProperty(111111, 1, "100000");
    bool stillOpen = false;
    const Result r = Open("I", "1000", "10", [&](G& g) {
        // With no row ticked, confirming only warns and the dialog stays open. Escape then closes
        // it without writing anything.
        g.UserClick("Btn_enter");
        stillOpen = g.IsRunning;
        g.UserKey(keys::Escape);
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(host.MessageTexts(),
              std::vector<std::string>{"Atención!! - Debe seleccionar al menos un inmueble"});
    EXPECT_EQ(r.base, Money());
    EXPECT_EQ(r.amount, Money());
    EXPECT_EQ(r.sum, Money());
    EXPECT_EQ(Count("TMPINMUEBLESIMP"), 0);
    // Ticks and shares typed, then F5: everything back to the loaded state.
    Money share;
    int64_t ticked = -1;
    Open("I", "1000", "10", [&](G& g) {
        Tick(g, 0);
        g.UserGridType(G::kGrid, 0, G::kColShare, "40");
        // F5 reloads the grid from its source. The typed 40 goes back to 100 and the tick is
        // cleared.
        g.UserKey(keys::F5);
        share = g.Grid().RowValues(0)[G::kColShare].toMoney();
        ticked = g.Grid().RowValues(0)[G::kColSelected].toInt();
        g.UserClick("Btn_cancel");
    });
    EXPECT_EQ(share, Amount("100"));
    EXPECT_EQ(ticked, 0);
}

// --- Single-dwelling assistant ------------------------------------------------------

class AssistantTest : public testing::ActsTest {
protected:
    // The assistant's five slots: operation, sale rate, loan rate, total and result flag. The
    // first three are read as input and may be written back.
    struct Out {
        Money operation, saleRate, loanRate, total;
        std::string result;
    };
    Out Open(const char* operation, std::function<void(Screen&)> script,
             const char* saleRate = "0", const char* loanRate = "0") {
        host.OnScreen("WCARGAVUNICA", std::move(script));
        // Both rates default to 0. With a rate of 0 the dialog uses its own rates and writes them
        // back: 0.03 for the sale and 0.01 for the loan.
        Out o{Amount(operation), Amount(saleRate), Amount(loanRate), Money(), ""};
        ScreenInstance<SingleDwellingDialog>().VNObjDsp(o.operation, o.saleRate, o.loanRate, o.total,
                                                o.result);
        return o;
    }
    // Types the loan amount into its field. Without confirm the field is still focused and its
    // rule has not run, so the caller leaves it by focusing kTotal.
    static std::function<void(Screen&)> Loan(const char* loan, bool confirm = true) {
        return [loan, confirm](Screen& s) {
            s.UserFocus(SingleDwellingDialog::kLoan);
            s.UserType(SingleDwellingDialog::kLoan, loan);
            if (confirm) s.UserClick("Btn_enter");
        };
    }
};

TEST_F(AssistantTest, ThreeTaxesUpToTheExemptMaximumAndTheWholeAboveIt) {
    std::string buyer, seller, loanTax;
    // Within the exempt maximum, the figures below match these sums. The buyer pays half the sale
    // rate on the operation less the loan: (100000 − 60000) × 0.03 / 2 = 600. The seller pays half
    // the sale rate on the operation: 1500. The loan pays half the loan rate on the loan: 300.
    // Together that is 2400.
    const Out at = Open("100000", [&](Screen& s) {
        Loan("60000", false)(s);
        s.UserFocus(SingleDwellingDialog::kTotal);
        buyer = s.Text(SingleDwellingDialog::kBuyer);
        seller = s.Text(SingleDwellingDialog::kSeller);
        loanTax = s.Text(SingleDwellingDialog::kLoanTax);
        s.UserClick("Btn_enter");
    });
    EXPECT_EQ(std::make_tuple(buyer, seller, loanTax),
              std::make_tuple("600.00", "1500.00", "300.00"));
    EXPECT_EQ(at.total, Amount("2400"));
    EXPECT_EQ(at.result, "F");
    EXPECT_EQ(at.saleRate, Amount("0.03"));
    EXPECT_EQ(at.loanRate, Amount("0.01"));
    EXPECT_EQ(at.operation, Amount("100000"));

    // Just past the exempt maximum the whole is taxed at full rates with no rounding: 100000.01 ×
    // 0.03 + 60000 × 0.01 = 3600.0003.
    const Out above = Open("100000.01", Loan("60000"));
    EXPECT_EQ(above.total, Amount("3600.0003"));
    // Rates given are applied as they come; a loan equal to the operation passes.
    const Out rates = Open("1000", Loan("1000"), "0.05", "0.02");
    EXPECT_EQ(rates.total, Amount("25") + Amount("10"));
    EXPECT_EQ(rates.saleRate, Amount("0.05"));
}

TEST_F(AssistantTest, LoanChecksAndTheWaysOfClosing) {
    const Out negative = Open("1000", [](Screen& s) {
        Loan("-5", false)(s);
        s.UserFocus(SingleDwellingDialog::kTotal);
        s.UserClick("Btn_enter");
    });
    EXPECT_EQ(negative.result, "F");
    // With the loan at 0, the buyer and seller each pay 1000 × 0.03 / 2 = 15.
    EXPECT_EQ(negative.total, Amount("30"));  // computed with the loan at 0
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{"No se admiten valores negativos"});
    host.messages.clear();
    std::string totalShown;
    const Out tooLarge = Open("1000", [&](Screen& s) {
        Loan("200", false)(s);
        s.UserFocus(SingleDwellingDialog::kTotal);
        // A loan of 5000 exceeds the operation of 1000 and is refused. The figures from the loan
        // of 200 stay on screen.
        Loan("5000", false)(s);
        s.UserFocus(SingleDwellingDialog::kTotal);
        totalShown = s.Text(SingleDwellingDialog::kTotal);
        s.UserKey(keys::Escape);
    });
    EXPECT_EQ(host.MessageTexts(),
              std::vector<std::string>{"El mutuo no puede ser mayor al importe de compra-venta"});
    // The figures of the previous computation stay, and Escape returns them
    // without accepting.
    EXPECT_EQ(totalShown, "28.00");  // 12 + 15 + 1
    // Escape still writes back the last computed total but leaves the result empty. The cancel
    // button below writes neither.
    EXPECT_EQ(tooLarge.total, Amount("28"));
    EXPECT_EQ(tooLarge.result, "");
    const Out cancelled = Open("1000", [](Screen& s) {
        Loan("200", false)(s);
        s.UserFocus(SingleDwellingDialog::kTotal);
        s.UserClick("Btn_cancel");
    });
    EXPECT_EQ(cancelled.total, Money());
    EXPECT_EQ(cancelled.result, "");
}

TEST_F(AssistantTest, ExemptMaximumFromTheParametersOrItsDefault) {
    db().Execute("UPDATE PARAMETROS SET ParametrosExentoMax = ?", {Value(Amount("50000"))});
    // Above 50000: the whole operation and loan are taxed.
    EXPECT_EQ(Open("100000", Loan("60000")).total, Amount("3600"));
    // With no parameters row the built-in maximum applies, and it leaves 100000 exempt, so the
    // result is 2400 again.
    db().Execute("DELETE FROM PARAMETROS");
    EXPECT_EQ(Open("100000", Loan("60000")).total, Amount("2400"));
}

// The work sheet, written to a file and read back.
TEST_F(AssistantTest, WorkSheetPrintsTheSevenAmountsWithoutClosing) {
    auto output = std::make_shared<print_jobs::PdfFolderOutput>(dir.path().string());
    // Reports go to PDF files in the test's folder. The previous output and prompt handler are
    // kept so they can be put back before any ASSERT can return early.
    auto previous = print_jobs::SetReportOutput(output);
    auto previousAsk = report_prompt::SetAskHandler([](report_prompt::AskRequest& r) {
        EXPECT_EQ(r.title, "Compraventa Mutuo");
        // The prompt's first field is answered with its third choice, so the report is written to
        // a file without asking anyone.
        r.fields.at(0).choice = 2;  // "Archivo"
        return true;
    });
    bool open = false;
    const Out o = Open("100000", [&](Screen& s) {
        Loan("60000", false)(s);
        s.UserFocus(SingleDwellingDialog::kTotal);
        s.UserClick("Btn_imprimir");
        // Printing must not close the dialog. The following confirmation still returns the total.
        open = s.IsRunning;
        s.UserClick("Btn_enter");
    });
    print_jobs::SetReportOutput(previous);
    report_prompt::SetAskHandler(previousAsk);
    EXPECT_TRUE(open);
    EXPECT_EQ(o.total, Amount("2400"));
    ASSERT_FALSE(output->lastPath().empty());
    const std::vector<std::string> pages = testing::PdfPages(output->lastPath());
    ASSERT_EQ(pages.size(), 1u);
    const std::string& text = pages[0];
    // Amounts by the regional number settings.
    const auto amount = [](const char* a) {
        // Amounts are expected in the regional format with two decimals, the same way the report
        // prints them.
        return regional::FormatNumber(Amount(a), "########0.00;-#######0.00");
    };
    for (const std::string& expected :
         {std::string("Liquidación Impuesto Compra-Venta con Mutuo"),
          std::string("IMPUESTO DE SELLOS"), std::string("Hoja de Trabajo"),
          std::string("Imponible Compra Venta:"), std::string("Importe Máximo Exento:"),
          amount("100000"), amount("60000"), amount("600"), amount("1500"), amount("300"),
          amount("2400"), std::string("Hoja:"), std::string("1.5.5"),
          std::string("Emisión: 15/09/24")})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // The page-count placeholder must be replaced in the printed text, not left as it is.
    EXPECT_EQ(text.find("{{Pages}}"), std::string::npos);
}

// --- Property dialog -------------------------------------------------------------------

class PropertyDialogTest : public testing::ActsTest {
protected:
    struct Out {
        std::string cancel;
        Money partida, certificado, certLib, valuacion, nControl;
    };
    Out Open(std::function<void(Screen&)> script) {
        host.OnScreen("WCARGAINMUEBLES", std::move(script));
        // The starting values "?" and 1 to 5 show which outputs the dialog overwrote and which it
        // left as passed.
        Out o{"?", Money::fromInt(1), Money::fromInt(2), Money::fromInt(3), Money::fromInt(4),
              Money::fromInt(5)};
        ScreenInstance<PropertyDialog>().VNObjDsp(o.cancel, o.partida, o.certificado, o.certLib,
                                                   o.valuacion, 0, o.nControl);
        return o;
    }
    // Focuses, types and then leaves the field so its leave rule runs. Leaving kNControl goes to
    // kCertLib and every other field goes to kNControl, so the focus always really moves.
    static void Type(Screen& s, const char* control, const char* text) {
        s.UserFocus(control);
        s.UserType(control, text);
        s.UserFocus(PropertyDialog::kNControl == std::string(control) ? PropertyDialog::kCertLib
                                                                       : PropertyDialog::kNControl);
    }
    // The certificate is the largest value accepted and the valuation the smallest positive one,
    // so the other fields pass their checks at the limits.
    static void FillOthers(Screen& s) {
        Type(s, PropertyDialog::kCertificado, "9999999999");
        Type(s, PropertyDialog::kValuacion, "0.01");
        Type(s, PropertyDialog::kCertLib, "77");
        Type(s, PropertyDialog::kNControl, "78");
    }
};

// Partida is typed as text: exactly six digits, leading zeros allowed. A refused text stays in the
// field with its message. All zeros is cleared with a message of its own, and leaving it empty
// gives no message.
TEST_F(PropertyDialogTest, PartidaIsSixDigitsAndNotZero) {
    constexpr const char* kSix = "El campo partida debe ser numérico y de seis dígitos";
    struct Case {
        const char* typed;
        const char* message;
        const char* textAfter;
    } cases[] = {
        {"012345", "", "012345"},
        {"12345", kSix, "12345"},
        {"12 345", kSix, "12 345"},
        {"12345A", kSix, "12345A"},
        {"", "", ""},  // leaving it empty: the confirmation asks for it
        {"000000", "El campo partida debe ser numérico y no se admiten valores en cero ni "
                   "negativos", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        host.messages.clear();
        std::string textAfter;
        Open([&](Screen& s) {
            Type(s, PropertyDialog::kPartidaText, c.typed);
            textAfter = s.Text(PropertyDialog::kPartidaText);
        });
        EXPECT_EQ(textAfter, c.textAfter);
        if (*c.message) {
            EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{c.message});
        } else {
            EXPECT_TRUE(host.messages.empty());
        }
    }
}

TEST_F(PropertyDialogTest, ConfirmationReturnsTheValuesOnScreen) {
    const Out ok = Open([](Screen& s) {
        Type(s, PropertyDialog::kPartidaText, "012345");
        FillOthers(s);
        s.UserClick("Btn_enter");
    });
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(ok.cancel, "F");
    // The leading zero of "012345" is dropped in the number returned: 12345.
    EXPECT_EQ(ok.partida, Money::fromInt(12345));
    EXPECT_EQ(ok.certificado, Money::fromInt(9999999999LL));
    EXPECT_EQ(ok.valuacion, Amount("0.01"));
    EXPECT_EQ(ok.certLib, Money::fromInt(77));
    EXPECT_EQ(ok.nControl, Money::fromInt(78));
    // The deed panel adds it to the deed's properties; the same pair again is refused.
    for (int i = 0; i < 2; ++i)
        working_property_add::Execute(db(), ok.partida, ok.certificado, ok.certLib,
                                         ok.valuacion, ok.nControl);
    EXPECT_EQ(Count("TMPINMUEBLES"), 1);
    EXPECT_EQ(host.MessageTexts(),
              std::vector<std::string>{
                  "Atención la partida con ese nº de certificado ya esta incluida en la lista"});
    host.messages.clear();

    // A valid partida edited into an invalid one is not confirmed with the
    // earlier value.
    const Out edited = Open([](Screen& s) {
        Type(s, PropertyDialog::kPartidaText, "012345");
        FillOthers(s);
        s.UserFocus(PropertyDialog::kPartidaText);
        s.UserType(PropertyDialog::kPartidaText, "1234");
        s.UserClick("Btn_enter");
    });
    EXPECT_EQ(edited.cancel, "");
    EXPECT_EQ(edited.partida, Money::fromInt(1));  // unchanged
    EXPECT_EQ(host.MessageTexts().back(), "El campo partida debe ser numérico y de seis dígitos");
}

TEST_F(PropertyDialogTest, NumberChecksMandatoryValuesAndClosing) {
    constexpr const char* kMandatory =
        "Debe completar los campos obligatorios (*) para poder continuar, no se admiten datos "
        "menores o igual que cero";
    const Out o = Open([](Screen& s) {
        Type(s, PropertyDialog::kPartidaText, "123456");
        // A certificate of eleven digits is refused and the field is reset to 0. Together with the
        // valuation of -3, this makes the confirmation ask for the mandatory fields.
        Type(s, PropertyDialog::kCertificado, "10000000000");
        Type(s, PropertyDialog::kValuacion, "-3");
        s.UserClick("Btn_enter");
        EXPECT_EQ(s.Text(PropertyDialog::kCertificado), "0");
        // The cancel button answers "T" and leaves the values as they were passed in.
        s.UserClick("Btn_cancel");
    });
    EXPECT_EQ(host.MessageTexts(),
              (std::vector<std::string>{"No se admiten valores mayores a 9999999999",
                                        "No se admiten valores negativos", kMandatory}));
    EXPECT_EQ(o.cancel, "T");
    EXPECT_EQ(o.partida, Money::fromInt(1));
    const Out escaped = Open([](Screen& s) {
        Type(s, PropertyDialog::kPartidaText, "123456");
        FillOthers(s);
        // Escape answers an empty flag and writes nothing back, so the valuation stays at the 4
        // passed in.
        s.UserKey(keys::Escape);
    });
    EXPECT_EQ(escaped.cancel, "");
    EXPECT_EQ(escaped.valuacion, Money::fromInt(4));
}

// Enter on the dialog does what a click on its default button "Confirmar"
// does: the field typed last is left first and its rule runs, so a value the
// rule refuses stops the confirmation at the rule's own message.
TEST_F(PropertyDialogTest, EnterRunsTheRulesOfTheFieldBeingLeftAsAClickDoes) {
    struct Case {
        const char* what;
        const char* field;
        const char* typed;
        std::vector<std::string> messages;  // by a click
        const char* cancel;
    };
    const std::vector<Case> cases = {
        {"a negative valuation", PropertyDialog::kValuacion, "-3",
         {"No se admiten valores negativos"}, ""},
        {"a certificate over ten digits", PropertyDialog::kCertificado, "10000000000",
         {"No se admiten valores mayores a 9999999999"}, ""},
        {"a partida of five digits", PropertyDialog::kPartidaText, "12345",
         {"El campo partida debe ser numérico y de seis dígitos"}, ""},
        {"an accepted value", PropertyDialog::kNControl, "79", {}, "F"},
    };
    // What a way of confirming leads to: the messages, the answer and the
    // values returned.
    const auto outcome = [&](const Case& c, bool enter) {
        host.messages.clear();
        const Out o = Open([&](Screen& s) {
            // The valid partida is typed first, except when it is the field under test.
            if (c.field != std::string(PropertyDialog::kPartidaText))
                Type(s, PropertyDialog::kPartidaText, "012345");
            FillOthers(s);
            s.UserFocus(c.field);
            // The field stays focused, so only the confirmation itself can run its leave rule.
            s.UserType(c.field, c.typed);  // typed last, not left
            if (enter) s.UserKey(keys::Enter);
            else s.UserClick("Btn_enter");
        });
        std::vector<std::string> seen = host.MessageTexts();
        // The answer and the five values come after the messages, so one vector holds the whole
        // outcome of a confirmation.
        seen.push_back("answer " + o.cancel);
        for (const Money& m : {o.partida, o.certificado, o.certLib, o.valuacion, o.nControl})
            seen.push_back(m.toString());
        return seen;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> clicked = outcome(c, false);
        std::vector<std::string> expected = c.messages;
        expected.push_back(std::string("answer ") + c.cancel);
        // Only the messages and the answer are checked against the case. The values that follow
        // are checked by the comparison with Enter below.
        ASSERT_GE(clicked.size(), expected.size());
        EXPECT_EQ(std::vector<std::string>(clicked.begin(), clicked.begin() + expected.size()),
                  expected);
        // Enter must give exactly what the click gives: the same messages, answer and values.
        EXPECT_EQ(outcome(c, true), clicked);
    }
}

// --- Party dialog, and the parties paired and closed ----------------------------------

class PartyDialogTest : public testing::ActsTest {
protected:
    void SetUp() override {
        ActsTest::SetUp();
        // Two taxpayers with a padded address. The dialog is expected to show it trimmed.
        for (auto [id, name] : {std::pair{1, "GOMEZ ANA"}, std::pair{2, "PEREZ LUIS"}})
            db().Execute(
                "INSERT INTO CONTRIBUYENTESSELLOS (ContribuyentesSellosid, "
                "ContribuyentesSellosNombreRs, ContribuyentesSellosDomicilio, "
                "ContribuyentesSellosCUIT) VALUES (?, ?, ?, ?)",
                {Value(id), Value(name), Value("  SAN MARTIN 100  "), Value(Money::fromInt(id))});
        struct Cap {
            int id;
            const char* det;
            int counterpart;
            int optional;
        };
        // Seller and buyer name each other as counterparts. The witness has no counterpart and is
        // marked optional.
        for (Cap c : {Cap{1, "VENDEDOR", 2, 0}, Cap{2, "COMPRADOR", 1, 0}, Cap{3, "TESTIGO", 0, 1}})
            db().Execute(
                "INSERT INTO CARACTERINVESTIDO (CaracterInvestidoId, CaracterInvestidoDet, "
                "CaracterInvestidoContraparte, CaracterInvestidoOpcional) VALUES (?, ?, ?, ?)",
                {Value(c.id), Value(c.det), Value(c.counterpart), Value(c.optional)});
    }
    struct Out {
        std::string cancel;
        Money person;
        std::string name;
        // The -1 defaults and the "?" flag show which outputs the dialog wrote.
        int16_t capacity = -1;
        std::string capacityDet;
        int16_t counterpart = -1, optional = -1;
    };
    // Picks the person on row `personRow` of the persons prompt and the
    // capacity on row `capRow` of the capacity prompt (-1: cancels it).
    Out Open(int personRow, int capRow, std::function<void(Screen&)> finish) {
        // The person and capacity prompt scripts are each registered just before the click that
        // opens that prompt. The captured rows choose which line is picked.
        host.OnScreen("WCARGACONTRATANTES", [=, this](Screen& s) {
            host.OnScreen("WVN0100", [personRow](Screen& p) {
                auto& prompt = static_cast<PartyPrompt&>(p);
                // A negative row cancels the prompt without choosing anything.
                if (personRow < 0) return p.UserClick("Btn_cancel");
                prompt.UserGridSelect(prompt.GridControl(), personRow);
                p.UserClick("Btn_enter");
            });
            s.UserClick(PartyDialog::kChoosePerson);
            host.OnScreen("WVN0060", [capRow](Screen& p) {
                auto& prompt = static_cast<CapacityPrompt&>(p);
                if (capRow < 0) return p.UserClick("Btn_cancel");
                prompt.UserGridSelect(CapacityPrompt::kGrid, capRow);
                p.UserClick("Btn_enter");
            });
            s.UserClick(PartyDialog::kChooseCapacity);
            finish(s);
        });
        Out o;
        o.cancel = "?";
        ScreenInstance<PartyDialog>().VNObjDsp(o.cancel, o.person, o.name, o.capacity,
                                                      o.capacityDet, o.counterpart, o.optional);
        return o;
    }
};

TEST_F(PartyDialogTest, PartiesEnteredArePairedAndClosed) {
    std::vector<Out> parties;
    std::string addressShown;
    // The capacity prompt lists 1, 2, 3 in code order; the persons prompt by name.
    parties.push_back(Open(0, 0, [&](Screen& s) {
        addressShown = s.Text(PartyDialog::kAddress);
        s.UserClick("Btn_enter");
    }));
    parties.push_back(Open(1, 1, [](Screen& s) { s.UserClick("Btn_enter"); }));
    ASSERT_EQ(parties[0].cancel, "F");
    EXPECT_EQ(addressShown, "SAN MARTIN 100");
    EXPECT_EQ(parties[0].name, "GOMEZ ANA");
    EXPECT_EQ(parties[0].capacityDet, "VENDEDOR");
    EXPECT_EQ(parties[0].counterpart, 2);
    EXPECT_EQ(parties[1].person, Money::fromInt(2));
    std::vector<int16_t> closedOnAdd;
    for (const Out& p : parties) {
        int16_t closed = 0;
        ASSERT_TRUE(working_party_add::Execute(db(), p.person, p.name, p.capacity,
                                                       p.capacityDet, p.optional, p.counterpart,
                                                       closed));
        closedOnAdd.push_back(closed);
    }
    // The buyer meets the seller's requirement: both are closed.
    EXPECT_EQ(closedOnAdd, (std::vector<int16_t>{0, 1}));
    Money count;
    // The close step reports two parties, and the smallest closed flag of 1 shows that every row
    // is closed.
    working_parties_close::Execute(db(), count);
    EXPECT_EQ(count, Money::fromInt(2));
    auto q = db().Select("SELECT MIN(tmpContratantesCerrado) FROM TMPCONTRATANTES");
    EXPECT_EQ(q->Get(0).toInt(), 1);
}

TEST_F(PartyDialogTest, MissingValuesAndTheWaysOfClosing) {
    // The capacity prompt cancelled: the capacity is 0 and accept refuses.
    const Out cancelledCapacity = Open(0, -1, [](Screen& s) {
        // With capacity 0 the accept is refused with a message. Cancel then answers "T" and still
        // writes back the person and the capacity that were chosen.
        s.UserClick("Btn_enter");
        s.UserClick("Btn_cancel");
    });
    EXPECT_EQ(host.MessageTexts(),
              std::vector<std::string>{"Por favor complete los campos obligatorios"});
    EXPECT_EQ(cancelledCapacity.cancel, "T");
    EXPECT_EQ(cancelledCapacity.capacity, 0);
    EXPECT_EQ(cancelledCapacity.person, Money::fromInt(1));
    // Escape after choosing both: an empty flag with the values filled.
    const Out escaped = Open(0, 2, [](Screen& s) { s.UserKey(keys::Escape); });
    EXPECT_EQ(escaped.cancel, "");
    EXPECT_EQ(escaped.capacity, 3);
    EXPECT_EQ(escaped.optional, 1);
    // A cancelled person prompt keeps the person chosen before; adding a
    // person while one is chosen opens nothing.
    const Out kept = Open(1, 0, [&](Screen& s) {
        host.OnScreen("WVN0100", [](Screen& p) { p.UserClick("Btn_cancel"); });
        s.UserClick(PartyDialog::kChoosePerson);
        const size_t before = host.opened.size();
        // With a person already chosen, adding a person opens no screen, so the count of opened
        // screens stays the same.
        s.UserClick(PartyDialog::kAddPerson);
        EXPECT_EQ(host.opened.size(), before);
        s.UserClick("Btn_enter");
    });
    EXPECT_EQ(kept.cancel, "F");
    EXPECT_EQ(kept.person, Money::fromInt(2));
}

}  // namespace
}  // namespace kodavi
