// Every currency, rate, country and civil-status screen in a real window,
// off screen: the window is built from the screen's control table, its grid
// is the subfile view, and it closes with its close button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "registries/exchange_rate_entry.h"
#include "registries/civil_status_entry.h"
#include "registries/currency_entry.h"
#include "registries/country_entry.h"
#include "registries/new_exchange_rate_dialog.h"
#include "registries/currencies_panel.h"
#include "registries/currency_prompt.h"
#include "registries/civil_status_prompt.h"
#include "registries/country_prompt.h"
#include "support/program_database.h"
#include "support/qt/view_test_support.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

using testing::Of;
using testing::ViewCase;

// Opens each code-table screen with a few seeded rows so the screens that have a grid show
// something, and checks that the one rate stored survives all the windows.
TEST(CodeTablesViews, EveryScreenOpensInARealWindow) {
    testing::TempDir dir;
    testing::ScopedProgramDatabase program(dir);
    // All the inserts below go through the program database that the screens themselves read.
    Database& db = program.db();
    db.Execute("INSERT INTO MONEDASELLOS (MonedaDescripcion) VALUES ('DOLAR')");
    // The rate is stored under currency 1, the key the rate dialog and the rate entry below are
    // opened with.
    db.Execute("INSERT INTO COTIZACIONES (MonedaId, CotizacionesFecha, CotizacionesImporte) "
               "VALUES (?, ?, ?)",
               {Value(Money::fromInt(1)), Value(Date::serialOf(2026, 1, 2)), Value(Money::fromInt(1000))});
    db.Execute("INSERT INTO PAIS (PaiDenominacion) VALUES ('ARGENTINA')");
    // The civil status code is given explicitly, unlike the currency and country rows, which take
    // their keys from the table.
    db.Execute("INSERT INTO ESTCIVIL (EstCod, EstDesc) VALUES (1, 'SOLTERO')");

    // Declared after the database, so it is destroyed first and its windows close while the
    // database is still open.
    testing::OffscreenDesktop desktop;

    // Both "Monedas y Cotizaciones" cases open the same panel the same way; the last one names no
    // close button, so its window is shut through the close box instead.
    const std::vector<ViewCase> cases = {
        {"Monedas y Cotizaciones", Of<CurrenciesPanel>(), [] { ScreenInstance<CurrenciesPanel>().VNObjDsp(); },
         CurrenciesPanel::kGrid, nullptr, CurrenciesPanel::kToday, "Btn_cancel", 0},
        {"Agrega Cotización", Of<NewExchangeRateDialog>(),
         [] { ScreenInstance<NewExchangeRateDialog>().VNObjDsp(Money::fromInt(1)); }, nullptr, nullptr,
         NewExchangeRateDialog::kRate, "Btn_cancel"},
        {"Cotizaciones", Of<ExchangeRateEntry>(),
         [] {
             Money c = Money::fromInt(1), k = Money::fromInt(1);
             // Update mode on currency 1 targets the rate inserted above, which must still be
             // there when the test ends.
             ScreenMode m = Mode::Update;
             ScreenInstance<ExchangeRateEntry>().VNObjDsp(c, k, m);
         },
         nullptr, nullptr, ExchangeRateEntry::kAmount, "Btn_cancel"},
        {"Tipos de Moneda", Of<CurrencyEntry>(),
         [] {
             Money k;
             // Insert mode with a default-constructed key, in contrast to the Update case above.
             ScreenMode m = Mode::Insert;
             ScreenInstance<CurrencyEntry>().VNObjDsp(k, m);
         },
         nullptr, nullptr, CurrencyEntry::kDesc, "Btn_cancel"},
        {"Selección Moneda", Of<CurrencyPrompt>(),
         [] {
             Money id;
             std::string d;
             ScreenInstance<CurrencyPrompt>().VNObjDsp(id, d);
         },
         CurrencyPrompt::kGrid, nullptr, CurrencyPrompt::kIdFilter, "Btn_cancel", 1},
        {"País", Of<CountryEntry>(), [] { ScreenInstance<CountryEntry>().VNObjDsp(); }, nullptr, nullptr,
         CountryEntry::kName, "Btn_cancel"},
        {"Lista de Selección País", Of<CountryPrompt>(),
         [] {
             // The code starts at 0 and is passed to the prompt.
             int16_t code = 0;
             ScreenInstance<CountryPrompt>().VNObjDsp(code);
         },
         CountryPrompt::kGrid, nullptr, CountryPrompt::kNameFilter, "Btn_cancel1", 1},
        {"Estado Civil", Of<CivilStatusEntry>(), [] { ScreenInstance<CivilStatusEntry>().VNObjDsp(); }, nullptr,
         nullptr, CivilStatusEntry::kDesc, "Btn_cancel"},
        {"Lista de Selección Estado Civil", Of<CivilStatusPrompt>(),
         [] {
             int16_t code = 0;
             ScreenInstance<CivilStatusPrompt>().VNObjDsp(code);
         },
         CivilStatusPrompt::kGrid, nullptr, CivilStatusPrompt::kDescFilter, "Btn_cancel1", 1},
        // Named no button, the window goes through its close box, as a
        // work-with list without a close button of its own does.
        {"Monedas y Cotizaciones", Of<CurrenciesPanel>(), [] { ScreenInstance<CurrenciesPanel>().VNObjDsp(); },
         CurrenciesPanel::kGrid, nullptr, CurrenciesPanel::kToday, nullptr, 0},
    };
    // The cases run in order on one shared desktop, so each window must close before the next case
    // opens its screen.
    for (const ViewCase& c : cases) testing::ExpectOpensInRealWindow(desktop, c);
    // The rate with an amount survived its window's close.
    EXPECT_EQ(db.Select("SELECT COUNT(*) FROM COTIZACIONES")->Get(0).toInt(), 1);
}

}  // namespace
}  // namespace kodavi
