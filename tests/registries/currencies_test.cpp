// The currencies and rates panel through the scripted host: a currency and
// two rates added and the history in date order, a rate changed to 0 gone,
// a currency refused for deletion while rates or a declaration use it, and
// the currency prompt.
#include <gtest/gtest.h>

#include "registries/exchange_rate_entry.h"
#include "registries/currency_entry.h"
#include "registries/new_exchange_rate_dialog.h"
#include "registries/currencies_panel.h"
#include "registries/currency_prompt.h"
#include "code_tables_fixture.h"

namespace kodavi {
namespace {

using testing::StatusRecordingHost;
using testing::CodeTablesTest;

// Adds nothing to CodeTablesTest; the tests use its db(), Count, AddCurrency and AddRate helpers
// and its scripted host wiring.
class Currencies : public CodeTablesTest {};

// The screen must be a CurrenciesPanel, since the cast is unchecked. Each row's raw value in the
// column is formatted by the grid's CellText, top row first, so the tests see exactly what the
// user sees, e.g. column 2 gives "15/01/2021" and column 4 gives "1.500".
std::vector<std::string> Column(Screen& s, int column) {
    auto& w = static_cast<CurrenciesPanel&>(s);
    std::vector<std::string> out;
    for (int r = 0; r < w.Grid().RowCount(); ++r) out.push_back(w.Grid().CellText(column, w.Grid().RowValues(r)[static_cast<size_t>(column)]));
    return out;
}

TEST_F(Currencies, ACurrencyAndTwoRatesAddedShowTheirHistoryNewestFirst) {
    // Pins today to 20 February 2026, which is why the panel's today box reads "20/02/26".
    FixedClock clock(Date::serialOf(2026, 2, 20));
    StatusRecordingHost host;
    host.OnScreen("WMONEDA", [&](Screen& s) {
        auto& w = static_cast<CurrenciesPanel&>(s);
        EXPECT_EQ(s.Text(CurrenciesPanel::kToday), "20/02/26");
        EXPECT_FALSE(s.Visible("Btn_nuevamoneda"));
        EXPECT_EQ(w.Grid().RowCount(), 0);
        s.UserClick("Btn_mas");  // no currency chosen: nothing opens
        s.UserMenu("NuevaMoneda");
        s.UserType(CurrenciesPanel::kCurrency, "DOLAR");  // not in the list until the window reopens
        EXPECT_EQ(w.SelectedCurrency(), Money());
        s.UserClose();
    });
    host.OnScreen("TMONEDASELLOS", [&](Screen& s) {
        s.UserFocus(CurrencyEntry::kDesc);
        s.UserType(CurrencyEntry::kDesc, "dolar");
        s.UserClick("Btn_enter");
    });
    ScreenInstance<CurrenciesPanel>().VNObjDsp();
    // The entry screen opened from the "NuevaMoneda" menu is recorded after the panel it was
    // opened from.
    EXPECT_EQ(host.opened, (std::vector<std::string>{"WMONEDA", "TMONEDASELLOS"}));
    auto q = db().Select("SELECT MonedaId, MonedaDescripcion FROM MONEDASELLOS");
    ASSERT_FALSE(q->Eof());
    // The description was typed as "dolar" but is stored in capitals.
    EXPECT_EQ(q->Get(1).toText(), "DOLAR");

    // Starts the second visit with an empty record of opened screens.
    host.opened.clear();
    // Typed newest first; each pair fills one add-rate dialog, in order.
    const char* rates[][2] = {{"15/01/2021", "1.5"}, {"01/03/2020", "2.25"}};
    host.OnScreen("WMONEDA", [&](Screen& s) {
        s.UserType(CurrenciesPanel::kCurrency, "DOLAR");
        s.UserClick(CurrenciesPanel::kCurrency);
        // Each click opens one WCOTIZACIONES, which takes the handlers registered below in the
        // order they were registered.
        for (size_t i = 0; i < std::size(rates); ++i) s.UserClick("Btn_mas");
        EXPECT_EQ(Column(s, 2), (std::vector<std::string>{"15/01/2021", "01/03/2020"}));
        EXPECT_EQ(Column(s, 4), (std::vector<std::string>{"1.500", "2.250"}));
        // A rate changed to 0 is dropped from the history.
        static_cast<CurrenciesPanel&>(s).Grid().MoveTo(1, 2);
        s.UserClick("Btn_edit");
        EXPECT_EQ(Column(s, 2), (std::vector<std::string>{"15/01/2021"}));
        s.UserClose();
    });
    // One handler per rate; the lambda keeps its own copy of the pointer to the date and rate
    // pair.
    for (auto& r : rates)
        host.OnScreen("WCOTIZACIONES", [r](Screen& s) {
            s.UserType(NewExchangeRateDialog::kDate, r[0]);
            s.UserFocus(NewExchangeRateDialog::kRate);
            s.UserType(NewExchangeRateDialog::kRate, r[1]);
            s.UserClick("Btn_aceptar");
        });
    host.OnScreen("TCOTIZACIONES", [](Screen& s) {
        EXPECT_EQ(s.Text(ExchangeRateEntry::kDate), "01/03/2020");
        s.UserFocus(ExchangeRateEntry::kAmount);
        s.UserType(ExchangeRateEntry::kAmount, "0");
        s.UserClick("Btn_enter");
    });
    ScreenInstance<CurrenciesPanel>().VNObjDsp();
    // Only the 15/01/2021 rate is left after the other was set to 0.
    EXPECT_EQ(Count("COTIZACIONES"), 1);
}

// Currency 1 gets 150 consecutive days from 1 January 2025, so the last is day 149, 30 May 2025
// (31 + 28 + 31 + 30 = 120 days, then 29 more). The rates of currencies 2 and 0 must not show up
// in the grid.
TEST_F(Currencies, TheWholeHistoryLoadsAtOnceAndRatesOfOtherCurrenciesStayOut) {
    AddCurrency("DOLAR");
    AddCurrency("EURO");
    // Groups the 152 inserts and commits them before the panel reads them.
    Transaction tx(db());
    for (int i = 0; i < 150; ++i) AddRate(1, Date::fromSerial(Date::serialOf(2025, 1, 1).serial() + i), Money::fromInt(1000 + i));
    AddRate(2, Date::serialOf(2030, 1, 1), Money::fromInt(5));
    AddRate(0, Date::serialOf(2030, 1, 1), Money::fromInt(5));
    tx.Commit();
    StatusRecordingHost host;
    host.OnScreen("WMONEDA", [](Screen& s) {
        s.UserType(CurrenciesPanel::kCurrency, "DOLAR");
        s.UserClick(CurrenciesPanel::kCurrency);
        const auto dates = Column(s, 2);
        ASSERT_EQ(dates.size(), 150u);
        EXPECT_EQ(dates.front(), "30/05/2025");
        EXPECT_EQ(dates.back(), "01/01/2025");
        s.UserClose();
    });
    ScreenInstance<CurrenciesPanel>().VNObjDsp();
}

// DOLAR has both a rate and a declaration, but only the rate refusal is shown. EURO has only a
// declaration. REAL has neither and is confirmed with Yes, so only it goes.
TEST_F(Currencies, ACurrencyInUseIsNotDeletedAndTheRatesCheckComesFirst) {
    const int64_t both = AddCurrency("DOLAR");
    const int64_t declared = AddCurrency("EURO");
    const int64_t unused = AddCurrency("REAL");
    AddRate(both, Date::serialOf(2026, 1, 2), Money::fromInt(1000));
    for (int64_t c : {both, declared})
        db().Execute("INSERT INTO DECJURESCRIBANOSSELLOS (MonedaId) VALUES (?)", {Value(Money::fromInt(c))});
    StatusRecordingHost host;
    // The answers are used in order, one for each message box.
    host.answers = {MsgAnswer::Ok, MsgAnswer::Ok, MsgAnswer::Yes};  // two refusals, one question
    for (int64_t c : {both, declared, unused}) {
        Money key = Money::fromInt(c);
        ScreenMode mode = Mode::Delete;
        ScreenInstance<CurrencyEntry>().VNObjDsp(key, mode);
    }
    EXPECT_EQ(host.MessageTexts(),
              (std::vector<std::string>{
                  "Eliminación no válida, hay información en \"Cotizaciones\"",
                  "Eliminación no válida, hay información en \"Declaración Jurada Escribanos\"",
                  "Realmente desea eliminar estos datos?"}));
    EXPECT_EQ(Count("MONEDASELLOS"), 2);
}

// The prompt starts with all three currencies listed. Typing 2 in the id filter and pressing Enter
// returns DOLAR, which was added second. Cancel empties both outputs.
TEST_F(Currencies, ThePromptListsFromTheTypedIdAndGivesNothingBackOnCancel) {
    for (const char* d : {"PESO", "DOLAR", "EURO"}) AddCurrency(d);
    StatusRecordingHost host;
    // The starting values 7 and "X" show that the prompt overwrites both out-parameters.
    Money id = Money::fromInt(7);
    std::string desc = "X";
    host.OnScreen("WSELMONEDA", [](Screen& s) {
        EXPECT_EQ(static_cast<CurrencyPrompt&>(s).Grid().RowCount(), 3);
        s.UserFocus(CurrencyPrompt::kIdFilter);
        s.UserType(CurrencyPrompt::kIdFilter, "2");
        s.UserClick("Btn_enter");
    });
    ScreenInstance<CurrencyPrompt>().VNObjDsp(id, desc);
    EXPECT_EQ(id, Money::fromInt(2));
    EXPECT_EQ(desc, "DOLAR");
    host.OnScreen("WSELMONEDA", [](Screen& s) { s.UserClick("Btn_cancel"); });
    ScreenInstance<CurrencyPrompt>().VNObjDsp(id, desc);
    // Cancel resets the outputs even though the previous call had set them.
    EXPECT_EQ(id, Money());
    EXPECT_EQ(desc, "");
}

}  // namespace
}  // namespace kodavi
